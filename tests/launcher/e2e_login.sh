#!/usr/bin/env bash
# End-to-end: the local test server and the real program on a virtual X
# display of its own (Xvfb on a free display number); the demo account is
# typed into the launcher's Connect tab and Connect pressed.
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
# Nothing here depends on how fast the machine is: every step waits for
# what the server, the client or the display says, within generous limits,
# and amounts are checked against the server's answers. However the script
# ends (done, failed, interrupted or terminated), it stops the client, the
# server and its display.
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

source "$(dirname "$0")/../../tools/launcher-keys.sh"

rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 2
ln -s "$rundir/data" data
cp "$rundir/readme.txt" . 2>/dev/null

display=""
server=""
client=""
# Asks a process to end (the client takes SIGTERM as a quit request), gives
# it a few seconds, then ends it for good.
stop() {
    kill "$1" 2>/dev/null || return 0
    local end=$((SECONDS + 5))
    while kill -0 "$1" 2>/dev/null && [ "$SECONDS" -lt "$end" ]; do
        sleep 0.1
    done
    kill -9 "$1" 2>/dev/null
    wait "$1" 2>/dev/null
}
cleanup() {
    [ -n "$client" ] && stop "$client"
    [ -n "$server" ] && stop "$server"
    [ -n "$display" ] && stop "$display"
    client=""
    server=""
    display=""
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
fail() {
    echo "e2e: $*" >&2
    exit 1
}

# every PAUSE SECONDS COMMAND...: runs COMMAND every PAUSE seconds until it
# succeeds, for at most SECONDS seconds.
every() {
    local pause=$1 end=$((SECONDS + $2))
    shift 2
    while ! "$@"; do
        [ "$SECONDS" -lt "$end" ] || return 1
        sleep "$pause"
    done
}
# within SECONDS COMMAND...: every tenth of a second.
within() {
    every 0.1 "$@"
}

# shot NAME: a screenshot of the whole display (only its existence is
# checked; import is bounded because it waits for a click when it finds no
# window).
shot() {
    timeout 60 import -window root "$1" 2>/dev/null
}

# A display of our own: Xvfb picks a free number and writes it to the
# descriptor once it takes connections. Without -noreset it would start
# afresh whenever its last client left (each xdotool call below is one), and
# refuse connections while it does: a game started at that moment finds no
# display.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>display.txt >xvfb.log 2>&1 &
display=$!
display_ready() {
    kill -0 "$display" 2>/dev/null || fail "Xvfb ended: $(cat xvfb.log)"
    grep -q '^[0-9]' display.txt
}
within 60 display_ready || fail "Xvfb did not start: $(cat xvfb.log)"
export DISPLAY=":$(head -n1 display.txt)"

# The server takes a free port and says which; the client is told it.
"$rundir/devserver" --port 0 --accounts accounts.txt >server.log 2>&1 &
server=$!
server_ready() {
    kill -0 "$server" 2>/dev/null || fail "server did not start: $(cat server.log)"
    grep -q 'listening on' server.log
}
within 60 server_ready || fail "server did not start: $(cat server.log)"
port=$(sed -n 's/.*listening on [0-9.]*:\([0-9]*\),.*/\1/p' server.log | head -n1)
[ -n "$port" ] || fail "no port in: $(cat server.log)"
printf 'server port = %d\r\n' "$port" >settings.cfg

# The game window needs the X video driver here, not the tests' offscreen
# one; named, so that a display it cannot reach ends the game at once
# instead of letting it fall back to drawing without a window.
SDL_VIDEODRIVER=x11 "$rundir/kestrelon" >client.out 2>&1 &
client=$!

launcher=""
launcher_shown() {
    kill -0 "$client" 2>/dev/null || fail "client ended before the launcher showed: $(cat client.out)"
    launcher=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n1)
    [ -n "$launcher" ]
}
within 120 launcher_shown || fail "no launcher window"
alive() {
    kill -0 "$client" 2>/dev/null || fail "client ended: $(cat client.out) $(cat client.log 2>/dev/null)"
}

