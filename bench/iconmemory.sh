#!/bin/bash
# bench/iconmemory.sh TICKWELL: the memory of a minimized clock over minutes.
#
# Minimized, the clock paints its icon once a second (seconds shown) and
# hands it to the window manager as the window's icon; a picture made anew
# each second and kept somewhere grows the process by the icon's size every
# second, until whatever keeps it is full. So clocks run side by side on one
# X server with openbox, 300x300, seconds shown: BENCH_ICON_CLOCKS (3)
# minimized ones and as many left normal, sampled every BENCH_ICON_STEP (30)
# seconds for BENCH_ICON_MINUTES (5) minutes. The table gives each sample's
# resident memory (VmRSS, kB) as min/median/max of each group, and the
# difference of the medians; the target is a minimized clock within 1 MB
# (1024 kB) of the normal one's over the whole span.
#
# Prints the table in Markdown on stdout, and puts it into BENCH_ICON_OUT
# (docs/performance.md; "-" for none) between its icon memory marks.
set -euo pipefail

TW=$(readlink -f "${1:?usage: $0 <path to tickwell>}")
SRC=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
CLOCKS=${BENCH_ICON_CLOCKS:-3}
STEP=${BENCH_ICON_STEP:-30}
MINUTES=${BENCH_ICON_MINUTES:-5}
for tool in Xvfb openbox xdotool xprop xdpyinfo awk sort; do
    command -v "$tool" >/dev/null || { echo "missing tool: $tool (run tools/install-deps.sh)" >&2; exit 2; }
done

