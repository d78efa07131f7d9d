#!/usr/bin/env bash
# Runs a command in a fresh X server (xvfb-run -a) and exits with the command's own status.
# xvfb-run exits 5 when it cannot remove its temporary folder after the command, as a loaded
# machine has shown; that is said on standard error, not taken for the command's result.
# Without xvfb-run it exits 127, as a shell does for a missing command.
#   InXvfb.sh [XVFB-RUN OPTIONS] -- COMMAND [ARGUMENTS]
set -u
options=()
while (($#)) && [[ $1 != -- ]]; do
  options+=("$1")
  shift
done
if (($# < 2)); then
  echo "usage: InXvfb.sh [XVFB-RUN OPTIONS] -- COMMAND [ARGUMENTS]" >&2
  exit 2
fi
shift
if ! command -v xvfb-run >/dev/null; then
  echo "InXvfb.sh: xvfb-run: not found" >&2
  exit 127
fi
status=$(mktemp "${TMPDIR:-/tmp}/in-xvfb-XXXXXX") || exit 1
trap 'rm -f "$status"' EXIT
xvfb-run -a "${options[@]}" bash -c '"$@"; code=$?; echo "$code" >"$0"; exit "$code"' \
  "$status" "$@"
rc=$?
if [[ -s $status ]]; then
  own=$(<"$status")
  if ((own != rc)); then
    echo "InXvfb.sh: xvfb-run exited $rc after the command exited $own" >&2
  fi
  exit "$own"
fi
exit "$rc"
