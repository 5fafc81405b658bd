#!/bin/bash
# A digital clock's tick, once it has seen a tail before, reaches the
# screen as a copy from a pixmap the X server keeps of that tail, and the
# clock's own picture is written only when something reads it. What the
# screen shows must still be, pixel for pixel, what a fresh clock's full
# paint of the same second shows: after ticks of tails new and seen
# before, after a minimize and restore (an expose, paint from the
# picture), and the pixmaps go with the font (a resize makes a new one).
# The time of day comes from a file, so that each tick is chosen.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

# The variables of a frozen clock whose time is read from FILE at each look.
frozen_at() {
    mapfile -t FAKE < <(faketime_env "2026-01-01 00:00:00" | grep -v '^FAKETIME=')
    FAKE+=("FAKETIME_TIMESTAMP_FILE=$1")
}
set_time() { echo "2026-01-01 $1" >"$TIME_FILE"; }

pixmaps() { DISPLAY=$DISPLAY perl "$E2E_DIR/xpixmaps.pl" "$(printf '%x' "$1")"; }
pixmaps "$(xdotool search --maxdepth 1 --name '' 2>/dev/null | head -n 1)" >/dev/null 2>&1 || status=$?
if [ "${status:-0}" -eq 2 ]; then
    echo "the X server has no resource extension to count pixmaps with"
    exit 77
fi

# start_digital X Y: a digital clock with seconds, 480x240 at (X, Y) with no
# title bar; sets CLOCK_PID and CLOCK_WIN.
start_digital() {
    new_clock_profile Type=2 ShowSeconds=1 Title=0 "X=$1" "Y=$2" Width=480 Height=240
    start_clock "${FAKE[@]}"
    clock_window
    wait_until 20 "the clock to be mapped" mapped "$CLOCK_WIN"
    stable_geometry "$CLOCK_WIN"
}

face_sum() {
    geometry "$1" || return 1
    screenshot "$2"
    FACE_SUM=$(region_sum "$2" "$WX" "$WY" "$WW" "$WH")
}

# tick_to TIME: the clock's next tick shows TIME; waits until the screen does.
tick_to() {
    face_sum "$TICKED" before
    local was=$FACE_SUM
    set_time "$1"
    _moved() { face_sum "$TICKED" ticked && [ "$FACE_SUM" != "$was" ]; }
    wait_until 10 "the clock to show $1" _moved
    # The picture of the next tick (the same second) is the same.
    settled_shot ticked "$TICKED"
}

# same_as_fresh WHAT WINDOW NAME: the ticked clock's client area equals
# that of the fresh clock WINDOW.
same_as_fresh() {
    local fresh=$2
    check "$1: the screen shows what a full paint of the second shows"
    _same() {
        face_sum "$TICKED" ticked || return 1
        local ticked=$FACE_SUM
        face_sum "$fresh" fresh || return 1
        [ "$ticked" = "$FACE_SUM" ]
    }
    if poll_until 5 _same; then
        ok "the two client areas are alike"
    else
        keep_artifact "$SHOT" "$3.png"
        soft_fail "$1: the ticked clock's picture differs from a fresh clock's"
    fi
}

# The clocks to compare with: their first paints, at the seconds the other
# is given last. A frozen clock never draws again.
fresh_at() {
    TIME_FILE="$E2E_TMP/fresh-$1"
    set_time "$1"
    frozen_at "$TIME_FILE"
    start_digital 500 "$2"
    settled_shot "fresh-$1" "$CLOCK_WIN"
}
fresh_at 21:09:38 0
FRESH_38=$CLOCK_WIN
fresh_at 21:09:39 260
FRESH_39=$CLOCK_WIN

TIME_FILE="$E2E_TMP/now"
set_time 21:08:36
frozen_at "$TIME_FILE"
start_digital 0 0
TICKED=$CLOCK_WIN
settled_shot start "$TICKED"
read -r BASE_COUNT _ <<<"$(pixmaps "$TICKED")"
log "the clock holds $BASE_COUNT pixmaps on the server after its first paint"

# New tails, then the same ones a minute later: those come from the server.
# (The first tick tells the clock that its pushes go straight to the server.)
for t in 21:08:37 21:08:38 21:08:39 21:09:37; do
    tick_to "$t"
done
check "the tails are kept on the server"
read -r COUNT BYTES <<<"$(pixmaps "$TICKED")"
[ "$COUNT" -gt "$BASE_COUNT" ] ||
    fail "no pixmap of a tail on the server ($COUNT, $BASE_COUNT after the first paint)"
ok "$COUNT pixmaps, $BYTES bytes"
tick_to 21:09:38
check "the tail seen before came from the pixmap kept"
read -r AGAIN _ <<<"$(pixmaps "$TICKED")"
[ "$AGAIN" -eq "$COUNT" ] || fail "$AGAIN pixmaps after a tail seen before, $COUNT before it"
ok "still $AGAIN pixmaps"
same_as_fresh "after ticks of new tails and one seen before" "$FRESH_38" ticks

check "a tick while minimized, then restored"
xdotool windowminimize "$TICKED"
wait_until 10 "the clock to be minimized" iconic "$TICKED"
set_time 21:09:39
sleep 2
xdotool windowmap "$TICKED" windowactivate "$TICKED" >/dev/null 2>&1 || true
wait_until 10 "the clock to be shown again" mapped "$TICKED"
ok "shown again"
same_as_fresh "after a minimize and restore" "$FRESH_39" restore

check "a resize, which gives the face a new font, takes the old font's pixmaps away"
for t in 21:09:40 21:09:41 21:09:42; do
    tick_to "$t"
done
read -r COUNT _ <<<"$(pixmaps "$TICKED")"
[ "$COUNT" -gt "$BASE_COUNT" ] || fail "no pixmap of a tail on the server after the restore"
xdotool windowsize "$TICKED" 400 200
_resized() { geometry "$TICKED" && [ "$WW" -eq 400 ] && [ "$WH" -eq 200 ]; }
wait_until 10 "the clock to be 400x200" _resized
settled_shot resized "$TICKED"
read -r AFTER _ <<<"$(pixmaps "$TICKED")"
# The paint at the new size may keep its own band.
[ "$AFTER" -le $((BASE_COUNT + 1)) ] ||
    fail "$AFTER pixmaps after the resize, $COUNT before it and $BASE_COUNT after the first paint"
ok "$AFTER pixmaps"

e2e_finish
