#!/bin/bash
# The buses a clock finds, and the ones it must not make. Without a session
# bus the bus library would launch one through X11 (dbus-launch, from a
# desktop's dbus-x11): seconds before the first window, and a daemon that
# outlives the clock. Here dbus-launch is a stand-in, first on the PATH,
# that records being run and takes as long as the real one can. A session
# whose bus is at $XDG_RUNTIME_DIR/bus is found there without the address.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

FAKE_BIN="$E2E_TMP/bin"
LAUNCHES="$E2E_TMP/dbus-launch.runs"
mkdir -p "$FAKE_BIN"
cat >"$FAKE_BIN/dbus-launch" <<EOF_FAKE
#!/bin/sh
echo "\$*" >>"$LAUNCHES"
sleep 3
exit 1
EOF_FAKE
chmod +x "$FAKE_BIN/dbus-launch"
export PATH="$FAKE_BIN:$PATH"

new_clock_profile X=120 Y=90 Width=100 Height=100

check "no session bus: the clock comes up and launches no bus"
[ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] || fail "the test runs with a session bus: $DBUS_SESSION_BUS_ADDRESS"
start_mapped_clock TICKWELL_TRACE="$E2E_TMP/trace"
# The first tick is the first timer the set-up leaves the loop for: a
# clock still waiting on a bus has not drawn the time yet.
wait_until 20 "the clock's first tick" grep -q ' WM_TIMER' "$E2E_TMP/trace"
if [ -s "$LAUNCHES" ]; then
    soft_fail "the clock ran dbus-launch: $(head -n 1 "$LAUNCHES")"
else
    ok "dbus-launch never ran"
fi
kill -TERM "$CLOCK_PID"
wait_exit "$CLOCK_PID" 20
[ "$EXIT_STATUS" -eq 0 ] || soft_fail "the clock exited with status $EXIT_STATUS"

check "the session's bus at \$XDG_RUNTIME_DIR/bus is the clock's, without the address"
rm -f "$LAUNCHES"
start_session_bus
BUS=$DBUS_SESSION_BUS_ADDRESS
unset DBUS_SESSION_BUS_ADDRESS
start_mapped_clock
_on_bus() { busctl --address="$BUS" list --no-legend 2>/dev/null | awk '{print $2}' | grep -qx "$CLOCK_PID"; }
if poll_until 10 _on_bus; then
    ok "the clock is a client of the session bus"
else
    soft_fail "the clock did not connect to the session bus at $BUS"
fi
[ -s "$LAUNCHES" ] && soft_fail "the clock ran dbus-launch with a session bus in XDG_RUNTIME_DIR"
kill -TERM "$CLOCK_PID"
wait_exit "$CLOCK_PID" 20

e2e_finish
