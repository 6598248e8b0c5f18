#!/usr/bin/env bash
# How long the real client takes to start and to reach space: the local
# test server's default world and the client on a virtual X display of
# their own (Xvfb), the demo account typed into the launcher's Connect tab.
#
#   tools/startup-time.sh RUN_DIR WORK_DIR
#
# Prints one line, in seconds: "launcher" from the client's start until its
# launcher window shows; "space" from pressing Connect until the server
# sends the world; "flying" from pressing Connect until the client's first
# movement report from space reaches the server. Run it several times (and
# against another build's runtime folder in turn) for a figure.
set -u
source "$(dirname "$0")/launcher-keys.sh"
rundir=$(cd "$1" && pwd)
work=$2
title="Kestrelon v0.0.1.50"
rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 2
ln -s "$rundir/data" data
cp "$rundir/readme.txt" . 2>/dev/null
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    sleep 0.5
    for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null; done
}
trap cleanup EXIT
fail() {
    echo "startup-time: $*" >&2
    exit 1
}
# until SECONDS COMMAND...: COMMAND every hundredth of a second until it
# succeeds, for at most SECONDS seconds.
until_ok() {
    local end=$((SECONDS + $1))
    shift
    while ! "$@"; do
        [ "$SECONDS" -lt "$end" ] || return 1
        sleep 0.01
    done
}
now() {
    date +%s.%N
}

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>display.txt >xvfb.log 2>&1 &
pids+=($!)
until_ok 60 grep -q '^[0-9]' display.txt || fail "Xvfb did not start: $(cat xvfb.log)"
export DISPLAY=":$(head -n1 display.txt)"
"$rundir/devserver" --port 0 --accounts accounts.txt >server.log 2>&1 &
pids+=($!)
until_ok 60 grep -q 'listening on' server.log || fail "server did not start: $(cat server.log)"
port=$(sed -n 's/.*listening on [0-9.]*:\([0-9]*\),.*/\1/p' server.log | head -n1)
printf 'server port = %d\r\n' "$port" >settings.cfg

started=$(now)
SDL_VIDEODRIVER=x11 "$rundir/kestrelon" >client.out 2>&1 &
pids+=($!)
launcher=""
launcher_shown() {
    launcher=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n1)
    [ -n "$launcher" ]
}
until_ok 120 launcher_shown || fail "no launcher window: $(cat client.out)"
shown=$(now)

# No window manager: the launcher gets the keyboard by hand.
xdotool windowfocus "$launcher" 2>/dev/null
type_demo_account "$launcher" || fail "the launcher's Connect tab did not show"
connect=$(now)
xdotool key Return
until_ok 120 grep -q 'in space' server.log || fail "never in space: $(cat server.log)"
space=$(now)
until_ok 120 grep -q 'first movement report' server.log || fail "no movement report: $(cat server.log)"
flying=$(now)
awk -v a="$started" -v b="$shown" -v c="$connect" -v d="$space" -v e="$flying" \
    'BEGIN { printf "launcher %.3f space %.3f flying %.3f\n", b - a, d - c, e - c }'
