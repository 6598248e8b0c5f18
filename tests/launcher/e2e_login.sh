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
# what the server says in its log or what the display shows, never for a
# fixed time, and amounts are checked against the server's answers. The run
# has a deadline of its own, KESTRELON_E2E_DEADLINE seconds (720 unless
# set; below the test's time-out): a run that passes it fails and names the
# step it was in. steps.txt says when each step began. However the script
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
limit=${KESTRELON_E2E_DEADLINE:-720}
deadline=$((SECONDS + limit))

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

# begin STEP: what the run does from now on, for the messages below.
step=""
begin() {
    step=$1
    echo "$SECONDS s: $step" >>steps.txt
}
fail() {
    echo "e2e: $step: $*" >&2
    exit 1
}

# What a client that still runs is doing when a step stalls: its threads'
# states, the display's top windows and, where gdb is installed, every
# thread's stack (in stacks.txt beside the screenshots).
stuck() {
    [ -n "$client" ] && kill -0 "$client" 2>/dev/null || return 0
    echo "threads: $(ps -L -o tid=,stat=,wchan:28=,pcpu=,comm= -p "$client" 2>/dev/null | tr -s ' ' | paste -sd ';' -)"
    echo "windows: $(xwininfo -root -children 2>/dev/null | grep -o '"[^"]*"' | paste -sd ' ' -)"
    if command -v gdb >/dev/null; then
        timeout 60 gdb -p "$client" -batch -ex "thread apply all bt" >stacks.txt 2>&1
        echo "stacks in $PWD/stacks.txt"
    fi
}
stalled() {
    local log="" state
    [ -s server.log ] && log="; server.log ends: $(tail -n 3 server.log)"
    state=$(stuck)
    fail "did not finish within the run's deadline of $limit s$log${state:+; $state}"
}

# every PAUSE SECONDS COMMAND...: runs COMMAND every PAUSE seconds until it
# succeeds; 1 when SECONDS seconds pass first (for steps that try again).
# Past the run's deadline the run fails.
every() {
    local pause=$1 end=$((SECONDS + $2))
    shift 2
    while ! "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || stalled
        [ "$SECONDS" -lt "$end" ] || return 1
        sleep "$pause"
    done
}
# within SECONDS COMMAND...: every tenth of a second.
within() {
    every 0.1 "$@"
}
# until_done COMMAND...: every tenth of a second, until the deadline.
until_done() {
    every 0.1 "$limit" "$@"
}
# Each reading of the display copies it and holds up the game's drawing
# meanwhile: read back to back on a busy machine, the game starves, and with
# it its connection. until_shown COMMAND...: as until_done, twice a second.
until_shown() {
    every 0.5 "$limit" "$@"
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
begin "start the display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>display.txt >xvfb.log 2>&1 &
display=$!
display_ready() {
    kill -0 "$display" 2>/dev/null || fail "Xvfb ended: $(cat xvfb.log)"
    grep -qs '^[0-9]' display.txt
}
until_done display_ready
export DISPLAY=":$(head -n1 display.txt)"

# The server takes a free port and says which; the client is told it.
begin "start the server"
"$rundir/devserver" --port 0 --accounts accounts.txt >server.log 2>&1 &
server=$!
server_ready() {
    kill -0 "$server" 2>/dev/null || fail "server did not start: $(cat server.log)"
    grep -qs 'listening on' server.log
}
until_done server_ready
port=$(sed -n 's/.*listening on [0-9.]*:\([0-9]*\),.*/\1/p' server.log | head -n1)
[ -n "$port" ] || fail "no port in: $(cat server.log)"
printf 'server port = %d\r\n' "$port" >settings.cfg

# The game window needs the X video driver here, not the tests' offscreen
# one; named, so that a display it cannot reach ends the game at once
# instead of letting it fall back to drawing without a window.
begin "show the launcher"
SDL_VIDEODRIVER=x11 "$rundir/kestrelon" >client.out 2>&1 &
client=$!

launcher=""
launcher_shown() {
    kill -0 "$client" 2>/dev/null || fail "client ended before the launcher showed: $(cat client.out)"
    launcher=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n1)
    [ -n "$launcher" ]
}
until_done launcher_shown
alive() {
    kill -0 "$client" 2>/dev/null || fail "client ended: $(cat client.out) $(cat client.log 2>/dev/null)"
}

# On the Video tab neither the Connect button nor Enter in the mode list
# connects: Enter opens the list (Escape closes it again). Where the
# Connect tab has the user name field (white), the Video tab is grey. The
# list is a window of its own over the page; its last entry is text where
# the page has none.
video_page_shown() {
    alive
    [ "$(launcher_pixels "$launcher" 560 89 1 1)" = "192 192 192" ]
}
mode_list_open() {
    kill -0 "$client" 2>/dev/null || fail "Escape in the open list closed the launcher"
    [ "$(launcher_pixels "$launcher" 488 98 80 12 | awk '$1 < 100 {n++} END {print n + 0}')" -ge 20 ]
}
mode_list_closed() {
    ! mode_list_open
}
# No window manager: give the launcher the keyboard by hand.
begin "open the mode list on the Video tab"
xdotool windowfocus "$launcher" 2>/dev/null
xdotool mousemove --window "$launcher" 450 60
xdotool mousemove --window "$launcher" 455 20 click 1
until_shown video_page_shown
xdotool mousemove --window "$launcher" 450 67 click 1
until_shown mode_list_open
begin "Escape and Enter in the mode list"
xdotool key Escape
until_shown mode_list_closed
xdotool key Return
until_shown mode_list_open
shot videolist.png
xdotool key Escape
until_shown mode_list_closed
begin "Connect on the Video tab"
xdotool mousemove --window "$launcher" 380 232 click 1
# The launcher takes the click before it shows the Connect tab.
begin "type the demo account"
type_demo_account "$launcher" || fail "the Connect tab did not show"
grep -q connected server.log && fail "connected from the Video tab: $(cat server.log)"
alive
shot launcher.png
xdotool key Return

# The launcher closes and the game window (same title, another window) opens.
begin "open the game window"
game=""
game_shown() {
    alive
    for w in $(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null); do
        [ "$w" != "$launcher" ] && game=$w
    done
    [ -n "$game" ]
}
until_done game_shown

grep -q 'login "demo": 1' server.log || fail "server saw no completed login: $(cat server.log)"
grep -q 'Logged in as "demo"' client.log || fail "client.log has no login: $(cat client.log)"
grep -q 'login remember = 0' settings.cfg || fail "settings.cfg not saved by the launcher: $(cat settings.cfg)"

# logged PATTERN COUNT: server.log holds COUNT lines matching PATTERN, and
# the client lives.
logged() {
    alive
    [ "$(grep -c -- "$1" server.log)" -ge "$2" ]
}
# wait_for PATTERN COUNT [SECONDS]: until logged, for at most SECONDS
# seconds (without: until the deadline).
wait_for() {
    within "${3:-$limit}" logged "$1" "$2"
}

# The game window's place: the screen is read in the game's own units, x
# from 0 to 1 across the window and y from 0 to 0.75 down it.
read -r gx gy gw < <(xdotool getwindowgeometry --shell "$game" |
    awk -F= '/^X=/{x=$2} /^Y=/{y=$2} /^WIDTH=/{w=$2} END{print x, y, w}')
# light X Y W H: how many pixels of that rectangle are light (every channel
# at least 150), as text is; the star field behind it has a few at most.
# text_at X Y W H LEAST MOST: text is drawn there, LEAST to MOST light
# pixels (a sun or a lit hull behind the place would fill it).
text_at() {
    local n
    n=$(light "$1" "$2" "$3" "$4")
    [ "$n" -ge "$5" ] && [ "$n" -le "$6" ]
}
light() {
    local x y w h
    read -r x y w h < <(awk -v gx="$gx" -v gy="$gy" -v gw="$gw" -v x="$1" -v y="$2" -v w="$3" -v h="$4" \
        'BEGIN{printf "%d %d %d %d", gx + x * gw, gy + y * gw, w * gw, h * gw}')
    timeout 60 import -window root -crop "${w}x$h+$x+$y" -depth 8 txt:- 2>/dev/null |
        sed -n 's/^[^(]*(\([0-9]*\),\([0-9]*\),\([0-9]*\)[,)].*/\1 \2 \3/p' |
        awk '$1 >= 150 && $2 >= 150 && $3 >= 150 {n++} END {print n + 0}'
}

# The console's input line starts with the prompt ">" (at 0.00625, 0.09)
# while it is open; closed, nothing is drawn there. Keys the game reads in
# the frame that opens it are not typed into it, so the line is typed once
# the prompt shows.
console_open() {
    alive
    text_at 0.004 0.09 0.0125 0.0175 8 40
}
# answered PATTERN BEFORE CHATS: server.log holds more lines matching
# PATTERN than BEFORE, or more chat lines of the player's than CHATS (a line
# that lost its first keys after all reaches the server as a chat line of
# what was left, "ock" for "/dock").
answered() {
    logged "$1" $(($2 + 1)) || logged 'chat: demo: ' $(($3 + 1))
}
# console_until LINE PATTERN [KEYS]: presses KEYS (if any), opens the
# console and enters LINE until server.log holds one line more matching
# PATTERN than before; an attempt that is answered otherwise, or not at
# all within a minute, is made again.
console_until() {
    local before chats
    before=$(grep -c -- "$2" server.log)
    while :; do
        chats=$(grep -c -- 'chat: demo: ' server.log)
        [ -n "${3:-}" ] && xdotool key "$3"
        xdotool key grave
        if every 0.5 60 console_open; then
            xdotool type --delay 30 "$1"
            xdotool key Return
            within 60 answered "$2" "$before" "$chats"
        fi
        [ "$(grep -c -- "$2" server.log)" -gt "$before" ] && return 0
    done
}

# Docked, the star base shows its menu (its first entry at 0.076, 0.108)
# and the status line; while it waits for the server it shows a message
# instead and drops every key.
menu_shown() {
    alive
    text_at 0.076 0.108 0.16 0.0175 40 800
}
# The fuel screen's bar, read off the display. bar_pixel LEVEL prints the
# colour (r,g,b) of the bar at LEVEL (0 the bottom, 1 the top), left of its
# middle (where the pointer is put on it, below, it draws over the right
# half): green up to the tank's level, blue for the amount chosen, red
# above.
bar_pixel() {
    local x y
    x=$(awk -v x="$gx" -v w="$gw" 'BEGIN{printf "%d", x + 0.515 * w}')
    y=$(awk -v y="$gy" -v w="$gw" -v l="$1" 'BEGIN{printf "%d", y + (0.5 - 0.25 * l) * w}')
    timeout 60 import -window root -crop "1x1+$x+$y" -depth 8 txt:- 2>/dev/null |
        sed -n '2s/^[^(]*(\([^)]*\)).*/\1/p' | tr -d ' '
}
bar_is() {
    alive
    [ "$(bar_pixel "$1")" = "$2" ]
}
green=0,255,0
blue=0,0,255
red=255,0,0
# The star base's main menu: its entries without the fuel screen's bar.
main_menu_shown() {
    menu_shown && ! bar_is 0.02 "$green"
}
fuel_screen_shown() {
    menu_shown && bar_is 0.02 "$green"
}

# dock_at_station: target the station ahead (G), then "/dock" in the
# console, whose Enter closes it again; the server then sends the star
# base's data, and the star base shows its main menu.
dock_at_station() {
    local before
    before=$(grep -c -- 'download:' server.log)
    console_until /dock 'session [0-9]*: docked' g
    wait_for 'download:' $((before + 1))
    until_shown main_menu_shown
}

# Space: the loading handshake ends there and the player's ship reports its
# movement.
begin "reach space"
xdotool windowfocus "$game" 2>/dev/null
wait_for 'in space' 1
wait_for 'first movement report' 1
shot space.png

# Chat: the line goes to the server, which says it to every client.
begin "say a chat line"
console_until "hello from e2e" 'chat: demo: hello from e2e'
shot chat.png

# Fire: target the ship nearest the nose and hold the fire key until the
# server decides that a shot hit it; then let go and clear the target, so
# that a ship that fights back stops.
begin "hit a ship"
xdotool key t
xdotool keydown space
wait_for ' hit: hull' 1
shot combat.png
xdotool keyup space
xdotool key y

# Dock at the station ahead; the star base downloads its market.
begin "dock"
dock_at_station
grep -q 'docked' server.log || fail "download without docking: $(cat server.log)"
shot docked.png

bought=""
if [ "$mode" = trade ]; then
    # "Buy/Sell Fuel", a click on the bar at a twentieth of the tank more
    # than the ship holds (the bar takes the height clicked as the amount),
    # "Confirm Exchange", then "Back" once the answer is in. The pointer
    # starts each stay at a star base at (0.5, 0.375) and moves 0.002 per
    # mouse count.
    begin "open the fuel screen"
    xdotool key Down Return
    until_shown fuel_screen_shown
    fuel=$(grep 'download:' server.log | tail -n1 | sed 's/.*, fuel //')
    level=$(awk -v f="$fuel" 'BEGIN{printf "%.4f", f / 200000}')
    begin "choose a twentieth of the tank"
    read -r dx dy < <(awk -v l="$level" 'function counts(d) { return d < 0 ? int(d / 0.002 - 0.5) : int(d / 0.002 + 0.5) }
        BEGIN { printf "%d %d", counts(0.552 - 0.5), counts(0.5 - 0.25 * (l + 0.05) - 0.375) }')
    xdotool mousemove_relative -- "$dx" "$dy"
    xdotool click 1
    chosen=$(awk -v l="$level" 'BEGIN{printf "%.4f", l + 0.02}')
    until_shown bar_is "$chosen" "$blue"
    above=$(awk -v l="$level" 'BEGIN{printf "%.4f", l + 0.1}')
    bar_is "$above" "$red" || fail "the click chose more than a twentieth: $(bar_pixel "$above") at $above"
    begin "buy the fuel"
    before=$(grep -c 'fuel \(bought\|sold\): ' server.log)
    xdotool key Down Return
    wait_for 'fuel \(bought\|sold\): ' $((before + 1))
    line=$(grep 'fuel \(bought\|sold\): ' server.log | tail -n1)
    echo "$line" | grep -q 'fuel bought: .*: done' || fail "no fuel bought: $line; $(cat server.log)"
    echo "$line" | grep -q 'fuel bought: 0.00,' && fail "the fuel screen bought nothing: $line"
    bought=$(echo "$line" | sed 's/.*, fuel \([0-9.]*\),.*/\1/')
    # The answer taken, the bar shows the new level in green.
    until_shown bar_is "$chosen" "$green"
    shot fuel.png
    # "Back": the main menu, without the bar.
    begin "leave the fuel screen"
    xdotool key Down Return
    until_shown main_menu_shown
fi

# Launch Ship is the last of the eight main-menu entries.
begin "launch"
xdotool key Down Down Down Down Down Down Down Return
wait_for 'in space' 2
shot launched.png

if [ "$mode" = trade ]; then
    # Docked again, the star base shows the fuel bought (less any burnt in
    # space, which the client reports): more than the 100000 a new player's
    # ship has.
    begin "dock again"
    dock_at_station
    kept=$(grep 'download:' server.log | tail -n1 | sed 's/.*, fuel //')
    awk -v k="$kept" -v b="$bought" 'BEGIN { exit !(k > 100000 && k <= b + 0.01) }' ||
        fail "fuel after docking again $kept, bought $bought: $(cat server.log)"
fi

# Escape quits the game; one pressed while space still loads is dropped,
# so press it again now and then.
begin "quit with Escape"
client_gone() {
    ! kill -0 "$client" 2>/dev/null
}
until xdotool key Escape && within 5 client_gone; do
    :
done
wait "$client"
code=$?
client=""
[ "$code" -eq 0 ] || fail "client ended with $code: $(cat client.out) $(cat client.log)"
exit 0
