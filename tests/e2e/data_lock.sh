#!/bin/sh
# The lock of the data directory with real processes: whatever else stands at the lock's name, the
# game says why and plays without writing; a directory deleted under a running game is taken
# again; the call to the front reaches only the running game, quickly; the simulator keeps off a
# directory a game holds. Usage: data_lock.sh GAME SIM LISTENER
game="$1" sim="$2" listener="$3"
scratch="$(mktemp -d)"
pids=""
cleanup() {
    for p in $pids; do kill -CONT "$p" 2>/dev/null; kill -9 "$p" 2>/dev/null; done
    rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; for f in "$scratch"/*.log; do [ -f "$f" ] && { echo "--- $f"; cat "$f"; }; done; exit 1; }

export XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config" XDG_RUNTIME_DIR="$scratch/run"
export TMPDIR="$scratch/tmp" QT_QPA_PLATFORM=offscreen
mkdir -p "$XDG_RUNTIME_DIR" "$TMPDIR" && chmod 700 "$XDG_RUNTIME_DIR"
data="$XDG_DATA_HOME/bodropolis"
lock="$data/bodropolis.lock"

# wait_for FILE PATTERN WHAT: up to 60 s, for a sanitizer build on a loaded machine.
wait_for() {
    i=0
    until grep -q -- "$2" "$1" 2>/dev/null; do
        i=$((i + 1))
        [ "$i" -gt 600 ] && fail "$3"
        sleep 0.1
    done
}
# start NAME ARGS...: the game in the background; on the map it has a game in memory that a quit
# saves.
start() {
    name="$1"
    shift
    "$game" "$@" >"$scratch/$name.log" 2>&1 &
    last=$!
    pids="$pids $last"
}
stop() {
    kill -TERM "$1" 2>/dev/null
    wait "$1" 2>/dev/null
}

# 1. Things at the lock's name: both starts say why and play; neither writes the directory.
for kind in directory dangling_link socket victim_link; do
    rm -rf "$data" && mkdir -p "$data"
    echo "the victim's own text" >"$scratch/victim.txt"
    case $kind in
        directory) mkdir "$lock" ;;
        dangling_link) ln -s "$scratch/nowhere" "$lock" ;;
        victim_link) ln -s "$scratch/victim.txt" "$lock" ;;
        socket)
            "$listener" "$lock" "$scratch/lock_listener.log" >"$scratch/listener.out" 2>&1 &
            holder=$!
            pids="$pids $holder"
            wait_for "$scratch/listener.out" listening "no socket at the lock's name"
            ;;
    esac
    before="$(ls -la "$data" | tail -n +2 | awk '{print $1, $NF}')"
    start first --first-screen=city_map
    first=$last
    wait_for "$scratch/first.log" "playing without saving" "$kind: the first start did not say it cannot lock"
    start second
    second=$last
    wait_for "$scratch/second.log" "playing without saving" "$kind: the second start did not say it cannot lock"
    kill -0 "$first" 2>/dev/null || fail "$kind: the first game ended"
    stop "$second"
    stop "$first"
    grep -q "Не удалось сохранить" "$scratch/first.log" || fail "$kind: the quit save was not refused"
    after="$(ls -la "$data" | tail -n +2 | awk '{print $1, $NF}')"
    [ "$before" = "$after" ] || fail "$kind: the data directory changed: $before / $after"
    [ "$(cat "$scratch/victim.txt")" = "the victim's own text" ] || fail "$kind: the victim file was written"
    [ -e "$scratch/nowhere" ] && fail "$kind: a dangling link's target was created"
    [ "$kind" = socket ] && { kill "$holder"; wait "$holder" 2>/dev/null; }
done

# 2. The data directory deleted under a running game: it takes the directory again, so a later
# start finds it held and ends.
rm -rf "$data"
start first --first-screen=city_map
first=$last
wait_for "$lock" . "the first game took no lock"
rm -rf "$data"
wait_for "$lock" . "the running game did not take the deleted directory again"
timeout 20 "$game" >"$scratch/second.log" 2>&1 || fail "the second start exited $?"
grep -q "already running" "$scratch/second.log" || fail "a second game started on the taken-again directory"

# ... and if another game got there first (the first is frozen meanwhile), the first stops writing.
kill -STOP "$first"
rm -rf "$data"
start second
second=$last
wait_for "$lock" "^$second\$" "the second game took no lock"
kill -CONT "$first"
wait_for "$scratch/first.log" "playing without saving" "the first game did not notice it lost the directory"
stop "$first"
[ -e "$data/save.json" ] && fail "the game that lost the directory saved into it"
kill -0 "$second" 2>/dev/null || fail "the second game ended"

# 3. The simulator keeps off a directory a game holds.
"$sim" run --data-dir "$data" --days 1 >"$scratch/sim.log" 2>&1 && fail "the simulator ran beside a game"
grep -q "a game is running" "$scratch/sim.log" || fail "the simulator did not say why"
stop "$second"

# 4. The call to the front: a listener planted where the socket once was (the temporary
# directory, under a predictable name) gets nothing; a lock held by something that does not
# answer costs a second start at most a second or two.
hash="$(printf '%s' "$data" | sha256sum | cut -c1-16)"
"$listener" "$TMPDIR/bodropolis-$hash" "$scratch/planted.log" >"$scratch/planted.out" 2>&1 &
planted=$!
pids="$pids $planted"
wait_for "$scratch/planted.out" listening "the planted listener did not start"
start first
first=$last
# The lock file outlives the game of step 3, its pid still in it: wait for this game's own, or the
# second start may take the lock first.
wait_for "$lock" "^$first\$" "the first game took no lock"
timeout 20 "$game" >"$scratch/second.log" 2>&1
wait_for "$scratch/first.log" "asked for this window" "the running game was not called to the front"
[ -s "$scratch/planted.log" ] && fail "the planted listener received: $(cat "$scratch/planted.log")"
stop "$first"

# This shell is the silent holder: no child of its own outlives the test.
exec 9<"$lock"
flock -n 9 || fail "the lock was still held after the first game ended"
began=$(date +%s)
timeout 20 "$game" >"$scratch/second.log" 2>&1 9<&-
took=$(($(date +%s) - began))
grep -q "it did not answer" "$scratch/second.log" || fail "a start beside a silent holder did not say it got no answer"
# The start itself may take seconds in a sanitizer build on a loaded machine; waiting on the
# holder would last until the 20 s timeout.
[ "$took" -le 15 ] || fail "a start beside a silent holder took $took s"
echo "ok"
