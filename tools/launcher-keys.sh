# Sourced by the scripts that drive the real launcher under Xvfb
# (tests/launcher/e2e_login.sh, tools/startup-time.sh).
#
# type_demo_account WINDOW: opens the Connect tab of the launcher window
# WINDOW and types the demo account into it, ready for Return. There is no
# window manager: the window must have the keyboard already.
type_demo_account() {
    xdotool mousemove --window "$1" 345 20 click 1
    sleep 0.3
    # From the row of tabs Tab enters the page: address, then port, then
    # user name.
    xdotool key Tab Tab Tab
    sleep 0.2
    # The user name field has the focus; replace its text, then Tab to the
    # password (Tab selects the whole field) and replace that.
    xdotool key ctrl+a
    xdotool type --delay 20 demo
    xdotool key Tab
    xdotool type --delay 20 demo
    sleep 0.3
}
