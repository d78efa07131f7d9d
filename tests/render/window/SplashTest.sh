#!/usr/bin/env bash
# Starts the game as a player does (no --level) in a real window: the loading splash comes
# first, and the match behind it is played only once the splash has gone. Reads --print-layout
# (printed once the board can be played) against the log line of the splash's removal, then
# waits for the human's farmers to conquer, which they do only in an active match.
#   SplashTest.sh TILEKEEP WORKDIR
# Exits 77 (skipped) without xdotool or an X server.
set -uo pipefail
tilekeep=$1 work=$2
source "$(dirname "$0")/WindowTest.sh"
need xdotool

rm -rf "$work"
mkdir -p "$work/data"
out="$work/out" trace="$work/trace"
# A fresh data folder: the stored level is level 1.
"$tilekeep" --data-dir "$work/data" --seed 3 --print-layout --verbose --trace "$trace" \
  >"$out" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null' EXIT

fail() { echo "FAIL: $*"; echo "--- output tail"; tail -20 "$out"; exit 1; }

window=$(game_window)
[ -n "$window" ] || fail "no Tilekeep window"
poll 600 grep -qs '"button"' "$out" || fail "the board never became playable"

hidden=$(grep -n 'the splash is hidden' "$out" | head -1 | cut -d: -f1)
layout=$(grep -n '"button"' "$out" | head -1 | cut -d: -f1)
[ -n "$hidden" ] || fail "no splash was hidden before the board became playable"
[ "$hidden" -lt "$layout" ] || fail "the layout (line $layout) came before the splash went (line $hidden)"
grep -q 'mediation SDK is not initialised' "$out" && fail "the splash gave up waiting for the SDK"

poll 300 grep -qs '"event":"conquer".*"to":"Main"' "$trace" ||
  fail "the human conquered nothing: the match is not active"
echo "the splash went (line $hidden), then the board was playable (line $layout) and the human conquered"
