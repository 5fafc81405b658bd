#!/bin/bash
# The window menu from the keyboard alone: Shift+F10 and the Menu key open
# it at the window, wherever the pointer is, under a window manager that
# keeps Alt+Space for its own menu; Home and End reach its first and last
# entries, so Config and About are a few keys away.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

new_clock_profile X=300 Y=200 Width=120 Height=120
start_mapped_clock
wait_outer 10 "$CLOCK_WIN" 300 200 120 120

# open_by_key KEY: the pointer far from the clock, the clock focused.
open_by_key() {
    pointer_to 950 720
    focus_window "$CLOCK_WIN"
    xdotool key "$1"
    POPUP=""
    wait_until 10 "a popup menu after $1" clock_popup
    wait_until 10 "the keyboard in the clock with its menu open" keys_reach_clock
    geometry "$POPUP"
    PX=$WX PY=$WY
}

for key in shift+F10 Menu; do
    check "$key opens the window menu at the window, not at the pointer"
    open_by_key "$key"
    geometry "$CLOCK_WIN"
    if near "$PX" "$WX" 2 && near "$PY" "$WY" 2; then
        ok "menu at ($PX,$PY), the clock at ($WX,$WY)"
    else
        soft_fail "after $key the menu is at ($PX,$PY); the clock is at ($WX,$WY), the pointer at (950,720)"
    fi
    xdotool key Escape
    wait_until 5 "the menu to close" no_clock_popup
done

check "Shift+F10, End, Enter opens Config ..."
open_by_key shift+F10
xdotool key End Return
find_mapped_window "$CLOCK_PID" "Tickwell Config" 10
ok "Tickwell Config is open"
net_close "$FOUND_WIN"
wait_until 10 "the configuration dialog to close" eval '! mapped '"$FOUND_WIN"

check "the Menu key, End, Home: Home goes back to the first entry"
# From the first entry Up wraps to the last (Config ...), and once more is
# About ...; from the last entry it would be About ... and then Switch To.
open_by_key Menu
xdotool key End Home Up Up Return
find_mapped_window "$CLOCK_PID" "About Tickwell" 10
ok "About Tickwell is open"
net_close "$FOUND_WIN"
wait_until 10 "the about box to close" eval '! mapped '"$FOUND_WIN"

check "End from the first entry: Up goes to the one before the last"
open_by_key shift+F10
xdotool key End Up Return
find_mapped_window "$CLOCK_PID" "About Tickwell" 10
ok "About Tickwell is open"
net_close "$FOUND_WIN"
wait_until 10 "the about box to close" eval '! mapped '"$FOUND_WIN"

alive "$CLOCK_PID" || fail "the clock ended"
e2e_finish
