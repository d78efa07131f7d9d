#!/usr/bin/env bash
# The match popovers in the real window, pressed with X pointer events as a person would: the
# buttons' places come from tilekeep's own --print-layout report (a block headed
# {"popovers": N} each time the pressable popover buttons change), the outcome from the data
# folder (prefs.json and the AppMetrica stand-in's file).
#   PopoverTest.sh TILEKEEP CASE WORKDIR      CASE: lose | win | music | ad | adclose
#   lose:    a test level lost at once; give up, done: the same level is built again.
#   win:     a test level won at once; continue: the next level is built and stored.
#   music:   pause, music off, quit; started again, the switch still shows off.
#   ad:      lost; watch the rewarded ad to its end: the human is back on its tiles.
#   adclose: lost; close the rewarded ad early: no reward, the offer stays.
# The test levels (levels/Quick*.json beside this script) go into a copy of the assets as level 3.
# Exits 77 (skipped) without xdotool, jq or an X server.
set -uo pipefail
tilekeep=$1 case=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/WindowTest.sh"
need xdotool jq
[ -d "${TILEKEEP_ASSETS:-}" ] || { echo "FAIL: TILEKEEP_ASSETS is not a folder"; exit 1; }

dir="$work/$case"
rm -rf "$dir"
mkdir -p "$dir"
data="$dir/data"
level=""
case "$case" in
  lose|ad|adclose) level=QuickLoss.json ;;
  win) level=QuickWin.json ;;
  music) ;;
  *) echo "unknown case $case"; exit 2 ;;
esac
if [ -n "$level" ]; then
  cp -r "$TILEKEEP_ASSETS" "$dir/assets"
  cp "$here/levels/$level" "$dir/assets/levels/Level 3.json"
  export TILEKEEP_ASSETS="$dir/assets"
fi

pid=""
stop() { [ -n "$pid" ] && kill "$pid" 2>/dev/null; [ -n "$pid" ] && wait "$pid" 2>/dev/null; pid=""; }
trap stop EXIT
fail() { echo "FAIL: $*"; echo "--- layout tail"; tail -8 "$layout"; exit 1; }

# Starts the game on level 3 with its report in $layout and finds its window.
start() {
  layout="$dir/$1.layout"
  trace="$dir/$1.trace"
  "$tilekeep" --level 3 --seed 3 --data-dir "$data" --print-layout --trace "$trace" \
    >"$layout" 2>"$dir/$1.err" &
  pid=$!
  poll 300 grep -qs '"button":"pause"' "$layout" || fail "no layout report from tilekeep"
  window=$(game_window)
  [ -n "$window" ] || fail "no Tilekeep window"
}

# The lines of the latest popover block.
latest() { awk '/^\{"popovers":/ { block = "" } /^\{"popovers":/,0 { block = block $0 "\n" } END { printf "%s", block }' "$layout" | grep '"button"\|"ad"'; }
# Waits until the latest block has the button (and, if given, its state); prints its centre.
wait_button() {
  local name=$1 state=${2:-} line
  for _ in $(seq 300); do
    line=$(latest | jq -c "select(.button == \"$name\"${state:+ and .state == \"$state\"})" 2>/dev/null | tail -1)
    [ -n "$line" ] && { echo "$line" | jq -r '"\(.x + .w / 2 | floor) \(.y + .h / 2 | floor)"'; return 0; }
    sleep 0.1
  done
  return 1
}
press() {
  local at
  at=$(wait_button "$@") || fail "no pressable $1${2:+ ($2)}"
  read -r x y <<<"$at"
  xdotool mousemove --window "$window" "$x" "$y" click 1
  sleep 0.3
}
# The HUD's buttons, from the report's first lines.
press_hud() {
  local at
  at=$(grep "\"button\":\"$1\"" "$layout" | head -1 | jq -r '"\(.x + .w / 2 | floor) \(.y + .h / 2 | floor)"')
  [ -n "$at" ] || fail "no HUD button $1"
  read -r x y <<<"$at"
  xdotool mousemove --window "$window" "$x" "$y" click 1
  sleep 0.3
}
blocks() { grep -c '^{"popovers":' "$layout"; }
# A block after the first `after` ones that has no button: every popover closed.
closed_since() { [ "$(blocks)" -gt "$1" ] && [ -z "$(latest)" ]; }
# The human's tiles taken back by the second chance, from the trace's whole lines.
recovered() {
  grep '^{.*}$' "$trace" 2>/dev/null | jq -s '[.[] | select(.event == "conquer" and .to == "Main")] | length'
}
# Presses watch-an-ad until the network's rewarded ad is on screen: it may still be loading (each
# press then shows the not-loaded notice).
watch_ad() {
  for _ in $(seq 30); do
    press lost.recover
    poll 10 ad_shown && return 0
    sleep 0.7
  done
  return 1
}
ad_shown() { latest | grep -q '"ad":"shown"'; }
ad_gone() { ! ad_shown; }
recovered_at_least() { [ "$(recovered)" -ge "$1" ]; }
countdown() { latest | jq -r 'select(.ad) | .countdown' | tail -1; }
prefs() { jq -r ".$1" "$data/prefs.json"; }
# How often AppMetrica heard of a level starting, by its index.
starts() {
  jq -s "[.[] | select(.name == \"level_start\" and .parameters[0].key == \"level_$1\")] | length" \
    "$data/analytics/appmetrica.jsonl"
}
starts_at_least() { [ "$(starts "$1")" -ge "$2" ]; }

