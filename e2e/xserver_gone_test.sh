#!/bin/bash
# When the X server goes away under it, the clock ends with an exit status
# and without a crash: no core dump, no sanitizer report, no abort.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

new_profile
write_ini "$INI" <<'EOF'
[Clock]
Top=1
Version=544
EOF
TRACE="$E2E_TMP/trace"
start_clock TICKWELL_TRACE="$TRACE"
clock_window
wait_until 20 "the clock to be mapped" mapped "$CLOCK_WIN"
ok "clock running (pid $CLOCK_PID)"
# Let it tick a little before the server goes; the message trace shows it.
ticked() { [ "$(grep -c WM_TIMER "$TRACE" 2>/dev/null)" -ge 2 ]; }
poll_until 10 ticked && ok "it ticked" || log "no WM_TIMER in $TRACE; going on"

check "the X server is killed: the clock ends"
pid_signal TERM "$E2E_XVFB_PID"
wait "$E2E_XVFB_PID" 2>/dev/null
ok "Xvfb ended"
wait_exit "$CLOCK_PID" 20
ok "the clock ended with status $EXIT_STATUS"
# 128 + SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL mean it crashed.
case $EXIT_STATUS in
    139 | 134 | 135 | 136 | 132) soft_fail "the clock crashed (status $EXIT_STATUS)" ;;
esac
if grep -Eiq 'AddressSanitizer|LeakSanitizer|runtime error|Aborted|core dumped|Segmentation|terminate called' "$CLOCK_ERR"; then
    soft_fail "crash report on stderr: $(grep -Ei 'AddressSanitizer|LeakSanitizer|runtime error|Aborted|core dumped|Segmentation|terminate called' "$CLOCK_ERR" | head -n 3)"
else
    ok "no crash report on stderr"
fi
[ -s "$CLOCK_ERR" ] && log "stderr: $(head -c 300 "$CLOCK_ERR" | tr '\n' ' ')"
ls "$WINDIR"/core* "$HOME"/core* 2>/dev/null && soft_fail "a core file was left"
if [ -f "$INI" ]; then
    ini_parses "$INI" && ok "TIKWEL.INI still parses" || soft_fail "TIKWEL.INI does not parse"
fi

e2e_finish
