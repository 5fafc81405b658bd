#!/bin/bash
# A right click on the face opens the window menu; its last entry opens the
# configuration dialog and the entry before it the about box.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

new_clock_profile X=200 Y=150 Width=120 Height=120
start_mapped_clock
wait_outer 10 "$CLOCK_WIN" 200 150 120 120

open_menu() {
    open_clock_menu
    geometry "$POPUP"
    ok "popup $POPUP at ($WX,$WY) ${WW}x${WH}"
    PX=$WX PY=$WY PW=$WW PH=$WH
}

# dialog_opens TITLE: waits for the dialog and sets DIALOG.
dialog_opens() {
    find_mapped_window "$CLOCK_PID" "$1" 10
    DIALOG=$FOUND_WIN
    ok "'$1' is open ($DIALOG)"
}

check "right click opens a menu whose last entry is Config ..."
open_menu
screenshot menu
# A menu of standard entries plus ours is far taller than one row.
[ "$PH" -ge 100 ] || soft_fail "the menu is only $PH pixels high; it should hold the standard entries and ours"
# The last row sits just above the menu's bottom margin.
click_on "$POPUP" $((PX + PW / 2)) $((PY + PH - 8))
dialog_opens "Tickwell Config"
wait_until 5 "the menu to close" no_clock_popup
# Closed through the window manager: the dialogs' own keys are the other
# tests' business.
net_close "$DIALOG"
wait_until 10 "the configuration dialog to close" eval '! mapped '"$DIALOG"
ok "Config closed"

check "the entry before the last (skipping nothing but a separator) is About ..."
open_menu
# From no selection, Up selects the last entry; once more, the one before.
xdotool key Up Up Return
dialog_opens "About Tickwell"
net_close "$DIALOG"
wait_until 10 "the about box to close" eval '! mapped '"$DIALOG"
ok "About closed"

check "the clock is still running and unmoved"
alive "$CLOCK_PID" || fail "the clock ended"
outer_is "$CLOCK_WIN" 200 150 120 120 || soft_fail "the clock moved to $(outer_str)"

e2e_finish
