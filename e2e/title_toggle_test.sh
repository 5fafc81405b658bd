#!/bin/bash
# A double-click on the face gives the clock a title bar and keeps its outer
# rectangle; a second one takes the title bar away again. Each writes Title,
# and after each the screen shows the window's own pixels: a compositing
# window manager that kept an old picture of the window would show a frozen
# or misplaced face there.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

# The window manager may round the client size to the frame it draws.
TOLERANCE=2

double_click_face() {
    geometry "$1"
    click_on "$1" $((WX + WW / 2)) $((WY + WH / 2)) 1 2
}

# toggle_twice TITLE X Y W H: starts a clock with that Title and outer
# rectangle, then double-clicks it twice.
toggle_twice() {
    local start=$1 x=$2 y=$3 w=$4 h=$5
    new_clock_profile "Title=$start" "X=$x" "Y=$y" "Width=$w" "Height=$h"
    start_mapped_clock
    wait_outer 10 "$CLOCK_WIN" "$x" "$y" "$w" "$h" "$TOLERANCE"
    ok "clock at $(outer_str), frame $FL,$FR,$FT,$FB"
    if [ "$start" = 1 ]; then
        poll_until 10 titled "$CLOCK_WIN" || fail "the clock starts without a title bar although Title=1"
        local steps=("undecorated 0" "titled 1")
    else
        undecorated "$CLOCK_WIN" || fail "the clock starts with a frame ($FL,$FR,$FT,$FB) although Title=0"
        local steps=("titled 1" "undecorated 0")
    fi
    expect_screen_shows "$CLOCK_WIN" "at the start (Title=$start)" 10
    local step state title
    for step in "${steps[@]}"; do
        read -r state title <<<"$step"
        check "double-click on the face: $state, Title=$title, same outer rectangle"
        double_click_face "$CLOCK_WIN"
        if poll_until 10 "$state" "$CLOCK_WIN"; then
            geometry "$CLOCK_WIN"
            ok "$state: frame $FL,$FR,$FT,$FB"
        else
            geometry "$CLOCK_WIN"
            soft_fail "after the double-click the window is not $state (frame $FL,$FR,$FT,$FB)"
        fi
        wait_ini 10 "$INI" Clock Title "$title"
        ok "Title=$title"
        if poll_until 5 outer_is "$CLOCK_WIN" "$x" "$y" "$w" "$h" "$TOLERANCE"; then
            ok "outer $(outer_str)"
        else
            soft_fail "outer rectangle is $(outer_str), expected ($x,$y) ${w}x${h}"
        fi
        mapped "$CLOCK_WIN" || soft_fail "the clock is no longer mapped after the double-click"
        expect_screen_shows "$CLOCK_WIN" "once it is $state" 5
    done
    pid_signal TERM "$CLOCK_PID"
    wait_exit "$CLOCK_PID" 10
}

# Table: how the clock starts (Title, outer rectangle). A window manager
# that frames a mapped window anew may get the first change or the second
# one wrong, from either start.
for start in "0 120 80 160 140" "1 300 200 200 150"; do
    # shellcheck disable=SC2086
    toggle_twice $start
done

e2e_finish
