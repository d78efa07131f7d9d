#!/usr/bin/env bash
# Plays level 1 with X pointer events, as a person would with the mouse: reads where the HUD's
# buttons and the tiles are from tilekeep's own --print-layout report, moves the pointer with
# xdotool and reads what happened from --trace.
#   PointerTest.sh TILEKEEP CASE WORKDIR      CASE: build | tap | enemy | tutorial
# Exits 77 (skipped) without xdotool, jq or an X server.
set -uo pipefail
tilekeep=$1 case=$2 work=$3
source "$(dirname "$0")/WindowTest.sh"
need xdotool jq

mkdir -p "$work"
layout="$work/$case.layout" trace="$work/$case.trace"
rm -f "$layout" "$trace"
"$tilekeep" --level 1 --seed 3 --print-layout --trace "$trace" >"$layout" 2>"$work/$case.err" &
pid=$!
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null' EXIT

fail() { echo "FAIL: $*"; echo "--- trace tail"; tail -5 "$trace"; exit 1; }

poll 300 grep -qs '"unit"' "$layout" || fail "no layout report from tilekeep"
# The report's JSON lines, without the start-up line.
grep '^{' "$layout" >"$layout.json"
layout="$layout.json"
window=$(game_window)
[ -n "$window" ] || fail "no Tilekeep window"

# The pointer goes down at one point, moves there in steps and comes up at the other.
drag() {
  local x0=$1 y0=$2 x1=$3 y1=$4
  xdotool mousemove --window "$window" "$x0" "$y0" mousedown 1
  sleep 0.2
  for i in 1 2 3 4 5 6 7 8; do
    xdotool mousemove --window "$window" $((x0 + (x1 - x0) * i / 8)) $((y0 + (y1 - y0) * i / 8))
    sleep 0.05
  done
  sleep 0.3
  xdotool mouseup 1
  sleep 0.5
}

button() { jq -r "select(.button == \"$1\") | \"\(.x + .w / 2 | floor) \(.y + .h / 2 | floor)\"" "$layout"; }
# The first empty tile of an owner, as "column row dropX dropY".
tile_of() {
  jq -r "select(.tile and .empty and .owner $1) | \"\(.tile[0]) \(.tile[1]) \(.drop[0]) \(.drop[1])\"" \
    "$layout" | head -1
}
# The human's coins from the trace: the coins of the tiles it conquered (what it starts with is
# left out, so this never counts too many).
# The trace's whole lines (the game may be writing the last one).
events() { grep '^{.*}$' "$trace" 2>/dev/null; }
coins() { events | jq -s '[.[] | select(.event == "conquer" and .to == "Main") | .coins] | add // 0'; }
turned() { events | grep -q '"event":"turn","player":"Main"'; }
has_coins() { [ "$(coins)" -ge "$1" ]; }
conquests() { events | grep -c '"event":"conquer"'; }
more_conquests() { [ "$(conquests)" -gt "$1" ]; }

case "$case" in
  build|enemy)
    price=$(jq -r 'select(.button == "farm") | .price.coins' "$layout")
    poll 600 has_coins "$price" || fail "the human never had $price coins"
    if [ "$case" = build ]; then owner='== "Main"'; else owner='== "Red"'; fi
    read -r column row dropX dropY <<<"$(tile_of "$owner")"
    [ -n "$column" ] || fail "no empty tile for the drop"
    read -r bx by <<<"$(button farm)"
    drag "$bx" "$by" "$dropX" "$dropY"
    built=$(events | jq -c "select(.event == \"build\" and .player == \"Main\")")
    if [ "$case" = build ]; then
      echo "$built" | jq -e "select(.type == \"farm\" and .tile == [$column, $row] and .price[0] == $price)" \
        >/dev/null || fail "no farm built for Main on [$column, $row] at $price coins"
      echo "built a farm on [$column, $row] for $price coins"
    else
      [ -z "$built" ] || fail "a drop on the red tile [$column, $row] built: $built"
      echo "the drop on the red tile [$column, $row] built nothing"
    fi
    ;;
  tap)
    # Units walk: the tap goes where the latest report puts one, a few times if need be.
    for _ in 1 2 3 4 5; do
      read -r ux uy <<<"$(grep '"unit"' "${layout%.json}" | grep '"Main"' | tail -1 |
        jq -r '"\(.at[0]) \(.at[1])"')"
      [ -n "$ux" ] || fail "no unit of the human"
      xdotool mousemove --window "$window" "$ux" "$uy" click 1
      sleep 0.5
      turned && break
    done
    turned || fail "the tapped unit did not turn"
    echo "the human's unit turned at ($ux, $uy)"
    ;;
  tutorial)
    # Level 1 teaches the farm: once it is affordable the match freezes and the hand slides from
    # the farm button to a tile of the human's.
    poll 900 grep -q '"hand":"shown"' "${layout%.json}"
    shown=$(grep '"hand":"shown"' "${layout%.json}" | head -1)
    [ -n "$shown" ] || fail "the hand never showed"
    read -r fx fy tx ty <<<"$(jq -r '"\(.from[0]) \(.from[1]) \(.to[0]) \(.to[1])"' <<<"$shown")"
    # (jq -e reads the status of the last input, so the matches are counted with grep.)
    jq -c "select(.button == \"farm\") | select($fx >= .x and $fx <= .x + .w and $fy >= .y and $fy <= .y + .h)" \
      "$layout" | grep -q . || fail "the hand starts at ($fx, $fy), off the farm button"
    # The report's owners are those of the start; the hinted tile may be newly taken.
    read -r column row dropX dropY <<<"$(jq -r "select(.tile and
      (.centre[0] - $tx | fabs) <= 2 and (.centre[1] - $ty | fabs) <= 2) |
      \"\(.tile[0]) \(.tile[1]) \(.drop[0]) \(.drop[1])\"" "$layout" | head -1)"
    [ -n "$column" ] || fail "the hand goes to ($tx, $ty), which is no tile's centre"
    # Frozen: nobody takes a tile while the hand shows.
    before=$(conquests)
    sleep 1.5
    [ "$(conquests)" -eq "$before" ] || fail "the match went on under the hand"
    read -r bx by <<<"$(button farm)"
    drag "$bx" "$by" "$dropX" "$dropY"
    events | jq -c "select(.event == \"build\" and .player == \"Main\" and .type == \"farm\" and
      .tile == [$column, $row])" | grep -q . || fail "no farm built on the hinted tile [$column, $row]"
    hand_hidden() { tail -n 1 "${layout%.json}" | grep -q '"hand":"hidden"'; }
    poll 100 hand_hidden
    grep -q '"hand":"fading"' "${layout%.json}" || fail "the hand did not fade"
    grep '"hand"' "${layout%.json}" | tail -1 | grep -q '"hidden"' || fail "the hand stayed"
    # The match goes on: a tile changes hands after the build.
    poll 300 more_conquests "$before" || fail "the match stayed frozen"
    echo "the hand slid from ($fx, $fy) to [$column, $row]; the farm there resumed the match"
    ;;
  *) echo "unknown case $case"; exit 2 ;;
esac
