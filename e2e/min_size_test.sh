#!/bin/bash
# Dragging the frame's corner cannot make the clock smaller than 10 x 10, and
# the clock goes on running and painting at its smallest and when it grows.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

new_clock_profile Title=1 X=200 Y=200 Width=160 Height=160
start_mapped_clock
wait_until 10 "the clock's title bar" titled "$CLOCK_WIN"
stable_geometry "$CLOCK_WIN"
ok "clock at $(outer_str), client ${WW}x${WH}"

# Where the frame's bottom-right corner can be taken: on its border, or
# where the frame has none there (mutter's, kwin's), in the invisible
# margin just outside that those window managers resize by.
corner() {
    CX=$((OX + OW - 2)) CY=$((OY + OH - 2))
    [ "$FB" -ge 3 ] || { CX=$((OX + OW + 2)) CY=$((OY + OH + 2)); }
}

check "the bottom-right corner dragged far up and left stops at 10 x 10"
corner
drag "$CX" "$CY" -300 -300
stable_geometry "$CLOCK_WIN"
log "now $(outer_str), client ${WW}x${WH}"
[ "$OW" -ge 10 ] && [ "$OH" -ge 10 ] && ok "outer ${OW}x${OH}" ||
    soft_fail "the window shrank to ${OW}x${OH}, below 10 x 10"
[ "$WW" -ge 1 ] && [ "$WH" -ge 1 ] || soft_fail "the client area is gone (${WW}x${WH})"
# A window manager may keep room for its title bar (kwin's 41 pixels).
[ "$OW" -le 40 ] && [ "$OH" -le $((FT > 35 ? FT + 45 : 60)) ] || soft_fail "the drag did not shrink the window (${OW}x${OH})"
alive "$CLOCK_PID" || fail "the clock ended at its smallest size"

check "grown again, it paints its face"
corner
drag "$CX" "$CY" 200 200
stable_geometry "$CLOCK_WIN"
log "now $(outer_str), client ${WW}x${WH}"
[ "$WW" -ge 150 ] && [ "$WH" -ge 150 ] || soft_fail "the window did not grow back (client ${WW}x${WH})"
expect_screen_shows "$CLOCK_WIN" "once it has grown" 5
settled_shot grown "$CLOCK_WIN" 20 c0c0c0
ok "background and dial painted over the new size"
[ "$(count_colour grown "$WX" "$WY" "$WW" "$WH" ffff00)" -gt 0 ] || soft_fail "no hour marks on the grown face"

e2e_finish
