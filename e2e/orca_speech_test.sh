#!/bin/bash
# What Orca itself says, keyboard only: the window menu opened from the
# keyboard says its first entry and nothing after it, a box in Options is
# said by its own name inside its group, a colour entry with its colour,
# the focus is back on Custom after the colour chooser closes (Esc or
# Enter), the about box is read whole, and the time with AM or PM, on
# request, with no malformed announcement at the turn of a minute.
#
# Orca runs headless on the test's own buses, speaking through
# speech-dispatcher and espeak-ng into a null audio device, in a PID
# namespace of its own (it refuses to start beside another Orca of the
# same user, and would kill the others with --replace); its debug log is
# read for its "SPEECH OUTPUT:" lines. xfwm4 unless told: under it the
# toolkit alone would hand the focus to Ok after the chooser.
E2E_WM=${E2E_WM:-xfwm4}
source "$(dirname "$0")/lib.sh"
command -v orca >/dev/null && command -v speech-dispatcher >/dev/null || {
    echo "missing orca or speech-dispatcher (run tools/install-deps.sh)" >&2
    exit 2
}
e2e_init "$@"
start_a11y_bus

ORCA_HOME="$E2E_TMP/orca-home"
ORCA_LOG="$E2E_TMP/orca.log"
ORCA_MARK=1

# start_orca: Orca with a private HOME and settings; waits until it speaks.
start_orca() {
    mkdir -p "$ORCA_HOME/.config/speech-dispatcher"
    # ALSA's null device: the speech is made and thrown away.
    printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$ORCA_HOME/.asoundrc"
    cat >"$ORCA_HOME/.config/speech-dispatcher/speechd.conf" <<EOF
AudioOutputMethod "alsa"
DefaultModule espeak-ng
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
LogDir "$E2E_TMP"
EOF
    # Everything Orca starts (speech-dispatcher and its module among them)
    # lives in the namespace and ends with it: its first process is Orca,
    # and the kernel stops the rest when it goes; unshare kills Orca when
    # it is stopped itself.
    # Without root a PID namespace needs a user namespace of its own, in
    # which the user stays itself: D-Bus tells Orca's credentials by uid.
    local own=()
    [ "$(id -u)" -eq 0 ] || own=(--user --map-current-user)
    HOME="$ORCA_HOME" XDG_CONFIG_HOME="$ORCA_HOME/.config" XDG_DATA_HOME="$ORCA_HOME/.local/share" \
        XDG_CACHE_HOME="$ORCA_HOME/.cache" \
        unshare "${own[@]}" --pid --fork --mount-proc --kill-child \
        /usr/bin/python3 "$E2E_DIR/atspi/orca_logged.py" --debug-file "$ORCA_LOG" \
        >"$E2E_TMP/orca.out" 2>&1 &
    local unshare=$!
    track_pid "$unshare"
    # unshare ignores TERM while it waits for Orca; Orca, stopped first
    # (the harness stops the last started first), ends the namespace.
    wait_until 10 "Orca's process" eval 'pgrep -P "$unshare" >/dev/null'
    track_pid "$(pgrep -P "$unshare" | head -n 1)"
    wait_until 60 "Orca to speak" grep -q "SPEECH OUTPUT: 'Screen reader on.'" "$ORCA_LOG"
    log "orca speaking"
}

# What Orca said since the last mark, one utterance a line, without its
# echo of the keys pressed.
said() {
    tail -n +"$ORCA_MARK" "$ORCA_LOG" 2>/dev/null | sed -n "s/^.* - SPEECH OUTPUT: '\\(.*\\)' *{.*/\\1/p" |
        sed 's/ *$//' | grep -Evx '(left shift|right shift|shift|tab|return|escape|space|F10|down|up|end|home|KP_Enter|enter)'
}
mark() { ORCA_MARK=$(($(wc -l <"$ORCA_LOG") + 1)); }
_heard() { said | grep -Eq -- "$1"; }
# hear SECONDS WHAT REGEX: waits until Orca says a line matching REGEX
# (since the last mark); a soft failure, showing what it said, if not.
hear() {
    if poll_until "$1" _heard "$3"; then
        ok "$2"
        return 0
    fi
    soft_fail "$2: Orca said: $(said | paste -sd'|' -)"
    return 1
}
# not_said REGEX WHAT: nothing said since the mark matches.
not_said() {
    if _heard "$1"; then soft_fail "$2: $(said | grep -E -- "$1" | head -n 1)"; else ok "$2"; fi
}
# press KEY REGEX WHAT: marks, presses the key, waits for what it makes Orca say.
press() {
    mark
    xdotool key "$1"
    hear 30 "$3" "$2"
}

# What Orca said goes with the diagnostics of a failed test.
eval "_lib_$(declare -f e2e_diagnostics)"
e2e_diagnostics() {
    _lib_e2e_diagnostics
    echo "---- what Orca said"
    ORCA_MARK=1 said | tail -n 60
    keep_artifact "$ORCA_LOG" orca.log
}

