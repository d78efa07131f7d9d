# What the window test scripts share; each sources it after setting its own arguments.

# Skips the test (exit 77) without each named tool or an X display.
need() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "SKIPPED: no $tool"; exit 77; }
  done
  [ -n "${DISPLAY:-}" ] || { echo "SKIPPED: no X display"; exit 77; }
}

# poll TRIES COMMAND [ARGUMENT...]: runs the command until it succeeds, TRIES times 0.1 s apart
# and once more; its status is the last run's.
poll() {
  local tries=$1 _
  shift
  for _ in $(seq "$tries"); do
    "$@" && return 0
    sleep 0.1
  done
  "$@"
}

# The game's window id, once it shows (nothing after a minute without one).
game_window() { timeout 60 xdotool search --sync --name '^Tilekeep$' | head -1; }
