#!/bin/bash
# The configuration dialog as a user drives it, mouse and keyboard together,
# on a screen of two monitors side by side: it opens where its template puts
# it from the clock's client area, kept whole on the clock's monitor; Tab,
# Shift+Tab, the arrows and Enter go on from the control a click reached; the
# colour chooser writes no file; a minimize the window manager offers
# anyway leaves neither the dialog nor the clock out of reach.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
set_monitors 512x768+0+0 512x768+512+0

# The template: its size and its place (2,15), and the points we click, in
# dialog units.
DLG_W=307 DLG_H=184 DLG_X=2 DLG_Y=15
ANALOG="12 27" STAY_ON_TOP="65 26" SHOW_SECONDS="65 41" FIRST_COLOUR="30 92" CUSTOM="161 130"

new_clock_profile Type=1 X=30 Y=100 Width=150 Height=150

start_mapped_clock
wait_outer 10 "$CLOCK_WIN" 30 100 150 150

dialog_shown() { mapped "$DLG" && ! iconic "$DLG"; }

close_dialog() {
    xdotool key Escape
    wait_until 10 "the dialog to close" dialog_closed
}

# expect_dialog_place CLIENT_X CLIENT_Y MONITOR_LEFT MONITOR_RIGHT: the
# dialog's outer rectangle at the template's place from that client origin,
# moved only as far as it takes to stay on the monitor.
expect_dialog_place() {
    local cx=$1 cy=$2 left=$3 right=$4
    local want_x=$((cx + DLG_X * DW / DLG_W)) want_y=$((cy + DLG_Y * DH / DLG_H))
    [ $((want_x + OW)) -gt "$right" ] && want_x=$((right - OW))
    [ "$want_x" -lt "$left" ] && want_x=$left
    if near "$OX" "$want_x" 2 && near "$OY" "$want_y" 2; then
        ok "dialog at $(outer_str), the template's place from the client area at ($cx,$cy)"
    else
        soft_fail "dialog at $(outer_str); the template puts it at ($want_x,$want_y)"
    fi
    [ "$OX" -ge "$left" ] && [ $((OX + OW)) -le "$right" ] && [ "$OY" -ge 0 ] &&
        [ $((OY + OH)) -le "$E2E_SCREEN_H" ] && ok "whole on the monitor $left..$right" ||
        soft_fail "dialog at $(outer_str) is not whole on the monitor $left..$right"
}

check "the dialog opens at the template's place from the clock's client area"
geometry "$CLOCK_WIN"
CX=$WX CY=$WY
open_config
expect_dialog_place "$CX" "$CY" 0 512
close_dialog

check "near the monitor's right edge it stays on the clock's monitor"
xdotool windowmove --sync "$CLOCK_WIN" 300 100
wait_outer 10 "$CLOCK_WIN" 300 100 150 150
geometry "$CLOCK_WIN"
CX=$WX CY=$WY
open_config
expect_dialog_place "$CX" "$CY" 0 512

check "a click on a check box, then Tab and Space: the next box toggles"
press_du "$STAY_ON_TOP"
xdotool key Tab space Return
answer_build_tree_box
poll_until 10 dialog_closed || { soft_fail "Space or Enter closed nothing"; close_dialog; }
poll_until 10 ini_is "$INI" Clock Top 0 && ok "the click unticked Stay on top, and Ok stored it" ||
    soft_fail "Top=$(ini_get "$INI" Clock Top): the click and Enter did not store Stay on top"
has_entry() { ini_get "$WININI" windows load | tr ' ' '\n' | grep -qxF "$TW_BIN"; }
poll_until 10 has_entry && ok "Tab went on to Auto Load, which Space ticked" ||
    soft_fail "Auto Load was not ticked: load='$(ini_get "$WININI" windows load)'"

check "a click on a check box, then Shift+Tab and Space: the box before it toggles"
open_config
press_du "$SHOW_SECONDS"
xdotool key shift+Tab space Return
poll_until 10 dialog_closed || { soft_fail "Space or Enter closed nothing"; close_dialog; }
poll_until 10 ini_is "$INI" Clock ShowSeconds 0 && ok "the click unticked Show Seconds" ||
    soft_fail "ShowSeconds=$(ini_get "$INI" Clock ShowSeconds) after the click and Enter"
poll_until 10 eval '! has_entry' && ok "Shift+Tab went back to Auto Load, which Space unticked" ||
    soft_fail "Auto Load is still ticked: load='$(ini_get "$WININI" windows load)'"

check "a click in the colour list, then Tab and Enter: Reset, the dialog stays"
open_config
press_du "$FIRST_COLOUR"
xdotool key Tab Return
sleep 1
mapped "$DLG" && ok "the dialog is still open" ||
    soft_fail "Enter after Tab from the colour list ended the dialog"
mapped "$DLG" && close_dialog

check "a click on a radio button, then Down and Enter: the next face, and Ok"
open_config
press_du "$ANALOG"
xdotool key Down Return
poll_until 10 dialog_closed || { soft_fail "Enter did not end the dialog"; close_dialog; }
poll_until 10 ini_is "$INI" Clock Type 2 && ok "Down chose Digital and Enter pressed Ok" ||
    soft_fail "Type=$(ini_get "$INI" Clock Type): Down and Enter did not store the digital face"

check "the colour chooser, cancelled, writes no file anywhere"
open_config
touch "$E2E_TMP/before-chooser" # find -newer tells nanoseconds apart
press_du "$CUSTOM"
find_mapped_window "$CLOCK_PID" "Select Color" 10
CHOOSER=$FOUND_WIN
xdotool key Escape
wait_until 10 "the chooser to close" eval '! mapped "$CHOOSER"'
close_dialog
sleep 1
written=$(find "$HOME" "$XDG_CONFIG_HOME" "$WINDIR" -type f -newer "$E2E_TMP/before-chooser" 2>/dev/null)
[ -z "$written" ] && ok "no file written" || soft_fail "files written: $written"

check "minimized by the window manager, the dialog and the clock come back"
open_config
xdotool windowminimize "$DLG"
sleep 0.5
if poll_until 10 dialog_shown; then
    ok "the dialog is shown again"
else
    soft_fail "the dialog stays minimized"
    xdotool windowmap "$DLG" windowactivate "$DLG" 2>/dev/null
fi
poll_until 10 eval '! iconic "$CLOCK_WIN"' && ok "the clock is not minimized" ||
    soft_fail "the clock stays minimized with the dialog"
poll_until 5 dialog_shown && close_dialog

alive "$CLOCK_PID" || fail "the clock ended"
e2e_finish
