#!/usr/bin/env bash
# End-to-end: the local test server and the real program on a virtual X
# display; the demo account is typed into the launcher's Connect tab and
# Connect pressed. Run inside xvfb-run.
#
#   e2e_login.sh RUN_DIR WORK_DIR
#
# Leaves launcher.png (the launcher before Connect), videolist.png (the mode
# list opened with Enter), client.log, server.log
# and client.out in WORK_DIR. Exit code 0 when the login completed on both
# sides and the game window opened.
set -u
rundir=$1
work=$2
title="Kestrelon v0.0.1.50"

rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 2
ln -s "$rundir/data" data
cp "$rundir/readme.txt" . 2>/dev/null
port=$((20000 + RANDOM % 20000))
printf 'server port = %d\r\n' "$port" >settings.cfg

server=""
client=""
# The client takes SIGTERM as a quit request; give it a moment, then end it
# for good.
stop() {
    kill "$1" 2>/dev/null || return 0
    for _ in $(seq 1 20); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.1
    done
    kill -9 "$1" 2>/dev/null
    wait "$1" 2>/dev/null
}
finish() {
    [ -n "$client" ] && stop "$client"
    [ -n "$server" ] && stop "$server"
    exit "$1"
}
fail() {
    echo "e2e: $*" >&2
    finish 1
}

"$rundir/devserver" --port "$port" --accounts accounts.txt >server.log 2>&1 &
server=$!
sleep 0.5
kill -0 "$server" 2>/dev/null || fail "server did not start: $(cat server.log)"

# The game window needs a real X video driver here, not the tests' offscreen one.
env -u SDL_VIDEODRIVER "$rundir/kestrelon" >client.out 2>&1 &
client=$!

launcher=""
for _ in $(seq 1 100); do
    launcher=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n1)
    [ -n "$launcher" ] && break
    kill -0 "$client" 2>/dev/null || fail "client ended before the launcher showed: $(cat client.out)"
    sleep 0.1
done
[ -n "$launcher" ] || fail "no launcher window"
sleep 0.5

# No window manager: give the launcher the keyboard by hand.
xdotool windowfocus "$launcher" 2>/dev/null
xdotool mousemove --window "$launcher" 450 60
sleep 0.2
# On the Video tab neither the Connect button nor Enter in the mode list
# connects: Enter opens the list (Escape closes it again).
xdotool mousemove --window "$launcher" 455 20 click 1
sleep 0.3
xdotool mousemove --window "$launcher" 450 67 click 1
sleep 0.3
xdotool key Escape
sleep 0.2
xdotool key Return
sleep 0.3
timeout 10 import -window root videolist.png 2>/dev/null
xdotool key Escape
sleep 0.2
xdotool mousemove --window "$launcher" 380 232 click 1
sleep 0.5
grep -q connected server.log && fail "connected from the Video tab: $(cat server.log)"
kill -0 "$client" 2>/dev/null || fail "Escape in the open list closed the launcher"
xdotool mousemove --window "$launcher" 345 20 click 1
sleep 0.3
# From the row of tabs Tab enters the page: address, then port, then user
# name.
xdotool key Tab Tab Tab
sleep 0.2

# The user name field has the focus; replace its text, then Tab to the
# password (Tab selects the whole field) and replace that.
xdotool key ctrl+a
xdotool type --delay 20 demo
xdotool key Tab
xdotool type --delay 20 demo
sleep 0.3
# (import waits for a click when it cannot find a window: bound it.)
timeout 10 import -window root launcher.png 2>/dev/null
xdotool key Return

# The launcher closes and the game window (same title, another window) opens.
game=""
for _ in $(seq 1 150); do
    for w in $(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null); do
        [ "$w" != "$launcher" ] && game=$w
    done
    [ -n "$game" ] && break
    kill -0 "$client" 2>/dev/null || fail "client ended: $(cat client.out) $(cat client.log 2>/dev/null)"
    sleep 0.1
done
[ -n "$game" ] || fail "no game window; client.log: $(cat client.log 2>/dev/null)"

grep -q 'login "demo": 1' server.log || fail "server saw no completed login: $(cat server.log)"
grep -q 'Logged in as "demo"' client.log || fail "client.log has no login: $(cat client.log)"
grep -q 'login remember = 0' settings.cfg || fail "settings.cfg not saved by the launcher: $(cat settings.cfg)"
finish 0
