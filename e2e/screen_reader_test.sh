#!/bin/bash
# What a screen reader gets, read through AT-SPI on a private session bus:
# the clock as a frame named by its title with the time to the minute, no
# announcement every second, the window menu named and focused on opening,
# the dialogs as dialogs, their groups and lists named by their captions,
# the radio buttons as radio buttons, the colour bar by its colour, one
# focus on one entry when Tab enters a list, and the program's own name.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
start_a11y_bus

new_clock_profile X=200 Y=150 Width=160 Height=80 Type=2 ShowSeconds=1 'TypeFace=DejaVu Sans'
start_mapped_clock

TREE="$E2E_TMP/tree.txt"
snapshot() { atspi tree "$CLOCK_PID" >"$TREE" 2>"$E2E_TMP/probe.err"; }
# in_tree REGEX WHAT: a soft check that a line of the last snapshot matches.
in_tree() {
    if grep -Eq -- "$1" "$TREE"; then ok "$2"; else soft_fail "$2: no line matches /$1/"; fi
}
not_in_tree() {
    if grep -Eq -- "$1" "$TREE"; then soft_fail "$2: $(grep -E -- "$1" "$TREE" | head -n 1)"; else ok "$2"; fi
}
_tree_matches() { snapshot && grep -Eq -- "$1" "$TREE"; }

# listen SECONDS NAME: records the clock's events in the background into
# $E2E_TMP/NAME.events; listen_done waits for the end of it.
listen() {
    EVENTS="$E2E_TMP/$2.events"
    atspi listen "$CLOCK_PID" "$1" >"$EVENTS" 2>"$E2E_TMP/$2.err" &
    LISTENER=$!
    track_pid "$LISTENER"
    wait_until 20 "the AT-SPI listener to start" grep -q '^listening' "$EVENTS"
}
listen_done() { wait "$LISTENER" 2>/dev/null; }
# listen_stop: ends the listening at once, once what it waited for came.
listen_stop() {
    pid_signal TERM "$LISTENER"
    wait "$LISTENER" 2>/dev/null
}
# Focus events only, in order: "role | name | parent role | parent name | extra".
focus_events() { grep '^object:state-changed:focused | 1 |' "$EVENTS" | cut -d'|' -f3-; }

# menu_focused N: N entries of the window menu have had the focus.
menu_focused() { [ "$(focus_events | grep -c '^ menu item | [^|]* | popup menu |')" -ge "$1" ]; }

# ---- the application and the clock window ----------------------------------

check "the application is named Tickwell, the clock is a frame named Tikwel"
wait_until 20 "the clock's window in the accessibility tree" _tree_matches '^1 '
in_tree '^0 application \| Tickwell \|' "application named Tickwell"
in_tree '^1 frame \| Tikwel \|' "the clock is a frame named Tikwel"

check "the time to the minute is the clock's description"
# The face's own text without seconds, twelve-hour, as the clock shows
# it, and the half of the day, which the face leaves to the eye.
before=$(LC_ALL=C date '+%-l:%M %p' | tr -d ' ')
snapshot
after=$(LC_ALL=C date '+%-l:%M %p' | tr -d ' ')
[ "$before" = 0:* ] && before="12:${before#0:}"
[ "$after" = 0:* ] && after="12:${after#0:}"
desc=$(sed -n 's/^1 frame | Tikwel | \([^|]*\) |.*/\1/p' "$TREE" | tr -d ' ')
if [ "$desc" = "$before" ] || [ "$desc" = "$after" ]; then
    ok "description $desc"
else
    soft_fail "the clock's description is '$desc', expected '$before'"
fi

check "a clock showing seconds announces no change of its own every second"
listen 3.5 ticks
listen_done
# The clock's window: the object whose parent is the application.
changes=$(grep -cE '^object:property-change:accessible-(name|description) \| [0-9-]+ \| [^|]* \| [^|]* \| application \|' "$EVENTS")
# One change is the turn of a minute inside the 3.5 s.
if [ "$changes" -le 1 ]; then
    ok "$changes change(s) in 3.5 s"
else
    soft_fail "$changes name or description changes in 3.5 s: $(grep -m 3 'property-change' "$EVENTS")"
fi

# ---- the window menu -----------------------------------------------------------

