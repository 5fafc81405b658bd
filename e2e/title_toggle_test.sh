#!/bin/bash
# A double-click on the face gives the clock a title bar and keeps its outer
# rectangle; a second one takes the title bar away again. Each writes Title.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

# The window manager may round the client size to the frame it draws.
TOLERANCE=2

new_profile
write_ini "$INI" <<'EOF'
[Clock]
Top=1
Version=544
X=120
Y=80
Width=160
Height=140
EOF
start_clock
clock_window
wait_until 20 "the clock to be mapped" mapped "$CLOCK_WIN"
wait_outer 10 "$CLOCK_WIN" 120 80 160 140
ok "clock at $(outer_str)"
undecorated "$CLOCK_WIN" || fail "the clock starts with a frame ($FL,$FR,$FT,$FB) although Title is absent"

double_click_face() {
    geometry "$1"
    xdotool mousemove --sync $((WX + WW / 2)) $((WY + WH / 2))
    xdotool click --repeat 2 --delay 80 1
}

# Table: the state a double-click leads to, and the Title it writes.
for step in "titled 1" "undecorated 0"; do
    read -r state title <<<"$step"
    check "double-click on the face: $state, Title=$title, same outer rectangle"
    # Let the previous double-click be over before this one starts.
    sleep 0.6
    double_click_face "$CLOCK_WIN"
    if poll_until 10 "$state" "$CLOCK_WIN"; then
        geometry "$CLOCK_WIN"
        ok "$state: frame $FL,$FR,$FT,$FB"
    else
        geometry "$CLOCK_WIN"
        soft_fail "after the double-click the window is not $state (frame $FL,$FR,$FT,$FB)"
    fi
    wait_ini 10 "$INI" Clock Title "$title"
    ok "Title=$title"
    if poll_until 5 outer_is "$CLOCK_WIN" 120 80 160 140 "$TOLERANCE"; then
        ok "outer $(outer_str)"
    else
        soft_fail "outer rectangle is $(outer_str), expected (120,80) 160x140"
    fi
    mapped "$CLOCK_WIN" || soft_fail "the clock is no longer mapped after the double-click"
done

e2e_finish