TMP=$(mktemp -d "${TMPDIR:-/tmp}/tickwell-iconmem.XXXXXX")
# shellcheck source=../tools/pids.sh
source "$SRC/tools/pids.sh"
cleanup() {
    stop_tracked
    rm -rf "$TMP"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

log() { printf '[%s] %s\n' "$(date +%T)" "$*" >&2; }

unset TICKWELL_WINDIR TICKWELL_TRACE QT_QPA_PLATFORM WAYLAND_DISPLAY XAUTHORITY SESSION_MANAGER \
    DBUS_SESSION_BUS_ADDRESS
export LANG=C.UTF-8 LC_ALL=C.UTF-8 TZ=UTC
export HOME=$TMP/home XDG_RUNTIME_DIR=$TMP/runtime XDG_CONFIG_HOME=$TMP/home/.config
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# An X server on a free display, and openbox on it.
for n in $(seq 120 299); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 1600x1200x24 -nolisten tcp -noreset >"$TMP/xvfb.log" 2>&1 &
    pid=$!
    pid_remember "$pid"
    tries=0
    while pid_running "$pid" && ! DISPLAY=":$n" xdpyinfo >/dev/null 2>&1 && [ $tries -lt 100 ]; do
        sleep 0.1
        tries=$((tries + 1))
    done
    if pid_running "$pid" && [ "$(tr -d ' \n' <"/tmp/.X$n-lock" 2>/dev/null)" = "$pid" ]; then
        track "$pid"
        export DISPLAY=":$n"
        break
    fi
    pid_signal TERM "$pid" || true
    wait "$pid" 2>/dev/null || true
done
[ -n "${DISPLAY:-}" ] || { echo "no free X display" >&2; exit 1; }
HOME="$TMP/wm" XDG_CONFIG_HOME="$TMP/wm" openbox --sm-disable >"$TMP/openbox.log" 2>&1 &
track "$!"
tries=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    sleep 0.1
    tries=$((tries + 1))
    [ $tries -lt 200 ] || { echo "openbox did not start on $DISPLAY" >&2; exit 1; }
done
sleep 1 # openbox claims the screen before it manages windows

# start_clock NAME X Y: a clock of its own profile; sets CLOCK_PID.
start_clock() {
    local dir="$TMP/$1"
    mkdir -p "$dir"
    printf '[Clock]\r\nTop=0\r\nVersion=544\r\nType=1\r\nShowSeconds=1\r\nSavePosition=0\r\nX=%d\r\nY=%d\r\nWidth=300\r\nHeight=300\r\n' \
        "$2" "$3" >"$dir/TIKWEL.INI"
    TICKWELL_WINDIR=$dir "$TW" >"$dir/out" 2>"$dir/err" &
    CLOCK_PID=$!
    track "$CLOCK_PID"
}

# The clock's managed window, once mapped.
window_of() {
    local w tries=0
    while [ $tries -lt 300 ]; do
        for w in $(xdotool search --all --pid "$1" --name '^Tikwel$' 2>/dev/null); do
            xprop -id "$w" WM_STATE 2>/dev/null | grep -q 'window state: Normal' && { echo "$w"; return 0; }
        done
        sleep 0.1
        tries=$((tries + 1))
    done
    echo "clock $1 never mapped its window" >&2
    return 1
}

MINIMIZED=() NORMAL=()
for ((i = 0; i < CLOCKS; i++)); do
    start_clock "min-$i" $((i * 40)) 0
    MINIMIZED+=("$CLOCK_PID")
    start_clock "normal-$i" $((i * 310)) 400
    NORMAL+=("$CLOCK_PID")
done
for pid in "${MINIMIZED[@]}"; do
    w=$(window_of "$pid")
    xdotool windowminimize "$w"
    tries=0
    until xprop -id "$w" WM_STATE 2>/dev/null | grep -q 'window state: Iconic'; do
        sleep 0.1
        tries=$((tries + 1))
        [ $tries -lt 100 ] || { echo "clock $pid did not minimize" >&2; exit 1; }
    done
done
for pid in "${NORMAL[@]}"; do window_of "$pid" >/dev/null; done
log "$CLOCKS minimized and $CLOCKS normal clocks on $DISPLAY; sampling every ${STEP}s for ${MINUTES} min"

rss() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
# Min, median and max of the numbers given.
stats() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { printf "%d %d %d", v[1], v[int((NR + 1) / 2)], v[NR] }'; }

TABLE=$TMP/table.md
{
    echo "| time | minimized, kB (min / median / max) | normal, kB (min / median / max) | median difference, kB |"
    echo "|---:|---:|---:|---:|"
} >"$TABLE"
start=$(date +%s)
worst=0
while :; do
    elapsed=$(($(date +%s) - start))
    values=()
    for pid in "${MINIMIZED[@]}"; do
        pid_running "$pid" || { echo "minimized clock $pid ended: $(tail -n 3 "$TMP"/min-*/err)" >&2; exit 1; }
        values+=("$(rss "$pid")")
    done
    read -r mlo mmed mhi <<<"$(stats "${values[@]}")"
    values=()
    for pid in "${NORMAL[@]}"; do
        pid_running "$pid" || { echo "normal clock $pid ended" >&2; exit 1; }
        values+=("$(rss "$pid")")
    done
    read -r nlo nmed nhi <<<"$(stats "${values[@]}")"
    diff=$((mmed - nmed))
    [ ${diff#-} -gt $worst ] && worst=${diff#-}
    printf '| %d:%02d | %d / %d / %d | %d / %d / %d | %+d |\n' $((elapsed / 60)) $((elapsed % 60)) \
        "$mlo" "$mmed" "$mhi" "$nlo" "$nmed" "$nhi" "$diff" >>"$TABLE"
    tail -n 1 "$TABLE" >&2
    [ "$elapsed" -ge $((MINUTES * 60)) ] && break
    sleep "$STEP"
done
if [ "$worst" -le 1024 ]; then
    verdict="met: the minimized clock stays within $worst kB of the normal one"
else
    verdict="missed: the minimized clock is up to $worst kB from the normal one (target 1024 kB)"
fi
{
    echo
    echo "Minimized clock against a normal one, 300x300, seconds shown, $CLOCKS of each side by side: $verdict."
} >>"$TABLE"
cat "$TABLE"
OUT=${BENCH_ICON_OUT:-$SRC/docs/performance.md}
if [ "$OUT" != - ] && [ -f "$OUT" ] && grep -q '<!-- icon memory start -->' "$OUT"; then
    awk -v table="$TABLE" -v span="$MINUTES min, a sample every ${STEP} s" '
        /<!-- icon memory start -->/ {
            print; print ""; print "Sampled over " span ":"; print ""
            while ((getline line < table) > 0) print line
            print ""; skip = 1; next
        }
        /<!-- icon memory end -->/ {skip = 0}
        !skip' "$OUT" >"$TMP/out.md"
    cp "$TMP/out.md" "$OUT"
    log "table written to $OUT"
fi
exit 0
