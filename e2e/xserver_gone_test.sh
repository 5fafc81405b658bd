#!/bin/bash
# When the X server goes away under it, the clock ends with status 1 and
# without a crash (no core dump, no sanitizer report, no abort), whatever
# it is doing then: ticking, its configuration dialog open, the colour
# chooser over that, its window menu open, minimized, the first-start box
# up, or still setting up. Each case gets a server of its own.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

DLG_W=307 DLG_H=184 CUSTOM="161 130"
# Where a core dump would go (a plain core_pattern names a file in the
# working directory of the process).
RUNDIR="$E2E_TMP/run"
mkdir -p "$RUNDIR"
cd "$RUNDIR" || fail "no $RUNDIR"
ulimit -c unlimited 2>/dev/null

# A clock that has come up on the current server, ticking (its trace
# shows timers); sets TRACE.
clock_up() {
    new_clock_profile ShowSeconds=1 X=30 Y=100 Width=150 Height=150
    TRACE="$E2E_TMP/trace-$E2E_CLOCKS"
    start_mapped_clock TICKWELL_TRACE="$TRACE"
    wait_until 10 "the clock to tick" ticked
}
ticked() { [ "$(grep -c WM_TIMER "$TRACE" 2>/dev/null)" -ge 2 ]; }

# The states, each brought about on a clock that is up.
state_ticking() { :; }
state_config() { open_config; }
state_colour() {
    open_config
    press_du "$CUSTOM"
    find_mapped_window "$CLOCK_PID" "Select Color" 10
}
state_menu() {
    geometry "$CLOCK_WIN"
    pointer_to $((WX + WW / 2)) $((WY + WH / 2))
    xdotool click 3
    wait_until 10 "the window menu" clock_popup
}
state_minimized() {
    xdotool windowminimize "$CLOCK_WIN"
    wait_until 10 "the clock to be minimized" iconic "$CLOCK_WIN"
}

# kill_server: the server dies at once, as a crashed one does.
# Killed so, it leaves its lock file and socket, which would keep the
# display number from every later test.
kill_server() {
    pid_signal KILL "$E2E_XVFB_PID"
    wait "$E2E_XVFB_PID" 2>/dev/null
    local n=${DISPLAY#:}
    if [ "$(tr -d ' \n' <"/tmp/.X$n-lock" 2>/dev/null)" = "$E2E_XVFB_PID" ]; then
        rm -f "/tmp/.X$n-lock" "/tmp/.X11-unix/X$n"
    fi
}

# expect_clean_end WHAT: the clock (CLOCK_PID) ended with status 1 and
# left no crash behind.
expect_clean_end() {
    local what=$1
    expect_clock_ends "$what" 1 "its server died" || return
    local crash='AddressSanitizer|LeakSanitizer|runtime error|Aborted|core dumped|Segmentation|terminate called'
    grep -Eiq "$crash" "$CLOCK_ERR" && soft_fail "$what: crash report: $(grep -Ei "$crash" "$CLOCK_ERR" | head -n 3)"
    if ls "$RUNDIR"/core* >/dev/null 2>&1; then
        soft_fail "$what: a core file was left"
        rm -f "$RUNDIR"/core*
    fi
    if [ -f "$INI" ] && ! ini_parses "$INI"; then
        soft_fail "$what: TIKWEL.INI does not parse"
    fi
}

# A fresh server and window manager for the next case.
fresh_server() {
    start_x
    start_wm
}

first=1
for state in ticking config colour menu minimized; do
    [ $first -eq 1 ] || fresh_server
    first=0
    check "the server dies while the clock is $state"
    clock_up
    "state_$state"
    kill_server
    expect_clean_end "$state"
done

check "the server dies while the first-start box is up"
fresh_server
new_profile
start_clock
find_mapped_window "$CLOCK_PID" "About Tickwell" 20
kill_server
expect_clean_end "first-start box"

# While it sets up. The server is stopped at a moment of the start
# (before it, or a little after) and killed a moment later: the clock,
# waiting on it wherever the stop caught it (connecting, in the toolkit's
# first round trips, making its window), sees it die there.
for delay in before 0.01 0.03 0.06 0.1 0.2; do
    when="${delay}s after the start"
    [ "$delay" = before ] && when="before the start"
    check "the server stops $when and dies: the clock is setting up"
    fresh_server
    new_clock_profile
    if [ "$delay" = before ]; then
        pid_signal STOP "$E2E_XVFB_PID"
        start_clock
    else
        start_clock
        sleep "$delay"
        pid_signal STOP "$E2E_XVFB_PID"
    fi
    sleep 0.3
    kill_server
    expect_clean_end "set-up, server stopped $when"
done

# The same over TCP, as a display forwarded by ssh is reached: the first
# moments of the start, where the toolkit followed a reply that never came
# (a crash) or Xlib spoke before the clock. One line, status 1.
for delay in before 0.005 0.01 0.015 0.02 0.03 0.06; do
    when="${delay}s after the start"
    [ "$delay" = before ] && when="before the start"
    check "over TCP, the server stops $when and dies: the clock is setting up"
    start_x -listen tcp
    start_wm
    tcp="127.0.0.1:${DISPLAY#:}"
    if ! DISPLAY=$tcp xdpyinfo >/dev/null 2>&1; then
        soft_fail "the server on $DISPLAY does not answer on $tcp (port $((6000 + ${DISPLAY#:})) taken?)"
        continue
    fi
    new_clock_profile
    if [ "$delay" = before ]; then
        pid_signal STOP "$E2E_XVFB_PID"
        start_clock DISPLAY="$tcp"
    else
        start_clock DISPLAY="$tcp"
        sleep "$delay"
        pid_signal STOP "$E2E_XVFB_PID"
    fi
    sleep 0.3
    kill_server
    expect_clean_end "set-up over TCP, server stopped $when"
    lines=$(grep -c '' "$CLOCK_ERR")
    [ "$lines" -eq 1 ] && ok "$(cat "$CLOCK_ERR")" ||
        soft_fail "stderr has $lines lines: $(head -c 600 "$CLOCK_ERR" | tr '\n' '|')"
done

e2e_finish
