#!/bin/bash
# Move in the window menu, chosen by its mnemonic or by a click, starts the
# window manager's keyboard move: the arrows move the clock and Enter ends
# it. Size goes on working.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

new_profile
write_ini "$INI" <<'EOF2'
[Clock]
Top=1
Version=544
Title=1
X=200
Y=150
Width=160
Height=140
EOF2
start_clock
clock_window
wait_until 20 "the clock to be mapped" mapped "$CLOCK_WIN"
wait_outer 10 "$CLOCK_WIN" 200 150 160 140
# The first seconds after a start, while the window manager frames the
# clock, are not what this test is about.
stable_geometry "$CLOCK_WIN"
sleep 2

open_menu() {
    geometry "$CLOCK_WIN"
    pointer_to $((WX + WW / 2)) $((WY + WH / 2))
    xdotool click 3
    POPUP=""
    wait_until 10 "the window menu" clock_popup
    geometry "$POPUP"
    PX=$WX PY=$WY PW=$WW PH=$WH
    # A key typed before the menu holds the keyboard goes to the clock.
    sleep 0.5
}

# Table: how Move is chosen, the keys that move, the expected shift.
while IFS='|' read -r how keys dx dy; do
    [ -n "$how" ] || continue
    check "Move chosen by $how, then $keys and Enter: the clock moves by ($dx,$dy) or more that way"
    geometry "$CLOCK_WIN"
    x0=$OX y0=$OY
    open_menu
    if [ "$how" = mnemonic ]; then
        xdotool key m
    else
        # The second row, below Restore.
        click_at $((PX + PW / 2)) $((PY + PH * 3 / 22))
    fi
    poll_until 5 eval '! clock_popup' || soft_fail "the menu did not close"
    sleep 0.5
    # shellcheck disable=SC2086
    xdotool key --delay 60 $keys Return
    sleep 0.5
    stable_geometry "$CLOCK_WIN"
    ddx=$((OX - x0)) ddy=$((OY - y0))
    if [ $((ddx * dx)) -ge $((dx * dx)) ] && [ $((ddy * dy)) -ge $((dy * dy)) ] &&
        { [ "$dx" -ne 0 ] || [ "$ddx" -eq 0 ]; } && { [ "$dy" -ne 0 ] || [ "$ddy" -eq 0 ]; }; then
        ok "moved from ($x0,$y0) to ($OX,$OY)"
    else
        soft_fail "Move by $how: the clock went from ($x0,$y0) to ($OX,$OY), expected a shift of ($dx,$dy) or more that way"
    fi
    [ "$OW" -eq 160 ] && [ "$OH" -eq 140 ] || soft_fail "Move changed the size to ${OW}x${OH}"
done <<'TABLE'
mnemonic|Right Right Right Right Right Down Down Down|5|3
click|Left Left Left Left Left Left|-6|0
TABLE

check "Size, chosen by its mnemonic, still sizes the clock with the pointer"
geometry "$CLOCK_WIN"
w0=$OW h0=$OH
open_menu
xdotool key s
poll_until 5 eval '! clock_popup' || soft_fail "the menu did not close"
sleep 0.5
xdotool mousemove_relative --sync 40 30
sleep 0.3
xdotool click 1
sleep 0.5
stable_geometry "$CLOCK_WIN"
if [ "$OW" -ne "$w0" ] || [ "$OH" -ne "$h0" ]; then ok "size ${w0}x${h0} became ${OW}x${OH}"; else
    soft_fail "Size left the clock at ${OW}x${OH}"
fi

alive "$CLOCK_PID" || fail "the clock ended"
e2e_finish
