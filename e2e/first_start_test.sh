#!/bin/bash
# First start with no TIKWEL.INI: the about box comes before the clock; once
# it is closed the clock sits at the top left corner, 100 x 100, without a
# title bar, above other windows, and the profile holds Top, Version, Title.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

new_profile
[ -e "$INI" ] && fail "a fresh profile already has $INI"
start_clock

# Watches, until the about box is mapped, that the clock window never is.
clock_shown_early=""
about_or_clock() {
    local w
    for w in $(windows_named "$CLOCK_PID" Tikwel); do
        mapped "$w" && clock_shown_early=$w
    done
    _find_mapped "$CLOCK_PID" "About Tickwell"
}
check "the about box appears first, and the clock is not shown before it"
wait_until 30 "a mapped window 'About Tickwell'" about_or_clock
ABOUT=$FOUND_WIN
ok "about box $ABOUT is mapped"
[ -n "$clock_shown_early" ] && soft_fail "the clock window $clock_shown_early was mapped before the about box"

check "the about box is centred by its client size: frame corner at ((screen - client) / 2)"
stable_geometry "$ABOUT"
ax=$(((E2E_SCREEN_W - WW) / 2)) ay=$(((E2E_SCREEN_H - WH) / 2))
if near "$OX" "$ax" 1 && near "$OY" "$ay" 1; then
    ok "about box window at ($OX,$OY), client ${WW}x${WH}"
else
    soft_fail "about box window at ($OX,$OY), client ${WW}x${WH}: expected its corner at ($ax,$ay)"
fi

check "no clock on the screen while the about box is open"
for w in $(windows_named "$CLOCK_PID" Tikwel); do
    mapped "$w" && soft_fail "the clock window $w is mapped while the about box is open"
done
check "nothing is written to TIKWEL.INI before the about box closes"
for key in Top Version; do
    ini_has "$INI" Clock "$key" && soft_fail "$key is in TIKWEL.INI before the about box was closed"
done

check "Enter closes the about box"
xdotool windowactivate --sync "$ABOUT" >/dev/null 2>&1 || xdotool windowfocus --sync "$ABOUT"
xdotool key --clearmodifiers Return
if poll_until 10 eval '! mapped '"$ABOUT"; then
    ok "about box closed"
else
    soft_fail "Enter did not close the about box; closing it through the window manager"
    net_close "$ABOUT"
    wait_until 10 "the about box to close" eval '! mapped '"$ABOUT"
fi

check "then the clock is mapped"
find_mapped_window "$CLOCK_PID" Tikwel 20
CLOCK_WIN=$FOUND_WIN
ok "clock window $CLOCK_WIN"

check "outer rectangle (0,0) 100x100"
if poll_until 5 outer_is "$CLOCK_WIN" 0 0 100 100; then
    ok "outer $(outer_str)"
else
    soft_fail "outer rectangle is $(outer_str), expected (0,0) 100x100"
fi

check "no title bar"
if undecorated "$CLOCK_WIN"; then
    ok "frame extents $FL,$FR,$FT,$FB"
else
    soft_fail "the window has a frame: _NET_FRAME_EXTENTS $FL,$FR,$FT,$FB"
fi

check "stays on top (_NET_WM_STATE_ABOVE)"
if poll_until 5 has_state "$CLOCK_WIN" _NET_WM_STATE_ABOVE; then
    ok "_NET_WM_STATE: $(net_wm_state "$CLOCK_WIN" | tr '\n' ' ')"
else
    soft_fail "_NET_WM_STATE lacks _NET_WM_STATE_ABOVE: $(net_wm_state "$CLOCK_WIN" | tr '\n' ' ')"
fi

# xfwm4 says so when a window asks for a state no window manager standard
# defines (Qt's stay-on-top hint adds _NET_WM_STATE_STAYS_ON_TOP).
check "the window asks for no state the window manager does not know"
if complaint=$(wm_complaints "$CLOCK_WIN"); then
    soft_fail "the window manager logged: $complaint"
else
    ok "no unknown state logged"
fi

check "a window opened later over it stays below it"
xclock -geometry 120x120+0+0 -update 1 >/dev/null 2>&1 &
OTHER_PID=$!
track_pid "$OTHER_PID"
find_mapped_window "$OTHER_PID" xclock 20
OTHER=$FOUND_WIN
xdotool windowraise "$OTHER" 2>/dev/null
if poll_until 5 above "$CLOCK_WIN" "$OTHER"; then
    ok "the clock is stacked above xclock"
else
    soft_fail "xclock is stacked above the clock (stacking, bottom first: $(stacking | tr '\n' ' '))"
fi

check "TIKWEL.INI after the first start"
wait_until 10 "TIKWEL.INI to be written" test -f "$INI"
expect_ini "$INI" Clock Top 1
expect_ini "$INI" Clock Version 544
expect_ini "$INI" Clock Title 0
ini_parses "$INI" || soft_fail "TIKWEL.INI does not parse"

e2e_finish
