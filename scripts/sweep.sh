#!/usr/bin/env bash
# Plays every level of assets/levels with seeds 1..SEEDS and the builder autopilot, in parallel,
# and fails if any match times out, crashes or prints a sanitizer report.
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

# One match; its verdict is one line in $OUT/<level>-<seed>.verdict.
run_one() {
  local level=$1 seed=$2 base="$OUT/$1-$2" rc=0
  "$SIM" --level "$level" --seed "$seed" --autopilot builder --max-seconds 900 --json \
    >"$base.out" 2>"$base.err" || rc=$?
  local report result
  report=$(tail -n 1 "$base.out" 2>/dev/null || true)
  result=$(sed -n 's/.*"result":"\([a-z]*\)".*/\1/p' <<<"$report")
  if grep -qE 'ERROR: (Address|Leak|Thread|Memory)Sanitizer|runtime error:|SUMMARY: (Address|Undefined)' "$base.err"; then
    echo "FAIL level $level seed $seed: sanitizer report" >"$base.verdict"
  elif [ "$rc" -ne 0 ]; then
    echo "FAIL level $level seed $seed: exit code $rc" >"$base.verdict"
  elif [ "$result" = "timeout" ]; then
    echo "FAIL level $level seed $seed: timeout" >"$base.verdict"
  elif [ "$result" = "win" ] || [ "$result" = "loss" ]; then
    echo "ok level $level seed $seed: $result" >"$base.verdict"
  else
    echo "FAIL level $level seed $seed: no report" >"$base.verdict"
  fi
}
export -f run_one

for level in "${levels[@]}"; do
  for seed in $(seq 1 "$SEEDS"); do
    echo "$level $seed"
  done
done | xargs -P "$(nproc)" -n 2 bash -c 'run_one "$@"' _

failed=0
for level in "${levels[@]}"; do
  wins=$(cat "$OUT/$level"-*.verdict | grep -c ': win$' || true)
  losses=$(cat "$OUT/$level"-*.verdict | grep -c ': loss$' || true)
  echo "sweep: level $level: $wins wins, $losses losses of $SEEDS"
done
while IFS= read -r verdict; do
  failed=1
  echo "sweep: $verdict"
  base="$OUT/$(sed -E 's/FAIL level ([0-9]+) seed ([0-9]+):.*/\1-\2/' <<<"$verdict")"
  tail -n 20 "$base.err" | sed 's/^/    /'
done < <(cat "$OUT"/*.verdict | grep '^FAIL' | sort -V || true)

if [ "$failed" -ne 0 ]; then
  echo "sweep: FAILED" >&2
  exit 1
fi
echo "sweep: all ${#levels[@]} levels x $SEEDS seeds ended"
