#!/bin/bash
# Two monitors side by side (xrandr --setmonitor on one Xvfb screen), the
# right one shorter: the clock keeps to the monitor that holds it, the
# about box is centred on that monitor, and a stored size larger than the
# screen opens whole.
source "$(dirname "$0")/lib.sh"
E2E_SCREEN_W=2560
E2E_SCREEN_H=1024
e2e_init "$@"

command -v xrandr >/dev/null || fail "missing tool: xrandr (run tools/install-deps.sh)"
# The first one takes the screen's output and with it the place of the
# monitor the server made for that output.
xrandr --setmonitor left 1280/340x1024/270+0+0 screen >/dev/null 2>&1 || fail "xrandr --setmonitor left failed"
xrandr --setmonitor right 1280/340x600/160+1280+0 none >/dev/null 2>&1 || fail "xrandr --setmonitor right failed"
[ "$(xrandr --listmonitors | head -n 1)" = "Monitors: 2" ] || fail "not two monitors: $(xrandr --listmonitors | tr '\n' ' ')"
log "monitors: $(xrandr --listmonitors | tail -n +2 | tr -s ' ' | tr '\n' ';')"

check "first start with the clock on the right monitor: the about box is centred on that monitor"
new_profile
write_ini "$INI" <<'EOF2'
[Clock]
X=2000
Y=300
EOF2
start_clock
find_mapped_window "$CLOCK_PID" "About Tickwell" 30
ABOUT=$FOUND_WIN
stable_geometry "$ABOUT"
ax=$((1280 + (1280 - WW) / 2)) ay=$(((600 - WH) / 2))
if near "$OX" "$ax" 1 && near "$OY" "$ay" 1; then ok "about box at ($OX,$OY), client ${WW}x${WH}"; else
    soft_fail "about box at ($OX,$OY), client ${WW}x${WH}: expected its corner at ($ax,$ay) on the right monitor"
fi
net_close "$ABOUT"
clock_window
wait_until 20 "the clock to be mapped" mapped "$CLOCK_WIN"
if poll_until 10 outer_is "$CLOCK_WIN" 2000 300 100 100; then ok "the clock at $(outer_str)"; else
    soft_fail "the clock at $(outer_str), expected (2000,300) 100x100"
fi
net_close "$CLOCK_WIN"
wait_exit "$CLOCK_PID" 15

# Table: stored X Y Width Height, where it opens (outer X Y W H), why.
while IFS='|' read -r x y w h ox oy ow oh why; do
    [ -n "$x" ] || continue
    check "stored ($x,$y) ${w}x${h} opens at ($ox,$oy) ${ow}x${oh}: $why"
    new_clock_profile "X=$x" "Y=$y" "Width=$w" "Height=$h"
    start_mapped_clock
    if poll_until 10 outer_is "$CLOCK_WIN" "$ox" "$oy" "$ow" "$oh"; then ok "at $(outer_str)"; else
        soft_fail "stored ($x,$y) ${w}x${h}: the clock opened at $(outer_str), expected ($ox,$oy) ${ow}x${oh}"
    fi
    close_window "$CLOCK_WIN"
    wait_exit "$CLOCK_PID" 15
    expect_ini "$INI" Clock Width "$ow"
    expect_ini "$INI" Clock Height "$oh"
done <<'TABLE'
2000|800|100|100|2000|500|100|100|below the shorter right monitor: moved up onto it
1220|100|100|100|1180|100|100|100|across the seam, mostly on the left monitor
0|0|1800|1200|0|0|1800|1200|larger than the monitor: not cut
TABLE

e2e_finish
