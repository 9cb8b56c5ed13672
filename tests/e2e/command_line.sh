#!/bin/sh
# The command lines of both programs: help and version print and exit 0 without any display,
# refusals exit 2 with a message. Usage: command_line.sh GAME SIM VERSION
game="$1" sim="$2" version="$3"
fail() { echo "FAIL: $*"; exit 1; }
out="$(mktemp)" err="$(mktemp)"
trap 'rm -f "$out" "$err"' EXIT

# expect CODE STDOUT-PATTERN STDERR-PATTERN PROGRAM ARGS...
expect() {
    code="$1" want_out="$2" want_err="$3"
    shift 3
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" >"$out" 2>"$err"
    got=$?
    [ "$got" -eq "$code" ] || fail "$* exited $got, not $code: $(cat "$err")"
    [ -z "$want_out" ] || grep -q -- "$want_out" "$out" || fail "$* printed no '$want_out': $(cat "$out")"
    [ -z "$want_err" ] || grep -q -- "$want_err" "$err" || fail "$* said no '$want_err': $(cat "$err")"
}

expect 0 "^usage: bodropolis" "" "$game" --help
expect 0 "^bodropolis $version\$" "" "$game" --version
expect 2 "" "unknown option --bogus" "$game" --bogus
expect 2 "" "unknown option stray" "$game" stray
expect 2 "" 'no screen is called "nowhere"' "$game" --first-screen=nowhere
expect 2 "" "needs a screen id" "$game" --first-screen
expect 2 "" "unknown option extra" "$game" --version extra
expect 2 "" "unknown option extra" "$game" --help extra
# Without a display: one line saying so and status 1, never an abort (before any file is touched).
expect 1 "" "^bodropolis: cannot open a window: no display" "$game"
[ "$(wc -l <"$err")" -eq 1 ] || fail "more than one line without a display: $(cat "$err")"
expect 1 "" "the display :nowhere cannot be opened" env DISPLAY=:nowhere "$game"
expect 0 "^usage: bodropolis-sim" "" "$sim" --help
expect 0 "^bodropolis-sim $version\$" "" "$sim" --version
expect 0 "^bodropolis-sim $version\$" "" "$sim" run --version
expect 2 "" "unknown option: --bogus" "$sim" run --data-dir /tmp --bogus
[ -s "$out" ] && fail "a refusal printed on stdout: $(cat "$out")"
echo "ok"
