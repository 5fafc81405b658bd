#!/bin/bash
# A start and a close keep the size the clock saved: what it saves is its
# own outer size, never a frame's invisible shadow (weston's), so a clock
# started again and again does not grow.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

for round in 1 2; do
    check "start $round with a title, 200x150 saved: it saves 200x150 again"
    [ "$round" -eq 1 ] && {
        new_profile
        write_ini "$INI" <<'EOF2'
[Clock]
Top=1
Version=544
Title=1
X=100
Y=80
Width=200
Height=150
EOF2
    }
    start_clock
    clock_window
    wait_until 20 "the clock to be mapped" mapped "$CLOCK_WIN"
    stable_geometry "$CLOCK_WIN"
    pid_signal TERM "$CLOCK_PID"
    wait_exit "$CLOCK_PID" 15
    w=$(ini_get "$INI" Clock Width) h=$(ini_get "$INI" Clock Height)
    if [ "$w" = 200 ] && [ "$h" = 150 ]; then ok "saved Width=$w Height=$h"; else
        soft_fail "saved Width=$w Height=$h, not 200x150"
    fi
done

e2e_finish