new_profile
write_ini "$INI" <<'EOF_INI'
[Clock]
Top=0
Version=544
X=200
Y=150
Width=160
Height=80
Type=2
ShowSeconds=0
TypeFace=DejaVu Sans
EOF_INI
start_orca
mark
start_mapped_clock

check "the clock is read with the time, with AM or PM, when it gets the focus"
# The window manager may have given it the focus as it came up already.
xdotool windowactivate --sync "$CLOCK_WIN" >/dev/null 2>&1
hear 30 "the frame Tikwel" '^Tikwel frame\.?$'
# The half of the day as the machine's clock has it (the tests run in UTC).
half=$(LC_ALL=C date +%p)
hear 30 "the time with $half" "^1?[0-9]:[0-5][0-9] $half\\.?\$"

check "the time is there on request, and the turn of the minute is told nowhere wrongly"
description() { atspi tree "$CLOCK_PID" 2>/dev/null | sed -n 's/^1 frame | Tikwel | \([^|]*\) |.*/\1/p'; }
_turned() { now=$(description) && [ -n "$now" ] && [ "$now" != "$1" ]; }
first=$(description)
wait_until 75 "the minute to turn from $first" _turned "$first"
press KP_Enter "^Tikwel frame $now\\.?\$" "where am I after the minute turned: 'Tikwel frame $now'"
if grep -q "bad content sent to speak" "$ORCA_LOG"; then
    soft_fail "Orca was given something other than text to speak: $(grep -m 1 'bad content' "$ORCA_LOG")"
else
    ok "nothing but text given to Orca to speak"
fi

check "Shift+F10 says the menu's first entry, and nothing after it"
press shift+F10 '^Move\.?$' "the first entry, Move"
menu_mark=$ORCA_MARK
# The next entry said shows that Orca has dealt with all that came before
# (Down passes over Size, greyed while the clock has no title bar).
press Down '^Minimize' "Down goes on to Minimize"
ORCA_MARK=$menu_mark
said_since_menu=$(said)
if grep -q 'Tikwel frame' <<<"$said_since_menu"; then
    soft_fail "the clock was said again while the menu was open: $(paste -sd'|' - <<<"$said_since_menu")"
else
    ok "the clock is not said while the menu is open"
fi

check "the configuration dialog from the menu, and a box of Options"
press End '^Config \.\.\.$' "End goes to Config ..."
press Return 'Tickwell Config dialog' "the dialog Tickwell Config"
hear 30 "the focus on Ok" '^Ok push button'
press Tab '^Cancel push button' "Tab: Cancel"
press Tab '^Analog' "Tab: Analog"
press Tab '^Digital' "Tab: Digital"
mark
xdotool key Tab
hear 15 "the group as the focus comes into it" '^Options panel\.?$'
hear 10 "Stay on top by its own name" '^Stay on top check box not checked\.?$'
press Tab '^Auto Load check box not checked\.?$' "Tab: Auto Load by its own name, the group not again"
not_said '^Options' "the group is said once"
for box in "Show Seconds" "Save Position" "Has Title" "3D Clock"; do
    press Tab "^$box check box" "Tab: $box"
done

check "a colour entry is read with its colour"
press Tab 'DejaVu Sans' "Tab: the font list, on DejaVu Sans"
press Tab '^Numbers, grey\.?$' "Tab: the colour list, Numbers, grey"
press Down '^Background, light grey\.?$' "Down: Background, light grey"

check "after the colour chooser the focus is back on Custom"
press Tab '^Reset push button' "Tab: Reset"
press Tab '^Custom push button' "Tab: Custom"
for closing in Escape Return; do
    press space 'Select Color dialog' "Space opens the chooser"
    mark
    xdotool key "$closing"
    hear 30 "$closing closes it: Custom again" '^Custom push button'
    not_said '^Ok push button' "the focus is not on Ok after $closing"
done
# Where the focus really is: Space on Custom opens the chooser once more
# (on Ok it would close the dialog).
press space 'Select Color dialog' "Space after the chooser opens it again"
press Escape '^Custom push button' "and Esc brings the focus back to Custom"
CONFIG=$(xdotool search --all --onlyvisible --pid "$CLOCK_PID" --name '^Tickwell Config$' 2>/dev/null | head -n 1)
[ -n "$CONFIG" ] && ok "the dialog is still open" || soft_fail "the dialog closed"
mark
xdotool key Escape
no_window() { [ -z "$(xdotool search --all --onlyvisible --pid "$CLOCK_PID" --name "$1" 2>/dev/null)" ]; }
wait_until 30 "the dialog to close" no_window '^Tickwell Config$'

check "the about box is read whole"
xdotool windowactivate --sync "$CLOCK_WIN" >/dev/null 2>&1
press shift+F10 '^Move\.?$' "the menu"
press End '^Config \.\.\.$' "End"
press Up '^About \.\.\.$' "Up: About ..."
press Return '^About Tickwell dialog Tickwell for Microsoft Windows 3\.1 Version 2\.2\.?$' \
    "About Tickwell dialog Tickwell for Microsoft Windows 3.1 Version 2.2"
hear 30 "then its Ok button" '^Ok push button'
xdotool key Return
wait_until 30 "the about box to close" no_window '^About Tickwell$'

e2e_finish
