#!/bin/bash
# Closing the clock stores its placement; the next start restores it. A clock
# closed while minimized stores Icon=1 and comes back minimized.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

new_clock_profile

check "first run: at (0,0) 100x100, moved and resized by the window manager"
start_mapped_clock
wait_outer 10 "$CLOCK_WIN" 0 0 100 100
xdotool windowmove "$CLOCK_WIN" 200 100
xdotool windowsize "$CLOCK_WIN" 150 120
wait_outer 10 "$CLOCK_WIN" 200 100 150 120
ok "now at $(outer_str)"

check "Alt+F4 closes it and the placement is written"
close_window "$CLOCK_WIN"
wait_exit "$CLOCK_PID" 15
[ "$EXIT_STATUS" -eq 0 ] && ok "exit status 0" || soft_fail "exit status $EXIT_STATUS after a close"
expect_ini "$INI" Clock X 200
expect_ini "$INI" Clock Y 100
expect_ini "$INI" Clock Width 150
expect_ini "$INI" Clock Height 120
for key in Icon IconX IconY; do
    ini_has "$INI" Clock $key && soft_fail "$key=$(ini_get "$INI" Clock $key) written for a normal window"
done

check "second run opens the same rectangle"
start_mapped_clock
if poll_until 10 outer_is "$CLOCK_WIN" 200 100 150 120; then
    ok "at $(outer_str)"
else
    soft_fail "second run at $(outer_str), expected (200,100) 150x120"
fi

check "minimized, then closed: Icon=1 and the restored rectangle"
xdotool windowminimize "$CLOCK_WIN"
wait_until 10 "the clock to be minimized" iconic "$CLOCK_WIN"
ok "minimized"
net_close "$CLOCK_WIN"
wait_exit "$CLOCK_PID" 15
[ "$EXIT_STATUS" -eq 0 ] && ok "exit status 0" || soft_fail "exit status $EXIT_STATUS after a close"
expect_ini "$INI" Clock Icon 1
ini_has "$INI" Clock IconX || soft_fail "IconX not written for a minimized window"
ini_has "$INI" Clock IconY || soft_fail "IconY not written for a minimized window"
expect_ini "$INI" Clock X 200
expect_ini "$INI" Clock Y 100
expect_ini "$INI" Clock Width 150
expect_ini "$INI" Clock Height 120

check "third run starts minimized"
start_clock
clock_window
if poll_until 10 iconic "$CLOCK_WIN"; then
    ok "WM_STATE Iconic"
else
    soft_fail "the clock did not start minimized ($(xprop -id "$CLOCK_WIN" WM_STATE | tr '\n' ' '))"
fi
has_state "$CLOCK_WIN" _NET_WM_STATE_HIDDEN && ok "_NET_WM_STATE_HIDDEN" ||
    soft_fail "_NET_WM_STATE lacks _NET_WM_STATE_HIDDEN: $(net_wm_state "$CLOCK_WIN" | tr '\n' ' ')"

check "restored, it has the stored rectangle"
xdotool windowactivate "$CLOCK_WIN" >/dev/null 2>&1 || xdotool windowmap "$CLOCK_WIN"
# Restored is what the window manager says: mutter keeps a minimized
# window mapped, and says Normal some time after it has taken the request.
restored() { mapped "$1" && ! iconic "$1"; }
wait_until 10 "the clock to be restored" restored "$CLOCK_WIN"
if poll_until 10 outer_is "$CLOCK_WIN" 200 100 150 120; then
    ok "at $(outer_str)"
else
    soft_fail "restored at $(outer_str), expected (200,100) 150x120"
fi
close_window "$CLOCK_WIN"
wait_exit "$CLOCK_PID" 15
ini_has "$INI" Clock Icon && soft_fail "Icon still in TIKWEL.INI after closing a normal window"
ini_parses "$INI" || soft_fail "TIKWEL.INI does not parse"

# A busy window manager frames the clock late: it is stopped as the clock
# starts and goes on two seconds later, long after the layer's own looks at
# the window's geometry. Framed then, the clock keeps its stored outer
# rectangle; the frame is not added to it.
_clock_on_server() { [ -n "$(xdotool search --pid "$CLOCK_PID" --name '^Tikwel$' 2>/dev/null)" ]; }
for wait in 2 4; do
    check "titled, stored at (200,150) 160x140, framed ${wait}s late: it keeps that rectangle"
    new_clock_profile Title=1 X=200 Y=150 Width=160 Height=140
    kill -STOP "$E2E_WM_PID"
    start_clock
    wait_until 20 "the clock's window on the server" _clock_on_server
    sleep "$wait"
    kill -CONT "$E2E_WM_PID"
    clock_window
    wait_until 20 "the clock to be mapped" mapped "$CLOCK_WIN"
    if poll_until 10 outer_is "$CLOCK_WIN" 200 150 160 140; then
        ok "at $(outer_str)"
    else
        soft_fail "framed late, at $(outer_str), expected (200,150) 160x140"
    fi
    close_window "$CLOCK_WIN"
    wait_exit "$CLOCK_PID" 15
    expect_ini "$INI" Clock Width 160
    expect_ini "$INI" Clock Height 140
done

e2e_finish