check "Shift+F10 opens the window menu, named, with its first entry focused"
pointer_to 900 700
focus_window "$CLOCK_WIN"
listen 30 menu
# Each key once the focus it moved has been told.
xdotool key shift+F10
wait_until 10 "an entry of the menu focused" menu_focused 1
xdotool key End
wait_until 10 "End to move the focus in the menu" menu_focused 2
xdotool key Home
wait_until 10 "Home to move the focus in the menu" menu_focused 3
xdotool key Escape
listen_stop
first=$(focus_events | head -n 1)
case "$first" in
" menu item | Move | popup menu | Tikwel |"*) ok "the menu opens on Move, in a menu named Tikwel" ;;
*) soft_fail "the first focus after Shift+F10 was '$first'" ;;
esac
items=$(grep -o 'items=.*' "$EVENTS" | head -n 1)
case "$items" in
*";Close[Alt+F4];"*) ok "Close is named Close, with Alt+F4 as its key binding" ;;
*) soft_fail "the menu's items are '$items'" ;;
esac
[[ "$items" == *'\t'* ]] && soft_fail "an item's name holds a tab: $items"
order=$(focus_events | cut -d'|' -f2 | sed 's/^ *//; s/ *$//' | head -n 3 | paste -sd/ -)
[ "$order" = "Move/Config .../Move" ] && ok "End and Home go to the last and the first entry" ||
    soft_fail "focus went $order after Shift+F10, End, Home (expected Move/Config .../Move)"

# ---- the configuration dialog --------------------------------------------------

check "the configuration dialog is a dialog, opened and announced as one"
# Opened with the mouse this time: Up from the first entry (or, where no
# entry is focused, from none) is the last one.
right_click_menu() {
    open_clock_menu
}
listen 30 config
right_click_menu
xdotool key Up Return
find_mapped_window "$CLOCK_PID" "Tickwell Config" 10
CONFIG=$FOUND_WIN
# The lists are filled before the dialog is shown: whatever focus that
# moved is told before the dialog's activation.
poll_until 10 grep -q '^window:activate | [0-9]* | dialog | Tickwell Config |' "$EVENTS"
listen_stop
grep -q '^window:activate | [0-9]* | dialog | Tickwell Config |' "$EVENTS" &&
    ok "window:activate from the dialog Tickwell Config" ||
    soft_fail "no window:activate from a dialog named Tickwell Config"
# Filling the lists (the stored font selected) moves no focus: the dialog
# opens on its first button, and nothing else is said to have the focus.
stray=$(focus_events | grep '^ list item')
[ -z "$stray" ] && ok "no entry of a list took the focus while the dialog was filled" ||
    soft_fail "a list entry was said to have the focus as the dialog opened: $stray"
wait_until 10 "the dialog in the tree" _tree_matches '^1 [a-z ]+ \| Tickwell Config \|'
in_tree '^1 dialog \| Tickwell Config \|' "the dialog Tickwell Config"

check "groups, lists and buttons by their captions and roles"
for group in Face Options Font Colors; do
    in_tree "^2 panel \| $group \|" "group $group"
done
in_tree '^2 radio button \| Analog \|.*labelled-by=Face' "Analog: a radio button labelled by Face"
in_tree '^2 radio button \| Digital \|.*checked.*labelled-by=Face' "Digital: a checked radio button labelled by Face"
# The boxes are the group's children, as a toolkit group box's are: a
# screen reader says the group as the focus comes into it and each box by
# its own name (the label of a sibling would be read in place of the name).
in_tree '^3 check box \| Show Seconds \|.*labelled-by=Options' "Show Seconds, in the group Options"
in_tree '^2 panel \| Font \|.*label-for=Font' "the Font group labels the font list"
in_tree '^2 list \| Font \|' "the font list is named Font"
in_tree '^2 list \| Colors \|' "the colour list is named Colors"
not_in_tree '^2 (check box|radio button|push button|list) \|  \|' "no unnamed control"
in_tree '^3 list item \| DejaVu Sans \|.*selected' "the stored font is shown selected"
in_tree '^3 filler \| black \|' "the colour bar is named by the black it shows"

check "Tab into a list: one focus, on the selected entry or else the first"
listen 7 tabs
# From Ok: Cancel, the two face buttons, six boxes, the font list, the colour list.
for i in $(seq 11); do
    xdotool key Tab
    sleep 0.3
done
sleep 0.5
listen_done
font=$(focus_events | grep -E '^ (list|list item) \| [^|]* \| (dialog \| Tickwell Config|list \| Font)' )
[ "$(printf '%s\n' "$font" | grep -c .)" -eq 1 ] && [[ "$font" == " list item | DejaVu Sans | list | Font |"* ]] &&
    ok "the font list: one focus, on DejaVu Sans" ||
    soft_fail "focus on entering the font list: '$font'"
