#!/bin/bash
# Move in the window menu, chosen by its mnemonic or by a click, starts a
# keyboard move, the window manager's or, where it offers none, ignores the
# request or crawls, the clock's own: the arrows move the clock 8 pixels a
# key or more, Enter ends it and Esc puts it back. Size sizes it by the
# keys and by the pointer the same way.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

new_clock_profile Title=1 X=200 Y=150 Width=160 Height=140
start_mapped_clock
wait_outer 10 "$CLOCK_WIN" 200 150 160 140
# The first seconds after a start, while the window manager frames the
# clock, are not what this test is about.
stable_geometry "$CLOCK_WIN"
sleep 2

open_menu() {
    open_clock_menu
    geometry "$POPUP"
    PX=$WX PY=$WY PW=$WW PH=$WH
}

# Where the window manager runs the keyboard move, what Esc does is its own
# (kwin keeps the new place); where the clock runs it, Esc puts it back.
case $E2E_WM in
fluxbox | jwm | icewm | none) OWN_MOVE=1 ;;
*) OWN_MOVE="" ;;
esac

# Keys typed in the moment after the menu closed count as much as later ones.
type_keys() {
    # A window manager's keyboard move takes its keys through a grab of
    # the keyboard; keys typed before it has the grab go to the clock and
    # are lost to the move (mutter took a moment to, now and then). kwin
    # takes them without a grab.
    if [ -z "$OWN_MOVE" ] && [ "$E2E_WM" != kwin ]; then
        poll_until 3 keyboard_grabbed || log "the window manager holds no keyboard grab; typing anyway"
    fi
    # shellcheck disable=SC2086
    xdotool key --delay 60 $1
    sleep 0.5
    stable_geometry "$CLOCK_WIN"
}

# The shift (or growth) seen against the one the keys ask for: at least 8
# pixels a key that way, nothing the other way; none at all after Esc.
shifted_as_asked() {
    local got_x=$1 got_y=$2 keys_x=$3 keys_y=$4 end=$5
    if [ "$end" = Escape ]; then
        [ "$got_x" -eq 0 ] && [ "$got_y" -eq 0 ]
        return
    fi
    [ $((got_x * keys_x)) -ge $((8 * keys_x * keys_x)) ] && [ $((got_y * keys_y)) -ge $((8 * keys_y * keys_y)) ] &&
        { [ "$keys_x" -ne 0 ] || [ "$got_x" -eq 0 ]; } && { [ "$keys_y" -ne 0 ] || [ "$got_y" -eq 0 ]; }
}

# Table: how Move is chosen, the keys that move, the key that ends, the
# keys' count that way (right and down positive).
while IFS='|' read -r how keys end dx dy; do
    [ -n "$how" ] || continue
    [ "$end" = Escape ] && [ -z "$OWN_MOVE" ] && continue
    check "Move chosen by $how, then $keys and $end: the clock moves by ($dx,$dy) keys' worth"
    geometry "$CLOCK_WIN"
    x0=$OX y0=$OY
    open_menu
    if [ "$how" = mnemonic ]; then
        xdotool key m
    else
        # The second row, below Restore.
        click_on "$POPUP" $((PX + PW / 2)) $((PY + PH * 3 / 22))
    fi
    poll_until 5 eval '! clock_popup' || soft_fail "the menu did not close"
    type_keys "$keys $end"
    if shifted_as_asked $((OX - x0)) $((OY - y0)) "$dx" "$dy" "$end"; then
        ok "moved from ($x0,$y0) to ($OX,$OY)"
    else
        soft_fail "Move by $how: the clock went from ($x0,$y0) to ($OX,$OY), expected $dx and $dy keys' worth (8 px a key or more)"
    fi
    [ "$OW" -eq 160 ] && [ "$OH" -eq 140 ] || soft_fail "Move changed the size to ${OW}x${OH}"
done <<'TABLE'
mnemonic|Right Right Right Right Right Down Down Down|Return|5|3
click|Left Left Left Left Left Left|Return|-6|0
mnemonic|Right Right Right Down Down|Escape|3|2
TABLE

check "Size, chosen by its mnemonic, sizes the clock with the pointer"
geometry "$CLOCK_WIN"
w0=$OW h0=$OH
open_menu
xdotool key s
poll_until 5 eval '! clock_popup' || soft_fail "the menu did not close"
sleep 0.5
xdotool mousemove_relative --sync 40 30
sleep 0.3
xdotool click 1
sleep 0.5
stable_geometry "$CLOCK_WIN"
if [ "$OW" -gt "$w0" ] && [ "$OH" -gt "$h0" ]; then ok "size ${w0}x${h0} became ${OW}x${OH}"; else
    soft_fail "Size by the pointer left the clock at ${OW}x${OH}, from ${w0}x${h0}"
fi

# The same for Size, by its mnemonic: Right and Down grow the clock at its
# right and bottom edges, its place stays. A window manager may take the
# first arrow of a direction to choose the edge, as Windows does: 8 pixels
# for each of the others, at least.
while IFS='|' read -r keys end dx dy; do
    [ -n "$keys" ] || continue
    [ "$end" = Escape ] && [ -z "$OWN_MOVE" ] && continue
    check "Size, then $keys and $end: the clock grows by ($dx,$dy) keys' worth"
    geometry "$CLOCK_WIN"
    x0=$OX y0=$OY w0=$OW h0=$OH
    open_menu
    xdotool key s
    poll_until 5 eval '! clock_popup' || soft_fail "the menu did not close"
    type_keys "$keys $end"
    if shifted_as_asked $((OW - w0)) $((OH - h0)) $((dx - 1)) $((dy - 1)) "$end" &&
        { [ "$end" = Escape ] || { [ "$OW" -gt "$w0" ] && [ "$OH" -gt "$h0" ]; }; }; then
        ok "size ${w0}x${h0} became ${OW}x${OH}"
    else
        soft_fail "Size: ${w0}x${h0} became ${OW}x${OH}, expected $dx and $dy keys' worth (8 px a key or more, the first aside)"
    fi
    near "$OX" "$x0" 1 && near "$OY" "$y0" 1 || soft_fail "Size moved the clock from ($x0,$y0) to ($OX,$OY)"
done <<'TABLE'
Right Right Right Down Down|Return|3|2
Right Right Down Down Down|Escape|2|3
TABLE

alive "$CLOCK_PID" || fail "the clock ended"

e2e_finish
