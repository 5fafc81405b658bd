#!/bin/bash
# A monitor replaced by a smaller one, or unplugged, while the clock stands
# on it (RandR): the clock, left with less than half of itself on any
# monitor, goes onto the nearest one at its size, and that is the place it
# saves.
source "$(dirname "$0")/lib.sh"
E2E_SCREEN_W=4024
E2E_SCREEN_H=1200
e2e_init "$@"

command -v xrandr >/dev/null || fail "missing tool: xrandr (run tools/install-deps.sh)"

# on_a_monitor X Y W H: half of the rectangle or more on one monitor;
# sets MON_X MON_Y MON_W MON_H to that monitor.
on_a_monitor() {
    local x=$1 y=$2 w=$3 h=$4 line mw mh mx my ow oh
    while read -r line; do
        IFS='x+' read -r mw mh mx my <<<"$(sed -n 's/^ *[0-9]*: [^ ]* \([0-9]*\)\/[0-9]*x\([0-9]*\)\/[0-9]*+\([0-9]*\)+\([0-9]*\).*/\1x\2+\3+\4/p' <<<"$line")"
        [ -n "$mw" ] || continue
        ow=$(($(min $((x + w)) $((mx + mw))) - $(max "$x" "$mx")))
        oh=$(($(min $((y + h)) $((my + mh))) - $(max "$y" "$my")))
        if [ "$ow" -gt 0 ] && [ "$oh" -gt 0 ] && [ $((2 * ow * oh)) -ge $((w * h)) ]; then
            MON_X=$mx MON_Y=$my MON_W=$mw MON_H=$mh
            return 0
        fi
    done < <(xrandr --listmonitors | tail -n +2)
    return 1
}
min() { [ "$1" -lt "$2" ] && echo "$1" || echo "$2"; }
max() { [ "$1" -gt "$2" ] && echo "$1" || echo "$2"; }

# Table: what becomes of the right monitor, where the clock must end up
# (on which monitor: its left edge). A window manager may move the clock
# itself as the old monitor goes (openbox, onto the left one, mostly off
# it); from there the nearest monitor is the left one: any monitor then.
while IFS='|' read -r what change monitor_x; do
    [ -n "$what" ] || continue
    check "the right monitor $what: the clock goes onto the monitor at x=$monitor_x, at its size, and saves that place"
    if [ -z "${MONITORS_SET:-}" ]; then
        set_monitors 1280x1024+0+0 1720x1200+1280+0
        MONITORS_SET=1
    else
        xrandr --delmonitor M1 >/dev/null 2>&1
        xrandr --setmonitor M1 1720/430x1200/300+1280+0 none >/dev/null || fail "xrandr could not put the right monitor back"
    fi
    new_clock_profile Title=0 X=2800 Y=900 Width=150 Height=150
    start_mapped_clock
    wait_outer 10 "$CLOCK_WIN" 2800 900 150 150
    stable_geometry "$CLOCK_WIN"
    # Unplugged, and for a replacement the new one plugged in at once.
    xrandr --delmonitor M1 >/dev/null || fail "xrandr could not remove the right monitor"
    if [ -n "$change" ]; then
        xrandr --setmonitor M1 "$change" none >/dev/null || fail "xrandr could not set monitor $change"
    fi
    log "monitors: $(xrandr --listmonitors | tail -n +2 | awk '{print $3}' | tr '\n' ' ')"
    [ "$E2E_WM" = none ] || monitor_x='$MON_X'
    if poll_until 10 eval 'geometry "$CLOCK_WIN" && on_a_monitor "$OX" "$OY" "$OW" "$OH" && [ "$MON_X" -eq '"$monitor_x"' ]'; then
        stable_geometry "$CLOCK_WIN"
        geometry "$CLOCK_WIN"
        if on_a_monitor "$OX" "$OY" "$OW" "$OH" && [ "$MON_X" -eq "$(eval echo "$monitor_x")" ] &&
            [ "$OW" -eq 150 ] && [ "$OH" -eq 150 ]; then
            ok "the clock at $(outer_str), on the monitor ${MON_W}x${MON_H}+${MON_X}+${MON_Y}"
        else
            soft_fail "the clock went on to $(outer_str)"
        fi
    else
        soft_fail "the clock stayed at $(outer_str), on no monitor that holds half of it (or on the wrong one)"
    fi
    x=$OX y=$OY
    # SIGTERM, as a logout: with no window manager there is no one to ask
    # the window to close.
    pid_signal TERM "$CLOCK_PID"
    wait_exit "$CLOCK_PID" 15
    if [ "$(ini_get "$INI" Clock X)" = "$x" ] && [ "$(ini_get "$INI" Clock Y)" = "$y" ]; then
        ok "saved X=$x Y=$y"
    else
        soft_fail "saved X=$(ini_get "$INI" Clock X) Y=$(ini_get "$INI" Clock Y), the clock was at ($x,$y)"
    fi
done <<'TABLE'
replaced by a smaller one|1024/270x768/200+1280+0|1280
unplugged||0
TABLE

e2e_finish
