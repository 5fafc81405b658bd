#!/bin/bash
# A maximized clock whose title bar is toggled by a double-click stays
# maximized for the window manager too, however often it is toggled;
# Restore in the window menu then restores it for both, and the placement
# saved is the one on the screen.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

maximized() { has_state "$1" _NET_WM_STATE_MAXIMIZED_VERT && has_state "$1" _NET_WM_STATE_MAXIMIZED_HORZ; }
fills_screen() { geometry "$1" && [ "$OX" -eq 0 ] && [ "$OY" -eq 0 ] && [ "$OW" -eq "$E2E_SCREEN_W" ] && [ "$OH" -eq "$E2E_SCREEN_H" ]; }
double_click_face() {
    geometry "$CLOCK_WIN"
    click_on "$CLOCK_WIN" $((WX + WW / 2)) $((WY + WH / 2)) 1 2
}

# Table: Title at the start, how many double-clicks while maximized.
while IFS='|' read -r title toggles; do
    [ -n "$title" ] || continue
    check "Title=$title, maximized, $toggles double-click(s): still maximized for the window manager"
    new_clock_profile "Title=$title" X=200 Y=150 Width=160 Height=140
    start_mapped_clock
    wait_outer 10 "$CLOCK_WIN" 200 150 160 140
    stable_geometry "$CLOCK_WIN"
    # Past the first seconds, in which the clock keeps its rectangle while
    # the window manager frames it.
    sleep 3
    # As the window manager's maximize button asks it.
    perl "$E2E_DIR/xsend.pl" "$CLOCK_WIN" _NET_WM_STATE 1 _NET_WM_STATE_MAXIMIZED_VERT _NET_WM_STATE_MAXIMIZED_HORZ 2
    wait_until 10 "the clock to be maximized" maximized "$CLOCK_WIN"
    wait_until 10 "the maximized clock to fill the screen" fills_screen "$CLOCK_WIN"
    for ((i = 1; i <= toggles; i++)); do
        double_click_face
        wait_ini 10 "$INI" Clock Title $(((title + i) % 2))
    done
    stable_geometry "$CLOCK_WIN"
    if maximized "$CLOCK_WIN"; then ok "maximized: $(net_wm_state "$CLOCK_WIN" | tr '\n' ' ')"; else
        soft_fail "after $toggles toggle(s) the window manager has _NET_WM_STATE $(net_wm_state "$CLOCK_WIN" | tr '\n' ' ')"
    fi
    fills_screen "$CLOCK_WIN" && ok "fills the screen" || soft_fail "the maximized clock is at $(outer_str)"
    want=$(( (title + toggles) % 2 ))
    expect_ini "$INI" Clock Title "$want"

    check "Title=$title, $toggles toggle(s): Restore in the window menu restores it, and the clock saves what is shown"
    open_clock_menu
    xdotool key r
    # Back to the rectangle it had, give or take the frame that came or went
    # while it was maximized.
    if poll_until 10 eval '! maximized '"$CLOCK_WIN"' && outer_is '"$CLOCK_WIN"' 200 150 160 140 30'; then
        ok "restored to $(outer_str)"
    else
        geometry "$CLOCK_WIN"
        soft_fail "after Restore: $(outer_str), _NET_WM_STATE $(net_wm_state "$CLOCK_WIN" | tr '\n' ' ')"
    fi
    stable_geometry "$CLOCK_WIN"
    sleep 2.5 # past the time the clock keeps its rectangle after a restore
    geometry "$CLOCK_WIN"
    shown_x=$OX shown_w=$OW
    close_window "$CLOCK_WIN"
    wait_exit "$CLOCK_PID" 15
    expect_ini "$INI" Clock X "$shown_x"
    expect_ini "$INI" Clock Width "$shown_w"
done <<'TABLE'
0|1
1|1
0|2
TABLE

e2e_finish
