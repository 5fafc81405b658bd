#!/bin/bash
# After the clock was covered by another window, or minimized and
# restored, the screen shows its whole face again, pixel for pixel, not
# what was there before: the clock's window has no background and no copy
# of its own on the server's side, and a tick puts back only what it
# changes. The time of day is frozen, so the face never changes and what
# the screen shows after each disturbance must be exactly what it showed
# before.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

mapfile -t FAKE < <(faketime_env "2026-01-01 21:08:37")
COVER=ff00ff

# The client area of the clock as the screen shows it, as a checksum; sets
# FACE_SUM (and WX WY WW WH).
face_sum() {
    geometry "$CLOCK_WIN" || return 1
    screenshot face
    FACE_SUM=$(region_sum face "$WX" "$WY" "$WW" "$WH")
}
_face_back() { face_sum && [ "$FACE_SUM" = "$BEFORE" ]; }

# expect_face_back WHAT: waits for the screen to show the face it showed
# before; on a fault, says how much of the cover or of black is left.
expect_face_back() {
    check "the screen shows the whole face again $1"
    if poll_until 5 _face_back; then
        ok "the client area ${WW}x${WH} at ($WX,$WY) is as before"
    else
        keep_artifact "$SHOT" "expose-$E2E_WM-$CASE.png"
        soft_fail "$1: the client area differs from before ($(count_colour face "$WX" "$WY" "$WW" "$WH" "$COVER") pixels of the cover, $(count_colour face "$WX" "$WY" "$WW" "$WH" 000000) black)"
    fi
}

_cover_window() {
    COVER_WIN=$(xdotool search --classname '^tickwell-e2e-cover$' 2>/dev/null | while read -r w; do
        mapped "$w" && echo "$w"
    done | head -n 1)
    [ -n "$COVER_WIN" ]
}
_covers() {
    screenshot covered
    [ "$(count_colour covered "$WX" "$WY" "$WW" "$WH" "$COVER")" -eq $((WW * WH)) ]
}

# Table: face type, title bar, what is done to the window.
while IFS='|' read -r type title disturbance; do
    [ -n "$type" ] || continue
    CASE="type$type-title$title-$disturbance"
    new_profile
    write_ini "$INI" <<EOF2
[Clock]
Version=544
Top=0
Type=$type
Title=$title
ShowSeconds=1
X=120
Y=100
Width=300
Height=240
EOF2
    start_mapped_clock "${FAKE[@]}"
    stable_geometry "$CLOCK_WIN"
    settled_shot start "$CLOCK_WIN" 20
    face_sum
    BEFORE=$FACE_SUM
    log "type $type, title $title: the face of ${WW}x${WH} at ($WX,$WY)"

    case $disturbance in
    cover)
        check "type $type, title $title: covered whole by another window, then uncovered"
        # A flat window of one colour over the whole clock, with room for
        # its own title bar.
        xlogo -name tickwell-e2e-cover -bg "#$COVER" -fg "#$COVER" -geometry $((WW + 80))x$((WH + 160))+$((WX - 40))+$((WY - 80)) \
            >/dev/null 2>&1 &
        COVER_PID=$!
        track_pid "$COVER_PID"
        wait_until 10 "the covering window to be mapped" _cover_window
        # Kept above, as a pager asks: a window manager may refuse to raise
        # a window that asks for the focus itself.
        perl "$E2E_DIR/xsend.pl" "$COVER_WIN" _NET_WM_STATE 1 _NET_WM_STATE_ABOVE 0 2
        xdotool windowmove "$COVER_WIN" $((WX - 40)) $((WY - 80)) >/dev/null 2>&1
        if ! poll_until 10 _covers; then
            keep_artifact "$SHOT" "expose-cover-$E2E_WM-$CASE.png"
            geometry "$COVER_WIN"
            fail "the covering window does not cover the clock; it is at $(outer_str)"
        fi
        pid_signal TERM "$COVER_PID"
        wait "$COVER_PID" 2>/dev/null
        expect_face_back "after the window over it went away"
        ;;
    minimize)
        check "type $type, title $title: minimized, then restored"
        xdotool windowminimize "$CLOCK_WIN"
        wait_until 10 "the clock to be minimized" iconic "$CLOCK_WIN"
        # Iconic is what the window manager says it is about to do; hidden
        # (unmapped, or kept mapped for its previews and marked so, as
        # mutter does) is done.
        wait_until 10 "the minimized clock to be hidden" \
            eval '! mapped "$CLOCK_WIN" || has_state "$CLOCK_WIN" _NET_WM_STATE_HIDDEN'
        xdotool windowactivate "$CLOCK_WIN" >/dev/null 2>&1 || xdotool windowmap "$CLOCK_WIN"
        wait_until 10 "the clock to be restored" mapped "$CLOCK_WIN"
        stable_geometry "$CLOCK_WIN"
        expect_face_back "after it was restored"
        ;;
    esac
    close_window "$CLOCK_WIN"
    wait_exit "$CLOCK_PID" 15
done <<'TABLE'
1|1|cover
2|0|cover
1|0|minimize
2|1|minimize
TABLE

e2e_finish
