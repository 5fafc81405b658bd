#!/bin/bash
# The configuration dialog, opened from the window menu: Digital + Enter
# stores Type=2 and every colour and redraws the clock digital; Auto Load puts
# the program into WIN.INI's load line and an autostart entry in place, and
# unticking takes both away again, leaving other programs' entries alone.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

# The dialog template's size in dialog units, and the controls we press
# (a point inside each, in dialog units).
DLG_W=307 DLG_H=184
DIGITAL="18 42" AUTOLOAD="134 27" OK_BUTTON="103 165"

new_clock_profile Type=1 X=40 Y=40 Width=150 Height=150
write_ini "$WININI" <<'EOF'
[windows]
load=/usr/bin/other-program
run=
[Desktop]
Wallpaper=(None)
EOF
mkdir -p "$XDG_CONFIG_HOME/autostart"
printf '[Desktop Entry]\nType=Application\nName=Other\nExec=/usr/bin/other-program\n' \
    >"$XDG_CONFIG_HOME/autostart/other.desktop"
OTHER_SUM=$(md5sum <"$XDG_CONFIG_HOME/autostart/other.desktop")
AUTOSTART="$XDG_CONFIG_HOME/autostart/tickwell.desktop"

start_mapped_clock
wait_outer 10 "$CLOCK_WIN" 40 40 150 150
settled_shot analog "$CLOCK_WIN" 30 c0c0c0
geometry "$CLOCK_WIN"
CW="$WX $WY $WW $WH"
analog_yellow=$(count_colour analog $CW ffff00)
[ "$analog_yellow" -gt 0 ] || soft_fail "the analog face shows no hour mark before the dialog"

# enter_for_ok: Enter presses the default button; should it not, the test
# goes on by clicking "Ok" itself, so that the later checks still run.
enter_for_ok() {
    xdotool key Return
    poll_until 10 dialog_closed && return 0
    soft_fail "Enter did not press the default button Ok"
    press_du "$OK_BUTTON"
    wait_until 10 "Ok to close the dialog" dialog_closed
}

check "Config ... opens the dialog, laid out as its template"
open_config
# A dialog unit is a quarter of the font's average character width across
# and an eighth of its height down: 1 to 3 pixels for an 8 point font.
for axis in "across $DW $DLG_W" "down $DH $DLG_H"; do
    read -r name px du <<<"$axis"
    [ "$px" -ge "$du" ] && [ "$px" -le $((3 * du)) ] && ok "$name: $px pixels for $du dialog units" ||
        soft_fail "the dialog is $px pixels $name for $du dialog units"
done
settled_shot config "$DLG"
geometry "$DLG"
# The picture for the README, kept once the dialog has been seen to work.
crop config "$OX" "$OY" "$OW" "$OH" "$E2E_TMP/config-dialog.png"

check "Digital, then Enter: Type=2, all thirteen colours, a digital face"
press_du "$DIGITAL"
enter_for_ok
wait_ini 10 "$INI" Clock Type 2
ok "Type=2"
# A palette of 256 colours keeps the picture of the dialog small.
convert "$E2E_TMP/config-dialog.png" -strip PNG8:"$E2E_TMP/config-small.png"
publish_picture "$E2E_TMP/config-small.png" config.png
# Default colours as unsigned decimal COLORREFs.
for kv in Numbers=8421504 Background=12632256 Hilight=8421504 Shadow=16777215 TextHilight=16777215 \
    TextShadow=0 Face=8421504 HourMark=65535 FaceHilight=16777215 FaceShadow=0 MinuteHand=16711680 \
    HourHand=255 SecondHand=16777215; do
    expect_ini "$INI" Colors "${kv%%=*}" "${kv#*=}"
done
ini_parses "$INI" || soft_fail "TIKWEL.INI does not parse"
# The repaint follows the dialog's end: wait for the hour marks to go.
no_marks() {
    settled_shot digital "$CLOCK_WIN" 30 c0c0c0
    [ "$(count_colour digital $CW ffff00)" -eq 0 ]
}
poll_until 10 no_marks && ok "no hour marks any more" ||
    soft_fail "$(count_colour digital $CW ffff00) yellow pixels: still an analog face"
[ "$(region_sum digital $CW)" != "$(region_sum analog $CW)" ] || soft_fail "the clock looks the same as before"
[ "$(count_colour digital $CW 808080)" -ge 100 ] && ok "digital text in Numbers grey" ||
    soft_fail "no text in Numbers grey on the digital face"

check "Auto Load ticked, then Ok: the load line and the autostart entry"
open_config
press_du "$AUTOLOAD"
press_du "$OK_BUTTON"
answer_build_tree_box
wait_until 10 "Ok to close the dialog" dialog_closed
has_entry() { ini_get "$WININI" windows load | tr ' ' '\n' | grep -qxF "$TW_BIN"; }
if poll_until 10 has_entry; then
    ok "load=$(ini_get "$WININI" windows load)"
else
    soft_fail "WIN.INI load line is '$(ini_get "$WININI" windows load)', without $TW_BIN"
fi
ini_get "$WININI" windows load | tr ' ' '\n' | grep -qxF /usr/bin/other-program ||
    soft_fail "the other program's entry left the load line"
if poll_until 10 test -f "$AUTOSTART"; then
    ok "$AUTOSTART exists"
    grep -q "^Exec=.*$TW_BIN" "$AUTOSTART" && ok "it starts $TW_BIN" ||
        soft_fail "$AUTOSTART does not start $TW_BIN: $(grep '^Exec' "$AUTOSTART")"
    command -v desktop-file-validate >/dev/null &&
        { desktop-file-validate "$AUTOSTART" && ok "valid desktop entry" || soft_fail "desktop-file-validate rejects $AUTOSTART"; }
else
    soft_fail "no autostart entry $AUTOSTART"
fi
expect_ini "$INI" Clock Type 2

check "Auto Load unticked, then Enter: both gone, the rest kept"
open_config
press_du "$AUTOLOAD"
enter_for_ok
if poll_until 10 eval '! has_entry'; then
    ok "load=$(ini_get "$WININI" windows load)"
else
    soft_fail "the load line still holds the program: '$(ini_get "$WININI" windows load)'"
fi
expect_ini "$WININI" windows load /usr/bin/other-program
expect_ini "$WININI" windows run ""
expect_ini "$WININI" Desktop Wallpaper "(None)"
poll_until 10 eval '! test -e "$AUTOSTART"' && ok "autostart entry removed" || soft_fail "$AUTOSTART is still there"
[ "$(md5sum <"$XDG_CONFIG_HOME/autostart/other.desktop" 2>/dev/null)" = "$OTHER_SUM" ] ||
    soft_fail "another program's autostart entry was changed or removed"

alive "$CLOCK_PID" || fail "the clock ended"
e2e_finish
