#!/bin/sh
# One game per data directory: a second start brings the first to the front and ends, and a lock
# left by a killed game is taken over. Usage: single_instance.sh GAME
game="$1"
scratch="$(mktemp -d)"
first=""
cleanup() {
    [ -n "$first" ] && kill "$first" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; for f in "$scratch"/*.log; do echo "--- $f"; cat "$f"; done; exit 1; }

export XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config" XDG_RUNTIME_DIR="$scratch/run"
export QT_QPA_PLATFORM=offscreen
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
lock="$XDG_DATA_HOME/bodropolis/bodropolis.lock"

"$game" >"$scratch/first.log" 2>&1 &
first=$!
i=0
until [ -f "$lock" ] && grep -q . "$lock" 2>/dev/null; do
    i=$((i + 1))
    [ "$i" -gt 100 ] && fail "the first game took no lock"
    sleep 0.1
done

timeout 20 "$game" >"$scratch/second.log" 2>&1
code=$?
[ "$code" -eq 0 ] || fail "the second start exited $code"
grep -q "already running" "$scratch/second.log" || fail "the second start did not say the game runs"
i=0
until grep -q "asked for this window" "$scratch/first.log"; do
    i=$((i + 1))
    [ "$i" -gt 50 ] && fail "the first game was not asked to come to the front"
    sleep 0.1
done
kill -0 "$first" 2>/dev/null || fail "the first game ended"

# Killed, it leaves its lock behind; the next start takes it over and plays.
kill -9 "$first"
wait "$first" 2>/dev/null
first=""
[ -f "$lock" ] || fail "the killed game left no lock to take over"
timeout 30 "$game" --quit-after-first-frame >"$scratch/third.log" 2>&1
code=$?
[ "$code" -eq 0 ] || fail "the start after a killed game exited $code"
grep -q "already running" "$scratch/third.log" && fail "a dead game's lock kept the next start out"
[ -f "$XDG_CONFIG_HOME/bodropolis/bodropolis.conf" ] || fail "the window was not remembered in the config directory"
echo "ok"
