#!/bin/bash
# The end of a session reaches the clock as a signal: SIGTERM, SIGHUP and
# SIGINT each save the placement like a close, and the clock then ends.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

new_clock_profile

# Table: signal, placement given to the window before it.
for case in "TERM 300 200 130 110" "HUP 150 350 170 90" "INT 420 60 120 140"; do
    read -r sig x y w h <<<"$case"
    check "SIG$sig saves ($x,$y) ${w}x${h}"
    start_mapped_clock
    xdotool windowmove "$CLOCK_WIN" "$x" "$y"
    xdotool windowsize "$CLOCK_WIN" "$w" "$h"
    wait_outer 10 "$CLOCK_WIN" "$x" "$y" "$w" "$h"
    pid_signal "$sig" "$CLOCK_PID" || soft_fail "the clock was gone before SIG$sig"
    wait_exit "$CLOCK_PID" 15
    # Either status is fine (ending normally, or re-raising the signal once
    # saved); whether it saved is what the keys below show.
    ok "ended with status $EXIT_STATUS"
    expect_ini "$INI" Clock X "$x"
    expect_ini "$INI" Clock Y "$y"
    expect_ini "$INI" Clock Width "$w"
    expect_ini "$INI" Clock Height "$h"
    ini_parses "$INI" || soft_fail "TIKWEL.INI does not parse after SIG$sig"
    grep -Eiq 'AddressSanitizer|runtime error|Aborted|core dumped|Segmentation' "$CLOCK_ERR" &&
        soft_fail "SIG$sig: crash report on stderr: $(grep -Ei 'AddressSanitizer|runtime error|Aborted|core dumped|Segmentation' "$CLOCK_ERR" | head -n 3)"
done

check "SIGTERM while the first-start about box is shown: status 0, nothing saved or completed"
new_profile
start_clock
find_mapped_window "$CLOCK_PID" "About Tickwell" 30
pid_signal TERM "$CLOCK_PID"
wait_exit "$CLOCK_PID" 15
[ "$EXIT_STATUS" -eq 0 ] && ok "status 0" || soft_fail "status $EXIT_STATUS, expected 0"
for key in X Y Width Height Icon Top Version Title; do
    ini_has "$INI" Clock "$key" && soft_fail "$key=$(ini_get "$INI" Clock "$key") was written for a clock never shown"
done
check "so the next start shows the about box again"
start_clock
find_mapped_window "$CLOCK_PID" "About Tickwell" 30
ok "the about box is there again"
pid_signal TERM "$CLOCK_PID"
wait_exit "$CLOCK_PID" 15

check "SIGTERM while the colour chooser is open over the configuration dialog: saved, status 0"
DLG_W=307 DLG_H=184 CUSTOM="161 130"
new_clock_profile
start_mapped_clock
xdotool windowmove "$CLOCK_WIN" 240 180
wait_outer 10 "$CLOCK_WIN" 240 180 100 100
open_config
press_du "$CUSTOM"
find_mapped_window "$CLOCK_PID" "Select Color" 10
pid_signal TERM "$CLOCK_PID"
wait_exit "$CLOCK_PID" 15
[ "$EXIT_STATUS" -eq 0 ] && ok "status 0" || soft_fail "status $EXIT_STATUS, expected 0: $(head -c 200 "$CLOCK_ERR")"
expect_ini "$INI" Clock X 240
expect_ini "$INI" Clock Y 180

e2e_finish
