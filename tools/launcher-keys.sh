# Sourced by the scripts that drive the real launcher under Xvfb
# (tests/launcher/e2e_login.sh, tools/startup-time.sh).
#
# The launcher takes the display's events in the order they were sent, so
# keys and clicks need no pauses between them; where a later step depends
# on what the launcher shows, it waits until the display shows it.

# launcher_pixels WINDOW X Y W H: the colours "r g b", one a line, of the
# display's W x H pixels from (X, Y) inside the launcher window WINDOW (a
# menu it opens is a window of its own, so the whole display is read).
launcher_pixels() {
    local wx wy
    read -r wx wy < <(xdotool getwindowgeometry --shell "$1" 2>/dev/null |
        awk -F= '/^X=/{x=$2} /^Y=/{y=$2} END{print x, y}')
    [ -n "$wy" ] || return 1
    timeout 60 import -window root -crop "$4x$5+$((wx + $2))+$((wy + $3))" -depth 8 txt:- 2>/dev/null |
        sed -n 's/^[^(]*(\([0-9]*\),\([0-9]*\),\([0-9]*\)[,)].*/\1 \2 \3/p'
}

# connect_page_shown WINDOW: the Connect tab's page is on screen (the blank
# end of the user name field is white; the other pages are grey there).
connect_page_shown() {
    [ "$(launcher_pixels "$1" 560 89 1 1)" = "255 255 255" ]
}

# type_demo_account WINDOW: opens the Connect tab of the launcher window
# WINDOW and types the demo account into it, ready for Return. There is no
# window manager: the window must have the keyboard already. Fails when the
# page does not show within a minute.
type_demo_account() {
    xdotool mousemove --window "$1" 345 20 click 1
    local end=$((SECONDS + 60))
    until connect_page_shown "$1"; do
        [ "$SECONDS" -lt "$end" ] || return 1
        sleep 0.1
    done
    # From the row of tabs Tab enters the page: address, then port, then
    # user name. The user name field has the focus; replace its text, then
    # Tab to the password (Tab selects the whole field) and replace that.
    xdotool key Tab Tab Tab ctrl+a
    xdotool type --delay 20 demo
    xdotool key Tab
    xdotool type --delay 20 demo
}
