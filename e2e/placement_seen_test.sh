#!/bin/bash
# The placement saved is the one the user saw: whatever the window manager
# or the user does to the window's geometry (at its first map, or right
# after its title bar came back, while the window manager is still
# reframing it) reaches the clock, and the close writes where the window
# really is.
source "$(dirname "$0")/lib.sh"
E2E_SCREEN_W=2048 E2E_SCREEN_H=768
e2e_init "$@"

# close_and_expect_saved: closes the clock and checks TIKWEL.INI against the
# outer rectangle the screen showed just before.
close_and_expect_saved() {
    geometry "$CLOCK_WIN"
    local x=$OX y=$OY w=$OW h=$OH
    net_close "$CLOCK_WIN"
    wait_exit "$CLOCK_PID" 20
    if ini_is "$INI" Clock X "$x" && ini_is "$INI" Clock Y "$y" &&
        ini_is "$INI" Clock Width "$w" && ini_is "$INI" Clock Height "$h"; then
        ok "saved the placement on screen: ($x,$y) ${w}x${h}"
    else
        soft_fail "screen showed ($x,$y) ${w}x${h}, saved ($(ini_get "$INI" Clock X),$(ini_get "$INI" Clock Y)) $(ini_get "$INI" Clock Width)x$(ini_get "$INI" Clock Height)"
    fi
}

start_titled() {
    new_clock_profile Title=1 "X=$1" "Y=$2" "Width=$3" "Height=$4"
    start_clock
    clock_window "$CLOCK_PID" 60
    wait_until 20 "the clock to be mapped" mapped "$CLOCK_WIN"
}

# Right after a titled start the window manager is still framing the window:
# a move or a size change then is the user's all the same.
check "a titled clock moved as soon as it appears keeps the move"
start_titled 0 0 100 100
xdotool windowmove "$CLOCK_WIN" 230 170
poll_until 5 eval 'geometry "$CLOCK_WIN" && [ "$WX" -eq 230 ]'
sleep 2.5 # past the time a reframe may take
geometry "$CLOCK_WIN"
[ "$WX" -eq 230 ] && [ "$WY" -eq 170 ] && ok "it stays where it was moved" ||
    soft_fail "the move was undone: client at ($WX,$WY)"
close_and_expect_saved

check "a titled clock sized as soon as it appears keeps the size"
start_titled 300 200 200 150
xdotool windowsize "$CLOCK_WIN" 260 180
poll_until 5 eval 'geometry "$CLOCK_WIN" && [ "$WW" -eq 260 ]'
sleep 2.5
geometry "$CLOCK_WIN"
[ "$WW" -eq 260 ] && [ "$WH" -eq 180 ] && ok "it keeps the new size" ||
    soft_fail "the size was undone: client ${WW}x${WH}"
close_and_expect_saved

check "moved right after the title bar came back, the clock keeps the move"
start_titled 300 200 200 150
click_on "$CLOCK_WIN" 400 300 1 2 # title off
wait_until 10 "the title bar to go" undecorated "$CLOCK_WIN"
wait_ini 10 "$INI" Clock Title 0
stable_geometry "$CLOCK_WIN"
click_on "$CLOCK_WIN" $((WX + 50)) $((WY + 50)) 1 2 # title on again
wait_until 10 "the title bar to come back" titled "$CLOCK_WIN"
xdotool windowmove "$CLOCK_WIN" 500 400
sleep 2.5
geometry "$CLOCK_WIN"
[ "$WX" -eq 500 ] && [ "$WY" -eq 400 ] && ok "it stays where it was moved" ||
    soft_fail "the move was undone: client at ($WX,$WY)"
close_and_expect_saved

# Two monitors of different heights: a stored placement inside the desktop
# but on neither monitor is one the window manager moves at the first map.
set_monitors 1024x768+0+0 1024x400+1024+0
for title in 1 0; do
    check "title $title: where the window manager puts a clock at its first map is saved"
    new_clock_profile "Title=$title" X=1500 Y=600 Width=200 Height=150
    start_clock
    clock_window "$CLOCK_PID" 60
    wait_until 20 "the clock to be mapped" mapped "$CLOCK_WIN"
    sleep 2.5
    close_and_expect_saved
done

e2e_finish
