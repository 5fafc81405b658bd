#!/bin/bash
# Another X client destroying the clock's window (xdotool windowclose, a
# window manager's kill) closes the clock as Close does: the place where
# the window was is saved and the clock ends with status 0, whatever it
# was doing (ticking, minimized, its window menu or its configuration
# dialog open, the colour chooser over that). A dialog's window destroyed
# so is a cancelled dialog: the clock goes on.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

DLG_W=307 DLG_H=184 CUSTOM="161 130"

# A clock moved to 200,150 (150x150, no title bar), so that the place
# saved is not the one it started at.
clock_up() {
    new_clock_profile Title=0 X=30 Y=100 Width=150 Height=150
    start_mapped_clock
    xdotool windowmove "$CLOCK_WIN" 200 150
    wait_outer 10 "$CLOCK_WIN" 200 150 150 150
}

state_ticking() { :; }
state_minimized() {
    xdotool windowminimize "$CLOCK_WIN"
    wait_until 10 "the clock to be minimized" iconic "$CLOCK_WIN"
}
state_menu() {
    geometry "$CLOCK_WIN"
    pointer_to $((WX + WW / 2)) $((WY + WH / 2))
    xdotool click 3
    wait_until 10 "the window menu" clock_popup
}
state_config() { open_config; }
state_colour() {
    open_config
    press_du "$CUSTOM"
    find_mapped_window "$CLOCK_PID" "Select Color" 10
}

# expect_closed WHAT: the clock ended with status 0, its place saved.
expect_closed() {
    local what=$1
    expect_clock_ends "$what" 0 "its window was destroyed" || return
    local x y
    x=$(ini_get "$INI" Clock X) y=$(ini_get "$INI" Clock Y)
    if [ "$x,$y" = "200,150" ]; then
        ok "$what: the place saved is where the window was (200,150)"
    else
        soft_fail "$what: saved X=$x Y=$y, the window was at 200,150"
    fi
    grep -q 'XCB error' "$CLOCK_ERR" && soft_fail "$what: toolkit errors: $(grep -m 2 'XCB error' "$CLOCK_ERR")"
}

for state in ticking minimized menu config colour; do
    check "the clock's window is destroyed while the clock is $state"
    clock_up
    "state_$state"
    xdotool windowclose "$CLOCK_WIN"
    expect_closed "$state"
    # Minimized when its window went, it says so for the next start.
    [ "$state" = minimized ] && expect_ini "$INI" Clock Icon 1
done

check "the configuration dialog's window is destroyed: the dialog is cancelled, the clock goes on"
clock_up
open_config
xdotool windowclose "$DLG"
wait_until 10 "the dialog to go" eval '! xwininfo -id '"$DLG"' >/dev/null 2>&1'
wait_until 10 "the clock to take input again" eval 'xdotool search --onlyvisible --pid '"$CLOCK_PID"' --name "^Tikwel$" >/dev/null'
alive "$CLOCK_PID" && ok "the clock runs" || soft_fail "the clock ended with its dialog"
open_config
ok "and the dialog opens again"
xdotool key Escape
wait_until 10 "the dialog to close" dialog_closed
close_window "$CLOCK_WIN"
wait_exit "$CLOCK_PID" 20
[ "$EXIT_STATUS" -eq 0 ] && ok "then Alt+F4 ends it (status 0)" || soft_fail "Alt+F4 ended it with status $EXIT_STATUS"

check "the colour chooser's window is destroyed: it is cancelled, the dialog stays"
clock_up
state_colour
CHOOSER=$FOUND_WIN
xdotool windowclose "$CHOOSER"
wait_until 10 "the chooser to go" eval '! xwininfo -id '"$CHOOSER"' >/dev/null 2>&1'
wait_until 10 "the dialog to take input again" mapped "$DLG"
alive "$CLOCK_PID" && ok "the clock runs, its dialog open" || soft_fail "the clock ended with its colour chooser"
xdotool windowactivate --sync "$DLG" >/dev/null 2>&1
xdotool key Escape
if poll_until 10 dialog_closed; then
    ok "Esc closes the dialog"
else
    soft_fail "the dialog does not close on Esc after the chooser went"
fi

e2e_finish