case "$case" in
  lose)
    start game
    press lost.nothanks
    press lost.done
    poll 100 starts_at_least 2 2
    [ "$(starts 2)" -eq 2 ] || fail "level 3 was not built again (level_start count $(starts 2))"
    [ "$(prefs CurrentLevel)" = 2 ] || fail "the stored level moved to $(prefs CurrentLevel)"
    echo "gave up and was done: level 3 was built again"
    ;;
  win)
    start game
    press win.continue
    poll 100 starts_at_least 3 1
    [ "$(starts 3)" -eq 1 ] || fail "level 4 was not built"
    [ "$(prefs CurrentLevel)" = 3 ] || fail "the stored level is $(prefs CurrentLevel), not 3"
    echo "continued: level 4 was built and stored"
    ;;
  music)
    start first
    press_hud pause
    press pause.music on
    wait_button pause.music off >/dev/null || fail "the music switch did not turn off"
    [ "$(prefs IsMusicOn)" = 0 ] || fail "IsMusicOn is $(prefs IsMusicOn) in the prefs"
    # Esc quits, as the window's close button does.
    xdotool key --window "$window" Escape
    quit() { ! kill -0 "$pid" 2>/dev/null; }
    poll 100 quit || fail "tilekeep did not quit on Esc"
    wait "$pid" 2>/dev/null
    pid=""
    start second
    press_hud pause
    wait_button pause.music off >/dev/null || fail "after a restart the music switch shows on"
    wait_button pause.sound on >/dev/null || fail "after a restart the sound switch shows off"
    shown=$(blocks)
    press pause.continue
    poll 300 closed_since "$shown" || fail "the pause popover did not close"
    echo "music off survives a restart and the switch shows it"
    ;;
  ad)
    start game
    watch_ad || fail "the rewarded ad never showed"
    first=$(countdown)
    sleep 2.2
    second=$(countdown)
    [ -n "$first" ] && [ "$first" != "$second" ] || fail "the ad did not count down ($first, $second)"
    [ "$(recovered)" -eq 0 ] || fail "tiles came back before the ad ended"
    poll 250 ad_gone || fail "the rewarded ad did not end"
    poll 50 recovered_at_least 2 || fail "the human did not get its tiles back ($(recovered))"
    echo "watched the ad ($first, then $second): the human took back $(recovered) tiles"
    ;;
  adclose)
    start game
    watch_ad || fail "the rewarded ad never showed"
    press ad.close
    wait_button lost.recover >/dev/null || fail "the offer did not stay after closing the ad"
    wait_button lost.nothanks >/dev/null || fail "the give-up button is gone"
    sleep 2
    [ "$(recovered)" -eq 0 ] || fail "a closed ad gave $(recovered) tiles back"
    echo "closed the ad early: no reward, the offer stays"
    ;;
esac
