#!/usr/bin/env bash
# The game on Wayland, as Linux phones run it: a headless weston with its own runtime directory,
# the game on a scratch data directory, and weston's own screenshot must show the main menu.
#
#   weston_menu.sh GAME SHOT_CHECK WORK_DIR
#
# Exit 0 when the menu is drawn, 1 when it is not, 77 (skipped) when weston is not installed.
set -u
game=$1 check=$2 work=$3

for tool in weston weston-screenshooter; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIPPED: $tool is not installed (Debian package weston); the Wayland run was not tried"
    exit 77
  fi
done

rm -rf "$work"
mkdir -p "$work/shots" "$work/data/bodropolis" "$work/config"
# mktemp -d makes the directory 0700, which Wayland demands of XDG_RUNTIME_DIR (also for root).
runtime=$(mktemp -d "${TMPDIR:-/tmp}/bodro-weston.XXXXXX")
socket=bodro-test
weston_pid='' game_pid=''
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$runtime"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*"
  echo "--- weston log (last lines)"; tail -n 15 "$work/weston.log" 2>/dev/null
  echo "--- game output (last lines)"; tail -n 15 "$work/game.log" 2>/dev/null
  exit 1
}

export XDG_RUNTIME_DIR=$runtime
# Weston 10 serves its screenshooter only with the debug protocol on; --idle-time=0 keeps the
# output from blanking while the test waits.
weston --backend=headless-backend.so --use-pixman --socket="$socket" --width=720 --height=1280 \
  --idle-time=0 --debug --log="$work/weston.log" >/dev/null 2>&1 &
weston_pid=$!
for _ in $(seq 1 100); do
  [ -S "$runtime/$socket" ] && break
  kill -0 "$weston_pid" 2>/dev/null || fail "weston exited at start"
  sleep 0.1
done
[ -S "$runtime/$socket" ] || fail "weston opened no socket within 10 s"

# The dark palette, the onboarding done and the menu's hint seen: the plain main menu.
printf '{"dark_theme": true, "onboarding_done": true, "hints_seen": {"menu": true}}' \
  >"$work/data/bodropolis/meta.json"
WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland QT_WAYLAND_DISABLE_WINDOWDECORATION=1 \
  XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" "$game" >"$work/game.log" 2>&1 &
game_pid=$!

# The splash plays first; the menu follows within a few seconds.
verdict=''
for _ in $(seq 1 60); do
  sleep 0.5
  kill -0 "$game_pid" 2>/dev/null || fail "the game exited before its menu was drawn"
  (cd "$work/shots" && WAYLAND_DISPLAY=$socket weston-screenshooter >/dev/null 2>&1) || continue
  shot=$(ls -t "$work/shots"/*.png 2>/dev/null | head -n 1)
  [ -n "$shot" ] || continue
  if verdict=$("$check" "$shot"); then
    cp "$shot" "$work/menu.png"
    rm -rf "$work/shots"
    echo "main menu drawn under weston ($verdict); screenshot $work/menu.png"
    exit 0
  fi
done
fail "no screenshot showed the main menu within 30 s (last: ${verdict:-no screenshot})"
