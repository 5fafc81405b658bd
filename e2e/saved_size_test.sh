#!/bin/bash
# A start and a close keep the size the clock saved: what it saves is its
# own outer size, never a frame's invisible shadow (weston's), so a clock
# started again and again does not grow.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

for round in 1 2; do
    check "start $round with a title, 200x150 saved: it saves 200x150 again"
    [ "$round" -eq 1 ] && {
        new_clock_profile Title=1 X=100 Y=80 Width=200 Height=150
    }
    start_mapped_clock
    stable_geometry "$CLOCK_WIN"
    pid_signal TERM "$CLOCK_PID"
    wait_exit "$CLOCK_PID" 15
    w=$(ini_get "$INI" Clock Width) h=$(ini_get "$INI" Clock Height)
    if [ "$w" = 200 ] && [ "$h" = 150 ]; then ok "saved Width=$w Height=$h"; else
        soft_fail "saved Width=$w Height=$h, not 200x150"
    fi
done

# The window manager stopped, the clock's window is on the server but not
# on the screen: unmapped, at the size the toolkit created it at (the
# request to place it is held by the window manager), or inside a frame
# built around it where it stood (mutter frames a window before it maps
# it). A clock ended then keeps the place it was started at.
_clock_created() {
    local w
    for w in $(xdotool search --pid "$CLOCK_PID" 2>/dev/null); do
        [ "$(xprop -id "$w" WM_NAME 2>/dev/null | sed -n 's/^WM_NAME([A-Z_0-9]*) = //p')" = '"Tikwel"' ] &&
            return 0
    done
    return 1
}
for title in 1 0; do
    check "Title=$title, the window manager stopped: a clock ended before it is shown saves (100,80) 200x150"
    new_clock_profile Title=$title X=100 Y=80 Width=200 Height=150
    kill -STOP "$E2E_WM_PID"
    start_clock
    wait_until 20 "the clock's window on the server" _clock_created
    pid_signal TERM "$CLOCK_PID"
    poll_until 15 _gone "$CLOCK_PID"
    kill -CONT "$E2E_WM_PID"
    wait_exit "$CLOCK_PID" 1
    saved="($(ini_get "$INI" Clock X),$(ini_get "$INI" Clock Y)) $(ini_get "$INI" Clock Width)x$(ini_get "$INI" Clock Height)"
    if [ "$saved" = "(100,80) 200x150" ]; then ok "saved $saved"; else
        soft_fail "saved $saved, not (100,80) 200x150"
    fi
done

e2e_finish
