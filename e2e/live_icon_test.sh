#!/bin/bash
# Minimized, the clock goes on drawing the time into its icon: the window's
# _NET_WM_ICON, which taskbars and task switchers show, is a clock face and
# changes from one second to the next.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

new_clock_profile Type=1 ShowSeconds=1
start_mapped_clock

icon_words() { xprop -id "$CLOCK_WIN" -notype -f _NET_WM_ICON 32c _NET_WM_ICON 2>/dev/null | sed -n 's/^_NET_WM_ICON *= *//p'; }
icon_sum() { icon_words | md5sum | cut -d' ' -f1; }
has_icon() { [ -n "$(icon_words)" ]; }

check "minimized"
xdotool windowminimize "$CLOCK_WIN"
wait_until 10 "the clock to be minimized" iconic "$CLOCK_WIN"
ok "WM_STATE Iconic"

check "the window has an icon"
wait_until 10 "a _NET_WM_ICON on the minimized clock" has_icon
words=$(icon_words | tr -d ' ' | tr ',' '\n')
iw=$(sed -n 1p <<<"$words") ih=$(sed -n 2p <<<"$words")
ok "icon ${iw}x${ih}"
[ "$iw" -ge 16 ] && [ "$ih" -ge 16 ] || soft_fail "the icon is only ${iw}x${ih}"

check "the icon shows the analog face: background and dial colours"
# ARGB words: opaque light grey background and grey dial.
grep -qx "$((0xffc0c0c0))" <<<"$words" && ok "background #c0c0c0 in the icon" ||
    soft_fail "no opaque #c0c0c0 (Background) pixel in the icon"
grep -qx "$((0xff808080))" <<<"$words" && ok "dial #808080 in the icon" ||
    soft_fail "no opaque #808080 (Face) pixel in the icon"

check "the icon changes every second"
last=$(icon_sum)
last_t=$(date +%s%N)
for n in 1 2 3 4; do
    changed() { [ "$(icon_sum)" != "$last" ]; }
    if poll_until 3 changed; then
        now=$(date +%s%N)
        ms=$(((now - last_t) / 1000000))
        ok "change $n after ${ms} ms"
        [ $n -gt 1 ] && [ $ms -gt 1500 ] && soft_fail "change $n came ${ms} ms after the one before: a second was skipped"
        last=$(icon_sum)
        last_t=$now
    else
        fail "the icon did not change for 3 seconds while minimized"
    fi
done

check "still minimized and running"
iconic "$CLOCK_WIN" || soft_fail "the clock is no longer minimized"
alive "$CLOCK_PID" || fail "the clock ended"

e2e_finish
