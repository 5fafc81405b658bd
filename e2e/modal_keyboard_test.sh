#!/bin/bash
# The about box and the configuration dialog are modal for the keyboard
# too: a click on the clock behind them brings the box forward and leaves
# the keyboard in it, so Esc closes the box and Alt+F4 never closes the
# clock.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

new_profile
write_ini "$INI" <<'EOF2'
[Clock]
Top=0
Version=544
X=20
Y=20
Width=600
Height=500
EOF2
start_mapped_clock
wait_outer 10 "$CLOCK_WIN" 20 20 600 500
stable_geometry "$CLOCK_WIN"

# open_box TITLE UPS: the window menu, then Up UPS times and Enter (1 for
# Config, the last entry; 2 for About); sets BOX.
open_box() {
    open_clock_menu 320 270
    local keys="" i
    for ((i = 0; i < $2; i++)); do keys="$keys Up"; done
    # shellcheck disable=SC2086
    xdotool key $keys Return
    find_mapped_window "$CLOCK_PID" "$1" 10
    BOX=$FOUND_WIN
    # The clock must not cover the box for the click below to reach it.
    stable_geometry "$BOX"
    BX=$OX BY=$OY BW=$OW BH=$OH
}
active_is() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
# A point of the clock's face outside the box, away from the screen's
# corners (a window manager may keep them for itself).
clock_point() {
    local x y
    for x in 60 320 580; do
        for y in 60 270 480; do
            if [ $x -lt "$BX" ] || [ $x -ge $((BX + BW)) ] || [ $y -lt "$BY" ] || [ $y -ge $((BY + BH)) ]; then
                CPX=$x CPY=$y
                return 0
            fi
        done
    done
    fail "the box $(outer_str) covers the whole clock"
}

# Table: the box's title, how many Ups from the menu's end.
while IFS='|' read -r title ups; do
    [ -n "$title" ] || continue
    check "$title: a click on the clock leaves the keyboard in the box, and Esc closes the box"
    open_box "$title" "$ups"
    clock_point
    click_on "$CLOCK_WIN" "$CPX" "$CPY"
    if poll_until 5 active_is "$BOX"; then ok "the box is the active window again"; else
        soft_fail "after a click on the clock the active window is $(xdotool getactivewindow), not the box $BOX"
    fi
    xdotool key Escape
    if poll_until 5 eval '! mapped '"$BOX"; then ok "Esc closed the box"; else
        soft_fail "Esc did not close '$title' after a click on the clock"
        net_close "$BOX"
        wait_until 10 "the box to close" eval '! mapped '"$BOX"
    fi

    check "$title: Alt+F4 right after a click on the clock does not close the clock"
    open_box "$title" "$ups"
    clock_point
    click_on "$CLOCK_WIN" "$CPX" "$CPY"
    xdotool key --clearmodifiers alt+F4
    # Alt+F4 closes the active window: the box, once it has been handled.
    if poll_until 10 eval '! mapped '"$BOX"; then
        ok "Alt+F4 closed the box"
    else
        log "the box is still open after Alt+F4"
        net_close "$BOX"
        wait_until 10 "the box to close" eval '! mapped '"$BOX"
    fi
    alive "$CLOCK_PID" && mapped "$CLOCK_WIN" && ok "the clock is still there" ||
        fail "Alt+F4 closed the clock while '$title' was open"
done <<'TABLE'
About Tickwell|2
Tickwell Config|1
TABLE

check "with the box gone, the clock takes the keyboard again"
click_on "$CLOCK_WIN" 60 60
poll_until 5 active_is "$CLOCK_WIN" && ok "the clock is active" || soft_fail "the clock did not become active"
e2e_finish
