#!/bin/bash
# The face is a handle: pressing the left button anywhere on it and dragging
# moves the window by the distance dragged; a plain click moves nothing, not
# even when the pointer moves on afterwards.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

TOLERANCE=3
X0=100 Y0=100 SIZE=120

new_clock_profile "X=$X0" "Y=$Y0" "Width=$SIZE" "Height=$SIZE"
TRACE="$E2E_TMP/trace"
start_mapped_clock TICKWELL_TRACE="$TRACE"
wait_outer 10 "$CLOCK_WIN" $X0 $Y0 $SIZE $SIZE
ok "clock at $(outer_str)"

check "a plain click leaves the window where it is"
geometry "$CLOCK_WIN"
trace_mark
click_on "$CLOCK_WIN" $((WX + WW / 2)) $((WY + WH / 2))
# A move that the click started by mistake would take the release (the
# window manager's) or follow the pointer from now on (the clock's own).
poll_until 10 traced WM_LBUTTONUP || soft_fail "the clock never saw the click's release"
pointer_to $((WX + WW / 2 + 70)) $((WY + WH / 2 + 50))
pointer_to $((WX + WW / 2 + 140)) $((WY + WH / 2 + 90))
if pointer_free && outer_is "$CLOCK_WIN" $X0 $Y0 $SIZE $SIZE; then
    ok "still at $(outer_str)"
else
    soft_fail "a plain click moved the window to $(outer_str)"
    # Put it back for the drags below.
    xdotool key Escape
    xdotool windowmove "$CLOCK_WIN" $X0 $Y0
    wait_outer 5 "$CLOCK_WIN" $X0 $Y0 $SIZE $SIZE
fi

# Table: where on the face the drag starts (offset from the window's
# top-left), and the distance dragged. No press is where the one before
# was, so none makes a double-click with it.
x=$X0 y=$Y0
for d in "75 45 150 80" "20 25 -90 120" "100 95 300 -150"; do
    read -r px py dx dy <<<"$d"
    check "drag from ($px,$py) on the face by ($dx,$dy) moves the window by as much"
    geometry "$CLOCK_WIN"
    drag $((OX + px)) $((OY + py)) "$dx" "$dy"
    x=$((x + dx)) y=$((y + dy))
    if poll_until 5 outer_is "$CLOCK_WIN" $x $y $SIZE $SIZE $TOLERANCE; then
        ok "moved to $(outer_str)"
    else
        soft_fail "after the drag the window is at $(outer_str), expected about ($x,$y) ${SIZE}x${SIZE}"
        geometry "$CLOCK_WIN"
        x=$OX y=$OY
    fi
done

check "the pointer is free again: a click elsewhere does not move the window"
wait_until 10 "the pointer to be free after the drags" pointer_free
geometry "$CLOCK_WIN"
before="$OX $OY"
click_at 5 700
pointer_to 600 600
geometry "$CLOCK_WIN"
pointer_free && [ "$OX $OY" = "$before" ] && ok "still at $(outer_str)" ||
    soft_fail "the window moved to $(outer_str) after the drag ended"

e2e_finish
