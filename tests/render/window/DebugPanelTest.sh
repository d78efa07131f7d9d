#!/usr/bin/env bash
# The debug panel with a person's keyboard and pointer (xdotool under Xvfb): a click where its
# "Next level" button would be does nothing while the panel is closed; after F1 the same click
# moves the stored level on, as prefs.json in the data folder shows.
#   DebugPanelTest.sh TILEKEEP WORKDIR
# Exits 77 (skipped) without xdotool or an X server.
set -uo pipefail
tilekeep=$1 work=$2
source "$(dirname "$0")/WindowTest.sh"
need xdotool

rm -rf "$work"
mkdir -p "$work/data"
layout="$work/layout" prefs="$work/data/prefs.json"
"$tilekeep" --level 3 --seed 2 --data-dir "$work/data" --print-layout >"$layout" 2>"$work/err" &
pid=$!
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null' EXIT

fail() { echo "FAIL: $*"; cat "$prefs" 2>/dev/null; exit 1; }
stored() { grep -o '"CurrentLevel": *[0-9]*' "$prefs" 2>/dev/null | grep -o '[0-9]*$'; }
stored_is() { [ "$(stored)" = "$1" ]; }

poll 300 grep -qs '"unit"' "$layout" || fail "no layout report from tilekeep"
window=$(game_window)
[ -n "$window" ] || fail "no Tilekeep window"
[ "$(stored)" = 2 ] || fail "level 3 is not the stored level at the start"

# The panel is centred; its "Next level" button sits 390 of the 1920 reference units above the
# middle of the default 540 x 960 window.
x=270 y=$((480 - 390 / 2))
xdotool mousemove --window "$window" $x $y click 1
sleep 1.5
[ "$(stored)" = 2 ] || fail "a click moved the level on while the panel was closed"

xdotool windowfocus --sync "$window" 2>/dev/null
xdotool key --window "$window" F1
sleep 0.5
for _ in 1 2 3; do
  xdotool mousemove --window "$window" $x $y click 1
  poll 40 stored_is 3 && break
done
[ "$(stored)" = 3 ] || fail "the panel's Next level did not move the stored level on"
echo "OK: F1 opened the panel and Next level stored level 4"
