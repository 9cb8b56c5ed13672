#!/usr/bin/env bash
# The game as a screen reader meets it: a private D-Bus session with its own accessibility bus
# (Debian's at-spi2-core), the game on a scratch data directory with accessibility on, and a small
# AT-SPI client that walks and presses its tree.
#
#   a11y_session.sh GAME CLIENT WORK_DIR [CLIENT ARGUMENTS]
#
# Qt speaks AT-SPI only through a real window system, so the game runs on a virtual X server
# (Xvfb) on the first free display. Exit 0 when the client's checks pass, 1 when one fails, 77
# (skipped) when the machine lacks the X server, the accessibility bus or the client's library.
set -u
game=$1 client=$2 work=$3
shift 3
python=/usr/bin/python3  # the system's, which has the GObject bindings of Debian's packages
launcher=/usr/libexec/at-spi-bus-launcher

skip() {
  echo "SKIPPED: $*"
  exit 77
}
command -v Xvfb >/dev/null 2>&1 || skip "Xvfb is not installed (Debian package xvfb)"
command -v dbus-daemon >/dev/null 2>&1 || skip "dbus-daemon is not installed (Debian package dbus)"
[ -x "$launcher" ] || skip "$launcher is missing (Debian package at-spi2-core)"
"$python" -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
  skip "the AT-SPI client library is missing (Debian packages python3-gi gir1.2-atspi-2.0)"

rm -rf "$work"
mkdir -p "$work/data/bodropolis" "$work/config"
runtime=$(mktemp -d "${TMPDIR:-/tmp}/bodro-a11y.XXXXXX")
x_pid='' bus_pid='' launcher_pid='' game_pid='' client_pid=''
cleanup() {
  [ -n "$client_pid" ] && kill "$client_pid" 2>/dev/null
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  if [ -n "$launcher_pid" ]; then
    # The launcher's own bus daemon and the registry it started go with it.
    for child in $(ps -o pid= --ppid "$launcher_pid" 2>/dev/null); do kill "$child" 2>/dev/null; done
    kill "$launcher_pid" 2>/dev/null
  fi
  [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null
  [ -n "$x_pid" ] && kill "$x_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$runtime"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*"
  echo "--- accessibility bus (last lines)"; tail -n 15 "$work/launcher.log" 2>/dev/null
  echo "--- game output (last lines)"; tail -n 15 "$work/game.log" 2>/dev/null
  exit 1
}

# Nothing of the machine's own desktop: no display, no session bus but ours.
unset DISPLAY WAYLAND_DISPLAY AT_SPI_BUS_ADDRESS
export XDG_RUNTIME_DIR=$runtime
export DBUS_SESSION_BUS_ADDRESS="unix:path=$runtime/session-bus"
dbus-daemon --session --nofork --nopidfile --address="$DBUS_SESSION_BUS_ADDRESS" >"$work/bus.log" 2>&1 &
bus_pid=$!
for _ in $(seq 1 100); do
  [ -S "$runtime/session-bus" ] && break
  kill -0 "$bus_pid" 2>/dev/null || skip "a private D-Bus session could not start: $(tail -n 3 "$work/bus.log")"
  sleep 0.05
done
[ -S "$runtime/session-bus" ] || skip "a private D-Bus session opened no socket within 5 s"

"$launcher" --launch-immediately >"$work/launcher.log" 2>&1 &
launcher_pid=$!
a11y_up=''
for _ in $(seq 1 100); do
  if dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress 2>/dev/null |
    grep -q 'unix:'; then
    a11y_up=1
    break
  fi
  kill -0 "$launcher_pid" 2>/dev/null || skip "the accessibility bus could not start: $(tail -n 3 "$work/launcher.log")"
  sleep 0.05
done
[ -n "$a11y_up" ] || skip "the accessibility bus did not answer within 5 s"

# Xvfb picks a free display and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 720x1280x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
x_pid=$!
for _ in $(seq 1 100); do
  [ -s "$work/display" ] && break
  kill -0 "$x_pid" 2>/dev/null || skip "Xvfb could not start: $(tail -n 3 "$work/xvfb.log")"
  sleep 0.05
done
[ -s "$work/display" ] || skip "Xvfb gave no display within 5 s"
export DISPLAY=":$(head -n 1 "$work/display")"

# The menu's hint seen, so that the tree is the menu's and the walkthrough's alone.
printf '{"hints_seen": {"menu": true, "map": true}}' >"$work/data/bodropolis/meta.json"
# The client listens before the game starts: a game that asked the registry for its listeners
# before one registered could miss the registration and never send its events.
"$python" "$client" --ready "$work/listening" "$@" &
client_pid=$!
for _ in $(seq 1 200); do
  [ -e "$work/listening" ] && break
  kill -0 "$client_pid" 2>/dev/null || break
  sleep 0.05
done
[ -e "$work/listening" ] || fail "the accessibility client did not start listening within 10 s"
# In the sanitizer build: libxkbcommon-x11 hands strndup the X server's atom names, which are not
# NUL-terminated, within their lengths; strict string checks read past them and call it an
# overflow. The game is ended by a signal here, so its leaks at exit are not this test's business.
[ -n "${ASAN_OPTIONS:-}" ] && export ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0:detect_leaks=0"
QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 \
  XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" "$game" >"$work/game.log" 2>&1 &
game_pid=$!

wait "$client_pid"
status=$?
kill -0 "$game_pid" 2>/dev/null || fail "the game exited during the session"
[ "$status" -eq 0 ] || fail "the accessibility client found faults (above)"
exit 0
