#!/bin/bash
# A clock moved onto a monitor the toolkit scales by 2 and back shows its
# face on each, ticking. On the unscaled monitor the window puts its
# picture on the screen itself; on the scaled one it must hand its paints
# back to the toolkit, and on its return take them again, never leaving a
# stale picture (which a move keeps on the screen) or a blank one.
source "$(dirname "$0")/lib.sh"
E2E_SCREEN_W=1600
E2E_SCREEN_H=700
e2e_init "$@"

command -v xrandr >/dev/null || fail "missing tool: xrandr (run tools/install-deps.sh)"
set_monitors 800x700+0+0 800x700+800+0
BACKGROUND=c0c0c0

# _ticking LEFT: the client area, on the monitor that starts at x = LEFT,
# is mostly the face's background and shows the next second within the
# next few.
_ticking() {
    local first
    geometry "$CLOCK_WIN" && [ "$WX" -ge "$1" ] && [ "$WX" -lt $(($1 + 800)) ] || return 1
    screenshot tick
    first=$(region_sum tick "$WX" "$WY" "$WW" "$WH")
    [ "$(count_colour tick "$WX" "$WY" "$WW" "$WH" "$BACKGROUND")" -ge $((WW * WH / 2)) ] || return 1
    poll_until 3 _changed_from "$first"
}
_changed_from() {
    screenshot tick
    [ "$(region_sum tick "$WX" "$WY" "$WW" "$WH")" != "$1" ]
}

# expect_ticking LEFT WHERE
expect_ticking() {
    if poll_until 10 _ticking "$1"; then
        ok "the client area ${WW}x${WH} at ($WX,$WY) is mostly #$BACKGROUND and ticks"
    else
        keep_artifact "$SHOT" "$2.png"
        soft_fail "$2: the client area ${WW}x${WH} at ($WX,$WY), $(count_colour tick "$WX" "$WY" "$WW" "$WH" "$BACKGROUND") pixels of #$BACKGROUND, does not show the clock ticking"
    fi
}

new_profile
write_ini "$INI" <<'EOF2'
[Clock]
Version=544
Top=0
Type=2
Title=1
ShowSeconds=1
X=100
Y=100
Width=300
Height=200
EOF2
start_mapped_clock QT_SCREEN_SCALE_FACTORS="1;2"
stable_geometry "$CLOCK_WIN"
check "on the unscaled monitor, the clock shows its face"
expect_ticking 0 start

check "moved onto the monitor scaled by 2, the clock shows its face there"
xdotool windowmove "$CLOCK_WIN" 900 100
stable_geometry "$CLOCK_WIN"
expect_ticking 800 scaled

check "moved back, the clock shows its face there again"
xdotool windowmove "$CLOCK_WIN" 100 100
stable_geometry "$CLOCK_WIN"
expect_ticking 0 back
close_window "$CLOCK_WIN"
wait_exit "$CLOCK_PID" 15

e2e_finish
