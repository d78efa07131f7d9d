#!/usr/bin/env bash
# Plays every level of assets/levels with seeds 1..SEEDS and both autopilots, in parallel, with
# the invariants checked after every fixed step, and fails if any match breaks one, crashes or
# prints a sanitizer report. A timeout is a result: on balanced levels a builder that never taps
# its units can stall a match as an idle human can (the balance report counts them).
#   scripts/sweep.sh BUILD_DIR SEEDS
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -ne 2 ]; then
  echo "usage: scripts/sweep.sh BUILD_DIR SEEDS" >&2
  exit 2
fi
BUILD_DIR=$1
SEEDS=$2
SIM="$BUILD_DIR/app/sim/tilekeep-sim"
if [ ! -x "$SIM" ]; then
  echo "sweep: $SIM is missing; build the tilekeep-sim target first" >&2
  exit 2
fi
if ! [[ "$SEEDS" =~ ^[1-9][0-9]*$ ]]; then
  echo "sweep: SEEDS must be a positive number, not \"$SEEDS\"" >&2
  exit 2
fi

export SIM OUT
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export TILEKEEP_ASSETS=${TILEKEEP_ASSETS:-$PWD/assets}
OUT=$(mktemp -d "${TMPDIR:-/tmp}/tilekeep-sweep-XXXXXX")
trap 'rm -rf "$OUT"' EXIT

levels=()
for file in assets/levels/Level\ *.json; do
  name=$(basename "$file" .json)
  levels+=("${name#Level }")
done
IFS=$'\n' levels=($(sort -n <<<"${levels[*]}")); unset IFS

AUTOPILOTS=(builder none)

# One match; its verdict is one line in $OUT/<autopilot>-<level>-<seed>.verdict.
run_one() {
  local autopilot=$1 level=$2 seed=$3 base="$OUT/$1-$2-$3" rc=0
  local what="$autopilot level $level seed $seed"
  "$SIM" --level "$level" --seed "$seed" --autopilot "$autopilot" --max-seconds 900 \
    --check-invariants --json >"$base.out" 2>"$base.err" || rc=$?
  local report result
  report=$(tail -n 1 "$base.out" 2>/dev/null || true)
  result=$(sed -n 's/.*"result":"\([a-z]*\)".*/\1/p' <<<"$report")
  if grep -qE 'ERROR: (Address|Leak|Thread|Memory)Sanitizer|runtime error:|SUMMARY: (Address|Undefined)' "$base.err"; then
    echo "FAIL $what: sanitizer report" >"$base.verdict"
  elif grep -q 'invariant broken' "$base.err"; then
    echo "FAIL $what: $(grep -m1 'invariant broken' "$base.err")" >"$base.verdict"
  elif [ "$rc" -ne 0 ]; then
    echo "FAIL $what: exit code $rc" >"$base.verdict"
  elif [ "$result" = "win" ] || [ "$result" = "loss" ] || [ "$result" = "timeout" ]; then
    echo "ok $what: $result" >"$base.verdict"
  else
    echo "FAIL $what: no report" >"$base.verdict"
  fi
}
export -f run_one

for autopilot in "${AUTOPILOTS[@]}"; do
  for level in "${levels[@]}"; do
    for seed in $(seq 1 "$SEEDS"); do
      echo "$autopilot $level $seed"
    done
  done
done | xargs -P "$(nproc)" -n 3 bash -c 'run_one "$@"' _

failed=0
for autopilot in "${AUTOPILOTS[@]}"; do
  for level in "${levels[@]}"; do
    verdicts=$(cat "$OUT/$autopilot-$level"-*.verdict)
    wins=$(grep -c ': win$' <<<"$verdicts" || true)
    losses=$(grep -c ': loss$' <<<"$verdicts" || true)
    timeouts=$(grep -c ': timeout$' <<<"$verdicts" || true)
    echo "sweep: $autopilot level $level: $wins wins, $losses losses, $timeouts timeouts of $SEEDS"
  done
done
while IFS= read -r verdict; do
  failed=1
  echo "sweep: $verdict"
  base="$OUT/$(sed -E 's/FAIL ([a-z]+) level ([0-9]+) seed ([0-9]+):.*/\1-\2-\3/' <<<"$verdict")"
  tail -n 20 "$base.err" | sed 's/^/    /'
done < <(cat "$OUT"/*.verdict | grep '^FAIL' | sort -V || true)

if [ "$failed" -ne 0 ]; then
  echo "sweep: FAILED" >&2
  exit 1
fi
echo "sweep: all ${#levels[@]} levels x $SEEDS seeds x ${#AUTOPILOTS[@]} autopilots ended"