# What a client that still runs is doing when a window it should show never
# came: its threads' states, the display's top windows and, where gdb is
# installed, every thread's stack (in stacks.txt beside the screenshots).
stuck() {
    kill -0 "$client" 2>/dev/null || return 0
    echo "threads: $(ps -L -o tid=,stat=,wchan:28=,pcpu=,comm= -p "$client" 2>/dev/null | tr -s ' ' | paste -sd ';' -)"
    echo "windows: $(xwininfo -root -children 2>/dev/null | grep -o '"[^"]*"' | paste -sd ' ' -)"
    if command -v gdb >/dev/null; then
        timeout 60 gdb -p "$client" -batch -ex "thread apply all bt" >stacks.txt 2>&1
        echo "stacks in $PWD/stacks.txt"
    fi
}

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
shot videolist.png
xdotool key Escape
sleep 0.2
xdotool mousemove --window "$launcher" 380 232 click 1
sleep 0.5
grep -q connected server.log && fail "connected from the Video tab: $(cat server.log)"
kill -0 "$client" 2>/dev/null || fail "Escape in the open list closed the launcher"
type_demo_account "$launcher"
shot launcher.png
xdotool key Return

# The launcher closes and the game window (same title, another window) opens.
game=""
game_shown() {
    alive
    for w in $(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null); do
        [ "$w" != "$launcher" ] && game=$w
    done
    [ -n "$game" ]
}
within 180 game_shown || fail "no game window; client.log: $(cat client.log 2>/dev/null); $(stuck)"

grep -q 'login "demo": 1' server.log || fail "server saw no completed login: $(cat server.log)"
grep -q 'Logged in as "demo"' client.log || fail "client.log has no login: $(cat client.log)"
grep -q 'login remember = 0' settings.cfg || fail "settings.cfg not saved by the launcher: $(cat settings.cfg)"

# wait_for PATTERN COUNT SECONDS: until server.log holds COUNT lines matching
# PATTERN, while the client lives.
logged() {
    alive
    [ "$(grep -c -- "$1" server.log)" -ge "$2" ]
}
wait_for() {
    within "$3" logged "$1" "$2"
}

# Keys the game reads in a frame after the one that opened the console are
# typed into it; those read in the same frame are not. No line tells when
# the console is open, so the steps that type into it are repeated, with
# longer pauses each time, until the server shows their effect. An attempt
# that lost its first keys reaches the server as a chat line of what was
# left ("ock" for "/dock"): that ends the attempt at once, so the next one
# starts before the ship has drifted far.
#
# console LINE PAUSE: opens the console, waits PAUSE seconds and enters LINE.
console() {
    xdotool key grave
    sleep "$2"
    xdotool type --delay 30 "$1"
    xdotool key Return
}
# answered PATTERN BEFORE CHATS: server.log holds more lines matching
# PATTERN than BEFORE, or more chat lines of the player's than CHATS.
answered() {
    logged "$1" $(($2 + 1)) || logged 'chat: demo: ' $(($3 + 1))
}
# console_until LINE PATTERN SECONDS [KEYS]: presses KEYS (if any) and enters
# LINE until server.log holds one line more matching PATTERN than before;
# each attempt waits up to SECONDS for the server.
console_until() {
    local before chats pause
    before=$(grep -c -- "$2" server.log)
    for pause in 1 2 5 10; do
        chats=$(grep -c -- 'chat: demo: ' server.log)
        [ -n "${4:-}" ] && xdotool key "$4"
        console "$1" "$pause"
        within "$3" answered "$2" "$before" "$chats"
        [ "$(grep -c -- "$2" server.log)" -gt "$before" ] && return 0
    done
    return 1
}
# dock_at_station: target the station ahead (G), then "/dock" in the
# console, whose Enter closes it again; the server then sends the star
# base's data.
dock_at_station() {
    local before
    before=$(grep -c -- 'download:' server.log)
    console_until /dock 'session [0-9]*: docked' 30 g || return 1
    wait_for 'download:' $((before + 1)) 120
}

# Space: the loading handshake ends there and the player's ship reports its
# movement.
xdotool windowfocus "$game" 2>/dev/null
wait_for 'in space' 1 180 || fail "the client never reached space: $(cat server.log)"
wait_for 'first movement report' 1 120 || fail "no movement report from space: $(cat server.log)"
shot space.png

# Chat: the line goes to the server, which says it to every client.
console_until "hello from e2e" 'chat: demo: hello from e2e' 60 ||
    fail "the chat line never reached the server: $(cat server.log)"
shot chat.png

# Fire: target the ship nearest the nose and hold the fire key until the
# server decides that a shot hit it; then let go and clear the target, so
# that a ship that fights back stops.
xdotool key t
xdotool keydown space
hit=1
wait_for ' hit: hull' 1 120 && hit=0
shot combat.png
xdotool keyup space
xdotool key y
[ "$hit" -eq 0 ] || fail "no hit on a ship while firing: $(cat server.log)"

# Dock at the station ahead; the star base downloads its market.
dock_at_station || fail "docking did not happen: $(cat server.log) $(cat client.log)"
grep -q 'docked' server.log || fail "download without docking: $(cat server.log)"
shot docked.png

# The star base drops keys while it downloads or waits for an answer, and
# neither shows in a log: give the client time to take what the server sent.
settle() {
    sleep 2
}

# The fuel screen's bar, read off the display: the game window's geometry
# gives its place. bar_pixel LEVEL prints the colour (r,g,b) of the bar's
# middle at LEVEL (0 the bottom, 1 the top): green up to the tank's level,
# blue for the amount chosen, red above.
read -r gx gy gw < <(xdotool getwindowgeometry --shell "$game" |
    awk -F= '/^X=/{x=$2} /^Y=/{y=$2} /^WIDTH=/{w=$2} END{print x, y, w}')
bar_pixel() {
    local x y
    x=$(awk -v x="$gx" -v w="$gw" 'BEGIN{printf "%d", x + 0.531 * w}')
    y=$(awk -v y="$gy" -v w="$gw" -v l="$1" 'BEGIN{printf "%d", y + (0.5 - 0.25 * l) * w}')
    timeout 60 import -window root -crop "1x1+$x+$y" -depth 8 txt:- 2>/dev/null |
        sed -n '2s/^[^(]*(\([^)]*\)).*/\1/p' | tr -d ' '
}
bar_is() {
    [ "$(bar_pixel "$1")" = "$2" ]
}
bar_is_not() {
    ! bar_is "$@"
}
# Each reading of the bar copies the display and holds up the game's drawing
# meanwhile: read back to back on a busy machine, the game starves, and with
# it its connection. slowly SECONDS COMMAND...: as within, but about once a
# second.
slowly() {
    every 1 "$@"
}
green=0,255,0
blue=0,0,255

bought=""
if [ "$mode" = trade ]; then
    # "Buy/Sell Fuel": Enter on "Select amount of fuel", short presses of
    # Up until the bar shows a twentieth of the tank more than the ship
    # holds, end the choice with Enter, "Confirm Exchange", then "Back"
    # once the answer is in. A press moves the bar by as much as the frames
    # that see it held last, so the last one may overshoot the mark: the
    # twentieth costs a tenth of a new player's cash, the whole free space
    # (the bar's top) more than all of it. The server's answer tells.
    settle
    xdotool key Down Return
    slowly 60 bar_is 0.02 "$green" || fail "the fuel screen did not open: $(cat server.log)"
    fuel=$(grep 'download:' server.log | tail -n1 | sed 's/.*, fuel //')
    target=$(awk -v f="$fuel" 'BEGIN{printf "%.3f", f / 200000 + 0.05}')
    press_up() {
        xdotool keydown Up sleep 0.03 keyup Up
        sleep 1
        bar_is "$target" "$blue"
    }
    for try in 1 2 3; do
        before=$(grep -c 'fuel \(bought\|sold\): ' server.log)
        xdotool key Return
        within 120 press_up
        xdotool key Return Down Return
        wait_for 'fuel \(bought\|sold\): ' $((before + 1)) 60 || fail "no answer to the fuel trade: $(cat server.log)"
        line=$(grep 'fuel \(bought\|sold\): ' server.log | tail -n1)
        if echo "$line" | grep -q 'fuel bought: .*: done'; then
            echo "$line" | grep -q 'fuel bought: 0.00,' || break
        fi
        # Refused or nothing chosen: a fresh screen ("Back", then the fuel
        # screen again) starts from nothing chosen.
        settle
        xdotool key Down Return
        settle
        xdotool key Down Return
        slowly 60 bar_is 0.02 "$green" || fail "the fuel screen did not open again: $(cat server.log)"
    done
    echo "$line" | grep -q 'fuel bought: .*: done' || fail "no fuel bought: $line; $(cat server.log)"
    echo "$line" | grep -q 'fuel bought: 0.00,' && fail "the fuel screen bought nothing: $line"
    bought=$(echo "$line" | sed 's/.*, fuel \([0-9.]*\),.*/\1/')
    # The answer taken, the bar shows the new level in green.
    slowly 60 bar_is "$target" "$green" || fail "the fuel bar does not show the fuel bought: $line"
    shot fuel.png
    # "Back": the main menu, without the bar.
    xdotool key Down Return
    slowly 60 bar_is_not 0.02 "$green" || fail "Back did not leave the fuel screen"
fi

# Launch Ship is the last of the eight main-menu entries. Keys that arrive
# while the star base still downloads are dropped, so try again a few times.
launched=""
for pause in 2 5 10; do
    sleep "$pause"
    xdotool key Down Down Down Down Down Down Down Return
    if wait_for 'in space' 2 60; then
        launched=1
        break
    fi
done
[ -n "$launched" ] || fail "Launch Ship did not return to space: $(cat server.log) $(cat client.log)"
shot launched.png

if [ "$mode" = trade ]; then
    # Docked again, the star base shows the fuel bought (less any burnt in
    # space, which the client reports): more than the 100000 a new player's
    # ship has.
    dock_at_station || fail "docking again did not happen: $(cat server.log) $(cat client.log)"
    kept=$(grep 'download:' server.log | tail -n1 | sed 's/.*, fuel //')
    awk -v k="$kept" -v b="$bought" 'BEGIN { exit !(k > 100000 && k <= b + 0.01) }' ||
        fail "fuel after docking again $kept, bought $bought: $(cat server.log)"
fi

# Escape quits the game; one pressed while space still loads is dropped,
# so press it again now and then.
client_gone() {
    ! kill -0 "$client" 2>/dev/null
}
gone=""
for _ in $(seq 1 12); do
    xdotool key Escape
    if within 5 client_gone; then
        gone=1
        break
    fi
done
[ -n "$gone" ] || fail "Escape did not end the client"
wait "$client"
code=$?
client=""
[ "$code" -eq 0 ] || fail "client ended with $code: $(cat client.out) $(cat client.log)"
exit 0
