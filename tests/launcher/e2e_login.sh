#!/usr/bin/env bash
# End-to-end: the local test server and the real program on a virtual X
# display; the demo account is typed into the launcher's Connect tab and
# Connect pressed. Run inside xvfb-run.
#
#   e2e_login.sh RUN_DIR WORK_DIR [trade]
#
# Then it flies: waits for space and the ship's movement reports, says a
# chat line in the console, targets the ship nearest its nose and holds the
# fire key until the server reports a hit, docks at the station ("/dock" in
# the console), launches again from the star base's menu and quits with
# Escape. With "trade" it also buys fuel on the fuel screen before the
# launch (fuel.png) and docks once more after it, where the star base must
# still show the fuel bought.
#
# Leaves launcher.png (the launcher before Connect), videolist.png (the mode
# list opened with Enter), space.png, chat.png, combat.png, docked.png,
# launched.png, client.log, server.log and client.out in WORK_DIR. Exit code
# 0 when the login completed on both sides, the game window opened, the
# client reached space, its chat line was echoed, its missiles hit, it
# docked, launched and ended cleanly on Escape.
set -u
rundir=$1
work=$2
mode=${3:-}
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

# wait_for PATTERN COUNT SECONDS: until server.log holds COUNT lines matching
# PATTERN, while the client lives.
wait_for() {
    for _ in $(seq 1 $(($3 * 10))); do
        [ "$(grep -c -- "$1" server.log)" -ge "$2" ] && return 0
        kill -0 "$client" 2>/dev/null || fail "client ended: $(cat client.out) $(cat client.log 2>/dev/null)"
        sleep 0.1
    done
    return 1
}

# dock_at_station: target the station ahead (G), then "/dock" in the
# console, whose Enter closes it again.
dock_at_station() {
    xdotool key g
    sleep 0.3
    xdotool key grave
    sleep 0.3
    xdotool type --delay 30 /dock
    xdotool key Return
}

# Space: the loading handshake ends there and the player's ship reports its
# movement.
xdotool windowfocus "$game" 2>/dev/null
wait_for 'in space' 1 30 || fail "the client never reached space: $(cat server.log)"
wait_for 'first movement report' 1 30 || fail "no movement report from space: $(cat server.log)"
sleep 1
timeout 10 import -window root space.png 2>/dev/null

# Chat: the line goes to the server, which says it to every client.
xdotool key grave
sleep 0.3
xdotool type --delay 30 "hello from e2e"
xdotool key Return
wait_for 'chat: demo: hello from e2e' 1 20 || fail "the chat line never reached the server: $(cat server.log)"
sleep 0.5
timeout 10 import -window root chat.png 2>/dev/null

# Fire: target the ship nearest the nose and hold the fire key until the
# server decides that a shot hit it; then let go and clear the target, so
# that a ship that fights back stops.
xdotool key t
sleep 0.3
xdotool keydown space
hit=1
wait_for ' hit: hull' 1 30 && hit=0
timeout 10 import -window root combat.png 2>/dev/null
xdotool keyup space
xdotool key y
[ "$hit" -eq 0 ] || fail "no hit on a ship while firing: $(cat server.log)"
sleep 0.5

# Dock at the station ahead.
dock_at_station
wait_for 'docked' 1 30 || fail "docking did not happen: $(cat server.log) $(cat client.log)"
sleep 2
timeout 10 import -window root docked.png 2>/dev/null

bought=""
if [ "$mode" = trade ]; then
    # "Buy/Sell Fuel": hold Up on the amount for a moment, end the choice
    # with Enter, "Confirm Exchange", then "Back" once the answer is in.
    wait_for 'download:' 1 30 || fail "no star base download: $(cat server.log)"
    xdotool key Down
    sleep 0.2
    xdotool key Return
    sleep 0.5
    xdotool key Return
    sleep 0.2
    # (Long enough that a slow frame loop sees the key held in between.)
    xdotool keydown Up
    sleep 0.6
    xdotool keyup Up
    sleep 0.2
    xdotool key Return
    sleep 0.2
    xdotool key Down
    sleep 0.2
    xdotool key Return
    wait_for 'fuel bought: .*: done' 1 20 || fail "no fuel bought: $(cat server.log) $(cat client.log)"
    line=$(grep 'fuel bought: ' server.log | tail -n1)
    bought=$(echo "$line" | sed 's/.*, fuel \([0-9.]*\),.*/\1/')
    echo "$line" | grep -q 'fuel bought: 0.00,' && fail "the fuel screen bought nothing: $line"
    sleep 1
    timeout 10 import -window root fuel.png 2>/dev/null
    xdotool key Down
    sleep 0.2
    xdotool key Return
    sleep 0.5
fi

# Launch Ship is the last of the eight main-menu entries. Keys that arrive
# while the star base still downloads are dropped, so try again a few times.
launched=""
for _ in 1 2 3; do
    for _ in 1 2 3 4 5 6 7; do
        xdotool key Down
        sleep 0.1
    done
    xdotool key Return
    if wait_for 'in space' 2 10; then
        launched=1
        break
    fi
done
[ -n "$launched" ] || fail "Launch Ship did not return to space: $(cat server.log) $(cat client.log)"
sleep 1
timeout 10 import -window root launched.png 2>/dev/null

if [ "$mode" = trade ]; then
    # Docked again, the star base shows the fuel bought (less any burnt in
    # space, which the client reports): more than the 100000 a new player's
    # ship has.
    dock_at_station
    wait_for 'download:' 2 30 || fail "docking again did not happen: $(cat server.log) $(cat client.log)"
    kept=$(grep 'download:' server.log | tail -n1 | sed 's/.*, fuel //')
    awk -v k="$kept" -v b="$bought" 'BEGIN { exit !(k > 100000 && k <= b + 0.01) }' ||
        fail "fuel after docking again $kept, bought $bought: $(cat server.log)"
fi

# Escape quits the game; one pressed while space still loads is dropped,
# so press it again now and then.
for _ in $(seq 1 20); do
    xdotool key Escape
    for _ in $(seq 1 10); do
        kill -0 "$client" 2>/dev/null || break 2
        sleep 0.1
    done
done
kill -0 "$client" 2>/dev/null && fail "Escape did not end the client"
wait "$client"
code=$?
client=""
[ "$code" -eq 0 ] || fail "client ended with $code: $(cat client.out) $(cat client.log)"
finish 0
