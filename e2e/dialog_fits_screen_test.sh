#!/bin/bash
# A dialog stays within the screen it opens on when the toolkit both scales
# the screen and enlarges its text: QT_SCALE_FACTOR=2 with QT_FONT_DPI=144
# on 1366x768 makes 3 device pixels of one of ours, and the configuration
# dialog in its template's font would be 1383x966, with Ok and Cancel off
# the screen and no way to resize or scroll to them.
source "$(dirname "$0")/lib.sh"
E2E_SCREEN_W=1366
E2E_SCREEN_H=768
e2e_init "$@"

new_profile
write_ini "$INI" <<'EOF_INI'
[Clock]
Version=544
X=10
Y=10
Width=100
Height=60
Type=2
EOF_INI
start_clock QT_SCALE_FACTOR=2 QT_FONT_DPI=144

# expect_on_screen NAME: the dialog so named, frame included, is on the screen.
expect_on_screen() {
    find_mapped_window "$CLOCK_PID" "$1" 20
    stable_geometry "$FOUND_WIN"
    geometry "$FOUND_WIN"
    if [ "$OX" -ge 0 ] && [ "$OY" -ge 0 ] && [ $((OX + OW)) -le "$E2E_SCREEN_W" ] &&
        [ $((OY + OH)) -le "$E2E_SCREEN_H" ]; then
        ok "$1 is $(outer_str), on the ${E2E_SCREEN_W}x${E2E_SCREEN_H} screen"
    else
        soft_fail "$1 is $(outer_str), not within the ${E2E_SCREEN_W}x${E2E_SCREEN_H} screen"
    fi
}

# No "Top" yet: the about box comes first, as at a first start.
check "the about box fits the screen"
expect_on_screen "About Tickwell"
net_close "$FOUND_WIN"
wait_until 10 "the about box to close" eval '! mapped '"$FOUND_WIN"
clock_window
wait_until 20 "the clock to be mapped" mapped "$CLOCK_WIN"

check "the configuration dialog fits the screen"
open_clock_menu
xdotool key End Return
expect_on_screen "Tickwell Config"
net_close "$FOUND_WIN"
wait_until 10 "the dialog to close" eval '! mapped '"$FOUND_WIN"

e2e_finish