colours=$(focus_events | grep -E '^ (list \| Colors|list item \| [^|]* \| list \| Colors)')
[ "$(printf '%s\n' "$colours" | grep -c .)" -eq 1 ] && [[ "$colours" == " list item | Numbers, grey | list | Colors |"* ]] &&
    ok "the colour list: one focus, on its first entry, read with its colour" ||
    soft_fail "focus on entering the colour list: '$colours'"

check "one object has the focus at a time: the lists hold none once Tab leaves them"
xdotool key Tab
poll_until 5 _tree_matches '^3 push button \| Reset \|.*focused' || soft_fail "Tab from the colour list did not reach Reset"
focused=$(grep -E '^[0-9]+ [^|]*\|[^|]*\|[^|]*\| [^|]*\bfocused\b' "$TREE")
[ "$(printf '%s\n' "$focused" | grep -c .)" -eq 1 ] && ok "only Reset is focused" ||
    soft_fail "focused at once: $(printf '%s' "$focused" | cut -d'|' -f1,2 | paste -sd';' -)"
xdotool key shift+Tab
poll_until 5 _tree_matches '^2 list \| Colors \|.*focused' || soft_fail "Shift+Tab did not go back to the colour list"

check "Reset: the colour bar is named by the colour it now shows"
atspi action "$CLOCK_PID" Reset Press || soft_fail "Reset could not be pressed through AT-SPI"
if poll_until 5 _tree_matches '^3 filler \| grey \|'; then
    ok "the bar is named grey (the digital face's numbers)"
else
    soft_fail "after Reset the bar is $(grep -E '^3 filler' "$TREE")"
fi
in_tree '^3 list item \| Numbers, grey \|.*selected' "Reset shows Numbers selected"

# reenter_colour_list LABEL: Shift+Tab out of the colour list and Tab back
# in; the list must hand its one focus to its first entry, Background.
reenter_colour_list() {
    listen 3 "$1"
    xdotool key shift+Tab
    sleep 0.4
    xdotool key Tab
    sleep 0.6
    listen_done
    colours=$(focus_events | grep -E '^ (list \| Colors|list item \| [^|]* \| list \| Colors)')
    [ "$(printf '%s\n' "$colours" | grep -c .)" -eq 1 ] && [[ "$colours" == " list item | Background, light grey | list | Colors |"* ]] &&
        ok "one focus, on Background" ||
        soft_fail "focus on entering the $1 colour list: '$colours'"
}

check "a list emptied and refilled still hands its focus to its first entry"
# "Analog" refills the colour list with nothing selected; Shift+Tab goes
# back past the font list, now disabled, and Tab comes into the list again.
atspi action "$CLOCK_PID" Analog Toggle || soft_fail "Analog could not be chosen through AT-SPI"
poll_until 5 _tree_matches '^3 list item \| Hour Hand, ' || soft_fail "no analog colour list after Analog"
reenter_colour_list refilled

check "a list that lost its selected entry still hands its focus to its first entry"
# The last entry, "Face Shadow", selected from the keyboard (the list has
# the focus), then "3D Clock" off takes it away.
xdotool key End
poll_until 5 _tree_matches '^3 list item \| Face Shadow, [^|]*\|.*selected' || soft_fail "End did not select Face Shadow"
atspi action "$CLOCK_PID" "3D Clock" Toggle || soft_fail "3D Clock could not be toggled through AT-SPI"
poll_until 5 eval '! _tree_matches "^3 list item \\| Face Shadow, "' || soft_fail "Face Shadow is still listed"
reenter_colour_list shortened
net_close "$CONFIG"
wait_until 10 "the configuration dialog to close" eval '! mapped '"$CONFIG"

# ---- the about box --------------------------------------------------------------

check "the about box is a dialog described by its text, as a message box's is read"
right_click_menu
xdotool key Up Up Return
find_mapped_window "$CLOCK_PID" "About Tickwell" 10
ABOUT=$FOUND_WIN
wait_until 10 "the about box in the tree" _tree_matches '^1 [a-z ]+ \| About Tickwell \|'
in_tree '^1 dialog \| About Tickwell \|' "the dialog About Tickwell"
in_tree '^1 dialog \| About Tickwell \| Tickwell for Microsoft Windows 3.1 Version 2.2 \|' \
    "the whole text is the dialog's description"
for text in Tickwell for "Microsoft Windows 3.1" "Version 2.2"; do
    # Each text says it is the dialog's, so that it is read once, in the
    # description, and never as a stray label.
    in_tree "^2 label \| $text \| [^|]* \| [^|]* \| label-for=About Tickwell\$" "the text '$text'"
done
net_close "$ABOUT"
wait_until 10 "the about box to close" eval '! mapped '"$ABOUT"

e2e_finish
