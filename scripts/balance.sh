#!/usr/bin/env bash
# Plays every level of assets/levels with seeds 1..SEEDS and each autopilot (none, builder,
# player; AUTOPILOTS names fewer) on the given build, PARALLEL matches at a time, and writes the balance report
# (balance.md with the chart winrate.svg) to OUT_DIR. Extra arguments go to every match (CI
# passes --check-invariants). Fails if a match crashes or breaks an invariant; with
# BALANCE_ENFORCE=1 also if a balance target is missed.
#   scripts/balance.sh BUILD_DIR SEEDS OUT_DIR [SIM_ARGS...]
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 3 ]; then
  echo "usage: scripts/balance.sh BUILD_DIR SEEDS OUT_DIR [SIM_ARGS...]" >&2
  exit 2
fi
BUILD_DIR=$1
SEEDS=$2
OUT_DIR=$3
shift 3
SIM="$BUILD_DIR/app/sim/tilekeep-sim"
REPORT="$BUILD_DIR/app/sim/tilekeep-balance"
PARALLEL=${PARALLEL:-$(nproc)}
AUTOPILOTS=${AUTOPILOTS:-none builder player}
for tool in "$SIM" "$REPORT"; do
  if [ ! -x "$tool" ]; then
    echo "balance: $tool is missing; build the tilekeep-sim and tilekeep-balance targets" >&2
    exit 2
  fi
done
if ! [[ "$SEEDS" =~ ^[1-9][0-9]*$ ]]; then
  echo "balance: SEEDS must be a positive number, not \"$SEEDS\"" >&2
  exit 2
fi
if ! [[ "$PARALLEL" =~ ^[1-9][0-9]*$ ]]; then
  echo "balance: PARALLEL must be a positive number, not \"$PARALLEL\"" >&2
  exit 2
fi

export SIM WORK SIM_ARGS="$*"
export TILEKEEP_ASSETS=${TILEKEEP_ASSETS:-$PWD/assets}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tilekeep-balance-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$OUT_DIR"

levels=()
for file in "$TILEKEEP_ASSETS"/levels/Level\ *.json; do
  name=$(basename "$file" .json)
  levels+=("${name#Level }")
done
IFS=$'\n' levels=($(sort -n <<<"${levels[*]}")); unset IFS

# One match; its report line, tagged with the autopilot, lands in $WORK/<autopilot>-<level>-<seed>.
run_one() {
  local autopilot=$1 level=$2 seed=$3 base="$WORK/$1-$2-$3" rc=0
  # shellcheck disable=SC2086
  "$SIM" --level "$level" --seed "$seed" --autopilot "$autopilot" --max-seconds 900 --json \
    $SIM_ARGS >"$base.out" 2>"$base.err" || rc=$?
  local report
  report=$(tail -n 1 "$base.out" 2>/dev/null || true)
  if [ "$rc" -ne 0 ] || [[ "$report" != '{"level":'* ]]; then
    echo "FAIL $autopilot level $level seed $seed: exit code $rc: $(tail -n 1 "$base.err")" >"$base.fail"
    return 0
  fi
  echo "{\"autopilot\":\"$autopilot\",${report#\{}" >"$base.json"
}
export -f run_one

for autopilot in $AUTOPILOTS; do
  for level in "${levels[@]}"; do
    for seed in $(seq 1 "$SEEDS"); do
      echo "$autopilot $level $seed"
    done
  done
done | xargs -P "$PARALLEL" -n 3 bash -c 'run_one "$@"' _

if compgen -G "$WORK/*.fail" >/dev/null; then
  cat "$WORK"/*.fail | sort -V | head -n 20 >&2
  echo "balance: $(ls "$WORK"/*.fail | wc -l) matches failed" >&2
  exit 1
fi
cat "$WORK"/*.json >"$OUT_DIR/results.jsonl"
enforce=()
[ "${BALANCE_ENFORCE:-0}" = 1 ] && enforce=(--enforce)
"$REPORT" "$OUT_DIR/results.jsonl" "$TILEKEEP_ASSETS/levels" "$OUT_DIR" "${enforce[@]}"
echo "balance: report in $OUT_DIR/balance.md"
