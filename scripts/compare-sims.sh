#!/usr/bin/env bash
# Plays every level of assets/levels with seeds 1..SEEDS and each autopilot of AUTOPILOTS
# (default "builder none") on two builds of tilekeep-sim, and fails unless their JSON reports
# (but for the wall time) and their traces are the same byte for byte.
#   [AUTOPILOTS="builder none player"] scripts/compare-sims.sh BASE_SIM NEW_SIM SEEDS [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 3 ] || [ $# -gt 4 ]; then
  echo "usage: scripts/compare-sims.sh BASE_SIM NEW_SIM SEEDS [JOBS]" >&2
  exit 2
fi
BASE_SIM=$1
NEW_SIM=$2
SEEDS=$3
JOBS=${4:-$(nproc)}
for sim in "$BASE_SIM" "$NEW_SIM"; do
  if [ ! -x "$sim" ]; then
    echo "compare-sims: $sim is not an executable" >&2
    exit 2
  fi
done
for number in "$SEEDS" "$JOBS"; do
  if ! [[ "$number" =~ ^[1-9][0-9]*$ ]]; then
    echo "compare-sims: SEEDS and JOBS must be positive numbers, not \"$number\"" >&2
    exit 2
  fi
done
read -r -a autopilots <<<"${AUTOPILOTS:-builder none}"
if [ ${#autopilots[@]} -eq 0 ]; then
  echo "compare-sims: AUTOPILOTS names no autopilot" >&2
  exit 2
fi
for autopilot in "${autopilots[@]}"; do
  case "$autopilot" in
    none | builder | player) ;;
    *)
      echo "compare-sims: AUTOPILOTS: \"$autopilot\" is not one of none, builder, player" >&2
      exit 2
      ;;
  esac
done

export BASE_SIM NEW_SIM OUT
export TILEKEEP_ASSETS=${TILEKEEP_ASSETS:-$PWD/assets}
OUT=$(mktemp -d "${TMPDIR:-/tmp}/tilekeep-compare-XXXXXX")
trap 'rm -rf "$OUT"' EXIT

levels=()
for file in assets/levels/Level\ *.json; do
  name=$(basename "$file" .json)
  levels+=("${name#Level }")
done
IFS=$'\n' levels=($(sort -n <<<"${levels[*]}")); unset IFS

# One match on both builds; its verdict is one line in $OUT/<case>.verdict.
run_one() {
  local level=$1 seed=$2 autopilot=$3 name="$1-$2-$3" side sim
  for side in base new; do
    if [ "$side" = base ]; then sim=$BASE_SIM; else sim=$NEW_SIM; fi
    local base="$OUT/$name.$side" rc=0
    "$sim" --level "$level" --seed "$seed" --autopilot "$autopilot" --max-seconds 900 --json \
      --trace "$base.trace" >"$base.out" 2>"$base.err" || rc=$?
    echo "exit $rc" >>"$base.out"
    # The wall time is the only value that may differ from run to run.
    sed -i -E 's/"wall_seconds":[^,}]*/"wall_seconds":-/' "$base.out"
  done
  local what=()
  cmp -s "$OUT/$name.base.out" "$OUT/$name.new.out" || what+=("report")
  cmp -s "$OUT/$name.base.err" "$OUT/$name.new.err" || what+=("log")
  cmp -s "$OUT/$name.base.trace" "$OUT/$name.new.trace" || what+=("trace")
  if [ ${#what[@]} -eq 0 ]; then
    echo "same level $level seed $seed autopilot $autopilot" >"$OUT/$name.verdict"
  else
    echo "DIFF level $level seed $seed autopilot $autopilot: ${what[*]}" >"$OUT/$name.verdict"
  fi
}
export -f run_one

for level in "${levels[@]}"; do
  for seed in $(seq 1 "$SEEDS"); do
    for autopilot in "${autopilots[@]}"; do
      echo "$level $seed $autopilot"
    done
  done
done | xargs -P "$JOBS" -n 3 bash -c 'run_one "$@"' _

cases=$(cat "$OUT"/*.verdict | wc -l)
differing=$(cat "$OUT"/*.verdict | grep '^DIFF' | sort -V || true)
if [ -n "$differing" ]; then
  echo "$differing"
  first=$(head -n 1 <<<"$differing" | sed -E 's/DIFF level ([0-9]+) seed ([0-9]+) autopilot ([a-z]+):.*/\1-\2-\3/')
  for part in out err trace; do
    diff "$OUT/$first.base.$part" "$OUT/$first.new.$part" | head -n 10 | sed "s/^/    $part: /" || true
  done
  echo "compare-sims: $(wc -l <<<"$differing") of $cases matches differ" >&2
  exit 1
fi
kinds="${#autopilots[@]} autopilots"
[ ${#autopilots[@]} -eq 1 ] && kinds="autopilot ${autopilots[0]}"
echo "compare-sims: all $cases matches (${#levels[@]} levels x $SEEDS seeds x $kinds) alike"
