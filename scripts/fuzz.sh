#!/usr/bin/env bash
# Runs every libFuzzer target for SECONDS, from a corpus seeded with the shipped files, and fails
# if any finds a crash, a sanitizer report, a leak or an input that takes over 10 seconds.
#   scripts/fuzz.sh BUILD_DIR SECONDS        (FUZZ_PARALLEL=N runs N targets at once)
# The corpus grows in BUILD_DIR/corpus between runs; a finding is kept in BUILD_DIR/findings.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -ne 2 ]; then
  echo "usage: scripts/fuzz.sh BUILD_DIR SECONDS" >&2
  exit 2
fi
BUILD_DIR=$1
SECONDS_EACH=$2
if ! [[ "$SECONDS_EACH" =~ ^[1-9][0-9]*$ ]]; then
  echo "fuzz: SECONDS must be a positive number, not \"$SECONDS_EACH\"" >&2
  exit 2
fi
PARALLEL=${FUZZ_PARALLEL:-1}
TARGETS=(fuzz_level fuzz_game_config fuzz_templates fuzz_prefs)

# The seeds of each target: shipped files and hand-made ones in fuzz/seeds.
seed() {
  local corpus=$1
  shift
  mkdir -p "$corpus"
  local f
  for f in "$@"; do
    [ -f "$f" ] && cp "$f" "$corpus/seed-$(basename "$f" | tr ' ' '_')"
  done
  return 0
}
seed "$BUILD_DIR/corpus/fuzz_level" assets/levels/*.json fuzz/seeds/level/*
seed "$BUILD_DIR/corpus/fuzz_game_config" assets/GameConfig.json
seed "$BUILD_DIR/corpus/fuzz_templates" assets/Templates.json fuzz/seeds/templates/*
seed "$BUILD_DIR/corpus/fuzz_prefs" fuzz/seeds/prefs/*
mkdir -p "$BUILD_DIR/findings" "$BUILD_DIR/logs"

export BUILD_DIR SECONDS_EACH
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

run_one() {
  local target=$1
  local log="$BUILD_DIR/logs/$target.log"
  if "$BUILD_DIR/fuzz/$target" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 \
       -max_len=65536 -dict=fuzz/json.dict -print_final_stats=1 \
       -artifact_prefix="$BUILD_DIR/findings/$target-" "$BUILD_DIR/corpus/$target" >"$log" 2>&1; then
    echo "fuzz: $target: no finding in ${SECONDS_EACH}s ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') runs, $(grep -o 'cov: [0-9]*' "$log" | tail -1))"
  else
    echo "fuzz: $target FAILED; the end of $log:" >&2
    tail -n 40 "$log" >&2
    return 1
  fi
}
export -f run_one

printf '%s\n' "${TARGETS[@]}" | xargs -P "$PARALLEL" -I{} bash -c 'run_one {}'
