#!/bin/bash
# bench/run.sh BUILD_DIR: every benchmark of the clock, and the results tables.
#
#  1. In process, offscreen on the real layer: what each kind of tick and
#     paint costs (Google Benchmark) with the pixels each pushes next to the
#     pixels it changes, and callgrind's instruction count of one minute of
#     ticks at each window size (repeatable on a busy machine), and the
#     cache lines the same ticks bring in from memory when each starts with
#     the caches emptied (callgrind's cache simulation).
#  2. First frame: each program started in turn, 150x150, against xclock,
#     under openbox and with no window manager at all.
#  3. Whole process at 150x150, 600x600 and 1200x1000, each program alone on
#     an X server of its own, all running at once: client CPU, X server CPU,
#     wakeups, memory against a bare Qt window of the same size, and, from an
#     X Damage watcher on each window, when the server saw each change. A
#     clock that wakes each second and draws nothing (no seconds shown)
#     gives what waking alone costs.
#
# Environment: BENCH_SECONDS (40) the span of one run of the whole-process
# figures, BENCH_RUNS (3) how many, BENCH_WARM (75) the seconds before the
# first begins, BENCH_FRAME_RUNS (10) starts per program and window manager for
# the first frame in each of BENCH_FRAME_ROUNDS (3) rounds, BENCH_ONLY=frame
# runs the first frame alone (and rewrites only its block of BENCH_OUT),
# BENCH_SIZES ("150x150 300x300 600x600 1200x1000"), BENCH_OUT (docs/performance.md)
# the file whose results section is rewritten ("-" for none), BENCH_INPROCESS=0
# skips part 1, BENCH_KEEP=1 keeps the work files.
#
# The runs of part 3 are consecutive spans of one start of each program:
# every program shares the machine's noise of the same moment (a build on
# the next core slows them all alike), and ratios are taken span by span.
set -euo pipefail

BUILD=$(readlink -f "${1:-build-bench}")
SRC=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
SPAN=${BENCH_SECONDS:-40}
RUNS=${BENCH_RUNS:-3}
FRAME_RUNS=${BENCH_FRAME_RUNS:-10}
FRAME_ROUNDS=${BENCH_FRAME_ROUNDS:-3}
ONLY=${BENCH_ONLY:-}
SIZES=(${BENCH_SIZES:-150x150 300x300 600x600 1200x1000})
OUT=${BENCH_OUT:-$SRC/docs/performance.md}
# Seconds after the start before the steady figures begin. A digital face
# spends its first minute learning the glyphs and pairs of the seconds
# (see docs/performance.md); a clock runs all day.
WARM=${BENCH_WARM:-75}

TW=$BUILD/tickwell
BENCH=$BUILD/bench/tickwell_bench
TICKCOUNT=$BUILD/bench/tickwell_tickcount
BARE=$BUILD/bench/tickwell_barewindow
QTCLOCK=$BUILD/bench/tickwell_qtclock
WATCH=$BUILD/bench/tickwell_framewatch
DAMAGE=$BUILD/bench/tickwell_damagewatch
for f in "$TW" "$BENCH" "$TICKCOUNT" "$BARE" "$QTCLOCK" "$WATCH" "$DAMAGE"; do
    [ -x "$f" ] || { echo "missing $f: build with -DTICKWELL_BENCH=ON" >&2; exit 2; }
done
for tool in Xvfb openbox xclock xdpyinfo xprop valgrind awk sort; do
    command -v "$tool" >/dev/null || { echo "missing tool: $tool (run tools/install-deps.sh)" >&2; exit 2; }
done

LOAD_START=$(cut -d' ' -f1-3 /proc/loadavg)
TMP=$(mktemp -d "${TMPDIR:-/tmp}/tickwell-bench.XXXXXX")
# shellcheck source=../tools/pids.sh
source "$SRC/tools/pids.sh"
cleanup() {
    stop_tracked
    if [ "${BENCH_KEEP:-0}" = 1 ]; then
        echo "kept $TMP" >&2
    else
        rm -rf "$TMP"
    fi
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

log() { printf '[%s] %s\n' "$(date +%T)" "$*" >&2; }

# The programs see nothing of the caller's desktop or settings.
unset TICKWELL_WINDIR TICKWELL_TRACE QT_QPA_PLATFORM WAYLAND_DISPLAY XAUTHORITY SESSION_MANAGER
export LANG=C.UTF-8 LC_ALL=C.UTF-8
export HOME=$TMP/home XDG_RUNTIME_DIR=$TMP/runtime XDG_CONFIG_HOME=$TMP/home/.config
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# ---- X servers --------------------------------------------------------------

# start_x NAME WxH [nowm]: an Xvfb on a free display and openbox on it
# (none with "nowm"); sets X_<NAME>_DISPLAY and X_<NAME>_PID.
start_x() {
    local name=$1 size=$2 wm=${3:-openbox} n pid tries
    for n in $(seq 120 299); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        Xvfb ":$n" -screen 0 "${size}x24" -nolisten tcp -noreset >"$TMP/xvfb-$name.log" 2>&1 &
        pid=$!
        pid_remember "$pid"
        tries=0
        while pid_running "$pid" && ! DISPLAY=":$n" xdpyinfo >/dev/null 2>&1 && [ $tries -lt 100 ]; do
            sleep 0.1
            tries=$((tries + 1))
        done
        if pid_running "$pid" && [ "$(tr -d ' \n' <"/tmp/.X$n-lock" 2>/dev/null)" = "$pid" ]; then
            track "$pid"
            printf -v "X_${name}_DISPLAY" '%s' ":$n"
            printf -v "X_${name}_PID" '%s' "$pid"
            [ "$wm" = nowm ] && return 0
            mkdir -p "$TMP/wm-$name"
            DISPLAY=":$n" HOME="$TMP/wm-$name" XDG_CONFIG_HOME="$TMP/wm-$name" \
                openbox --sm-disable >"$TMP/openbox-$name.log" 2>&1 &
            track "$!"
            tries=0
            until DISPLAY=":$n" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
                sleep 0.1
                tries=$((tries + 1))
                [ $tries -lt 200 ] || { echo "openbox did not start on :$n" >&2; exit 1; }
            done
            return 0
        fi
        pid_signal TERM "$pid" || true
        wait "$pid" 2>/dev/null || true
    done
    echo "no free X display" >&2
    exit 1
}

# A screen with room for a window of WxH.
screen_for() {
    local w=${1%x*} h=${1#*x}
    echo "$((w < 600 ? 640 : w + 80))x$((h < 440 ? 480 : h + 80))"
}

# ---- the programs -----------------------------------------------------------

CLIENTS=(tw-analog tw-digital tw-quiet xclock-analog xclock-digital qt-clock bare)
declare -A LABEL=(
    [tw-analog]="tickwell analog, seconds"
    [tw-digital]="tickwell digital, seconds"
    [tw-quiet]="tickwell analog, no seconds: a wake a second, nothing drawn"
    [xclock-analog]="xclock -update 1"
    [xclock-digital]="xclock -digital -update 1, time only, face filling the window"
    [qt-clock]="plain Qt widgets clock, seconds"
    [bare]="bare Qt widgets window"
)
declare -A TITLE=([tw-analog]=Tikwel [tw-digital]=Tikwel [tw-quiet]=Tikwel [xclock-analog]=xclock
    [xclock-digital]=xclock [qt-clock]=QtClock [bare]=Bare)
# What each is compared with.
declare -A BASE=([tw-analog]=xclock-analog [tw-digital]=xclock-digital)

# A Windows directory for one clock: first start already done, with what
# that start wrote (Title), so that a start reads its settings and writes
# nothing, as every start after the first does.
windir() {
    local dir=$TMP/$1/win type=$2 w=$3 h=$4 seconds=${5:-1}
    mkdir -p "$dir"
    printf '[Clock]\r\nTop=1\r\nVersion=544\r\nTitle=0\r\nType=%s\r\nShowSeconds=%s\r\nX=0\r\nY=0\r\nWidth=%s\r\nHeight=%s\r\n' \
        "$type" "$seconds" "$w" "$h" >"$dir/TIKWEL.INI"
    echo "$dir"
}

# client_cmd NAME WxH TAG: sets CMD (argv) and CENV (environment).
client_cmd() {
    local name=$1 size=$2 tag=${3:-} w h px
    w=${size%x*}
    h=${size#*x}
    # xclock's text does not grow with its window: a face whose "12:34:56"
    # fills about nine tenths of the width, as the digital face's digits do.
    px=$(awk -v w="$w" -v h="$h" 'BEGIN {p = int(w * 0.9 / 5.1); if (p > h * 0.8) p = int(h * 0.8); print p}')
    CENV=()
    case $name in
    tw-analog) CMD=("$TW"); CENV=("TICKWELL_WINDIR=$(windir "$name$tag" 1 "$w" "$h")") ;;
    tw-digital) CMD=("$TW"); CENV=("TICKWELL_WINDIR=$(windir "$name$tag" 2 "$w" "$h")") ;;
    tw-quiet) CMD=("$TW"); CENV=("TICKWELL_WINDIR=$(windir "$name$tag" 1 "$w" "$h" 0)") ;;
    xclock-analog) CMD=(xclock -update 1 -geometry "${size}+0+0") ;;
    xclock-digital) CMD=(xclock -digital -strftime '%H:%M:%S' -face "Liberation Sans:pixelsize=$px" -update 1 -geometry "${size}+0+0") ;;
    qt-clock) CMD=("$QTCLOCK" -geometry "${size}+0+0") ;;
    bare) CMD=("$BARE" -geometry "${size}+0+0") ;;
    esac
}

# start_client NAME DISPLAY WxH TAG: runs it in the background; sets STARTED.
start_client() {
    local name=$1 display=$2 size=$3 tag=$4
    client_cmd "$name" "$size" "$tag"
    env DISPLAY="$display" "${CENV[@]}" "${CMD[@]}" >"$TMP/$name$tag.out" 2>&1 &
    STARTED=$!
    track "$STARTED"
}

# ---- /proc figures ----------------------------------------------------------

# run_ns PID: nanoseconds on a CPU, summed over the living threads.
run_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%.0f\n", s}'; }
# switches PID: voluntary and involuntary context switches of every thread,
# then the voluntary ones alone (the program's own waits).
switches() {
    cat /proc/"$1"/task/*/status 2>/dev/null |
        awk '/^(voluntary|nonvoluntary)_ctxt_switches/ {s += $2}
             /^voluntary_ctxt_switches/ {v += $2} END {print s + 0, v + 0}'
}
status_kb() { awk -v k="$2:" '$1 == k {print $2}' "/proc/$1/status"; }

# sample PID FILE: time_ns run_ns switches voluntary_switches rss_kb
sample() {
    if ! pid_running "$1"; then
        echo "gone" >"$2"
        return
    fi
    echo "$(date +%s%N) $(run_ns "$1") $(switches "$1") $(status_kb "$1" VmRSS)" >"$2"
}

# The statistics of a column of numbers: "min median max", or "- - -".
stats() {
    sort -g | awk '{v[NR] = $1} END {
        if (NR == 0) {print "- - -"; exit}
        m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "%.4g %.4g %.4g\n", v[1], m, v[NR]}'
}
# "min / median / max" of a column, for a table cell.
cell() { stats | awk '$1 == "-" {print "-"; next} {printf "%s / **%s** / %s\n", $1, $2, $3}'; }
median_of() { stats | awk '{print $2}'; }

# ---- 1. in process ----------------------------------------------------------

# An offscreen screen big enough for the largest window.
OFFSCREEN_CONFIG=$TMP/offscreen.json
echo '{"synchronousWindowSystemEvents": false, "windowFrameMargins": false, "screens": [{"name": "bench", "x": 0, "y": 0, "width": 1920, "height": 1200, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]}' >"$OFFSCREEN_CONFIG"
OFFSCREEN="offscreen:configfile=$OFFSCREEN_CONFIG"

INPROC_CSV=$TMP/inprocess.csv
declare -A INSTR LINES
if [ "${BENCH_INPROCESS:-1}" != 0 ] && [ "$ONLY" != frame ]; then
    log "in-process benchmarks (offscreen)"
    env -u DISPLAY QT_QPA_PLATFORM="$OFFSCREEN" "$BENCH" --benchmark_out="$INPROC_CSV" \
        --benchmark_out_format=csv 2>"$TMP/inprocess.err" >&2 ||
        { cat "$TMP/inprocess.err" >&2; exit 1; }
    log "callgrind: one minute of ticks at each size"
    for face in 1 2; do
        for size in "${SIZES[@]}"; do
            env -u DISPLAY QT_QPA_PLATFORM="$OFFSCREEN" valgrind --tool=callgrind --instr-atstart=no \
                --callgrind-out-file="$TMP/callgrind.out" "$TICKCOUNT" "$face" "${size%x*}" "${size#*x}" \
                >"$TMP/callgrind.log" 2>&1 || { cat "$TMP/callgrind.log" >&2; exit 1; }
            INSTR[$face-$size]=$(awk '/Collected :/ {printf "%.0f\n", $NF / 60}' "$TMP/callgrind.log")
        done
    done
    log "callgrind: the same ticks, each after the caches were emptied"
    # Caches as this machine's kind has them, given, so that the figures
    # do not follow what valgrind makes of the processor. The last level's
    # misses are the lines a tick brings in from memory: code, data read,
    # data written.
    for face in 1 2; do
        for size in "${SIZES[@]}"; do
            env -u DISPLAY QT_QPA_PLATFORM="$OFFSCREEN" valgrind --tool=callgrind --cache-sim=yes \
                --I1=32768,8,64 --D1=49152,12,64 --LL=33554432,16,64 \
                --instr-atstart=no --collect-atstart=no --callgrind-out-file="$TMP/cold.out" \
                "$TICKCOUNT" "$face" "${size%x*}" "${size#*x}" cold >"$TMP/cold.log" 2>&1 ||
                { cat "$TMP/cold.log" >&2; exit 1; }
            LINES[$face-$size]=$(awk '/Collected :/ {printf "%.0f %.0f %.0f\n", $(NF-2) / 60, $(NF-1) / 60, $NF / 60}' "$TMP/cold.log")
        done
    done
fi

# ---- 2. first frame ---------------------------------------------------------

# One server, one program at a time, the programs taking turns so that a
# slow moment of the machine falls on all of them: under openbox, and on a
# server with no window manager (a kiosk, a test server), where nothing
# frames or places a window and nothing answers a question to one.
FRAME_CLIENTS=(tw-analog tw-digital xclock-analog xclock-digital bare)
FRAME_WMS=(openbox nowm)
declare -A WM_LABEL=([openbox]="under openbox" [nowm]="with no window manager")
log "first frame: $FRAME_ROUNDS rounds of $FRAME_RUNS starts of each program under each window manager, taking turns"
start_x frame_openbox 1024x768
start_x frame_nowm 1024x768 nowm
# Each round's starts in files of their own (frame-WM-NAME-rROUND), and all
# of them together (frame-WM-NAME).
for ((round = 1; round <= FRAME_ROUNDS; round++)); do
    for ((run = 0; run < FRAME_RUNS; run++)); do
        for wm in "${FRAME_WMS[@]}"; do
            disp_var="X_frame_${wm}_DISPLAY"
            for name in "${FRAME_CLIENTS[@]}"; do
                client_cmd "$name" 150x150 "-frame-$wm$round-$run"
                env DISPLAY="${!disp_var}" "${CENV[@]}" "$WATCH" "${TITLE[$name]}" 20000 -- "${CMD[@]}" \
                    >>"$TMP/frame-$wm-$name-r$round" 2>>"$TMP/frame.err"
            done
        done
    done
done
for wm in "${FRAME_WMS[@]}"; do
    for name in "${FRAME_CLIENTS[@]}"; do
        cat "$TMP/frame-$wm-$name"-r* >"$TMP/frame-$wm-$name"
    done
done

# frame_median_ratio WM NAME [ROUND]: the median first frame over xclock's
# median, in one round or over all of them.
frame_median_ratio() {
    local a b f=${3:+-r$3}
    a=$(awk '$2 >= 0 {print $2}' "$TMP/frame-$1-$2$f" | median_of)
    b=$(awk '$2 >= 0 {print $2}' "$TMP/frame-$1-${BASE[$2]}$f" | median_of)
    awk -v a="$a" -v b="$b" 'BEGIN {if (a == "-" || b == "-" || b <= 0) print "-"; else printf "%.4g\n", a / b}'
}
# round_ratios WM NAME: that ratio round by round, a line each.
round_ratios() {
    local k
    for ((k = 1; k <= FRAME_ROUNDS; k++)); do frame_median_ratio "$1" "$2" "$k"; done | grep -v '^-$'
}
# frame_ratios WM NAME: each start's first frame over xclock's of the same
# face in the same turn.
frame_ratios() {
    paste <(awk '{print $2}' "$TMP/frame-$1-$2") <(awk '{print $2}' "$TMP/frame-$1-${BASE[$2]}") |
        awk '$1 >= 0 && $2 > 0 {printf "%.4f\n", $1 / $2}'
}

FRAME_REPORT=$TMP/frame-report.md
{
    echo "Measured $(date -u '+%Y-%m-%d %H:%M UTC') on $(nproc) CPUs, load average $LOAD_START at the start of the run and $(cut -d' ' -f1-3 /proc/loadavg) after the first frames: $FRAME_ROUNDS rounds of $FRAME_RUNS starts of each program under each window manager, the programs taking turns. Cells of three figures are min / **median** / max."
    echo
    for wm in "${FRAME_WMS[@]}"; do
        echo "### First frame, 150x150, ${WM_LABEL[$wm]}: exec to the first painted frame"
        echo
        echo "Seen from outside: an X client that starts the program and polls the display for its window's map and its first picture of more than one colour. Times over every start of every round; ratios over xclock's of the same face."
        echo
        echo "| program | mapped ms | first frame ms | first frame / xclock's, start by start | median / xclock's median, round by round |"
        echo "|---|---|---|---|---|"
        for name in "${FRAME_CLIENTS[@]}"; do
            b=${BASE[$name]:-}
            r=- m=-
            if [ -n "$b" ]; then
                r=$(frame_ratios "$wm" "$name" | cell)
                m=$(round_ratios "$wm" "$name" | cell)
            fi
            echo "| ${LABEL[$name]} | $(awk '$1 >= 0 {print $1}' "$TMP/frame-$wm-$name" | cell) | $(awk '$2 >= 0 {print $2}' "$TMP/frame-$wm-$name" | cell) | $r | $m |"
        done
        echo
    done
    echo "### First frame against its target"
    echo
    echo "Met when the median of the rounds' ratios is at most 1.2; \"max too\" when every round's was."
    echo
    echo "| target | face | median / xclock's median, round by round | verdict |"
    echo "|---|---|---|---|"
    for wm in "${FRAME_WMS[@]}"; do
        for name in tw-analog tw-digital; do
            round_ratios "$wm" "$name" >"$TMP/frame-v"
            v=$(stats <"$TMP/frame-v" | awk '$1 == "-" {print "no figure"; next}
                {if ($2 <= 1.2) print ($3 <= 1.2 ? "met, max too" : "met"); else print "not met"}')
            echo "| first frame at most 1.2x xclock's median, ${WM_LABEL[$wm]} | ${name#tw-} | $(cell <"$TMP/frame-v") | $v |"
        done
    done
    echo
} >"$FRAME_REPORT"

# write_block FILE START END: FILE between the two marker lines of OUT
# (added at its end when it has none).
write_block() {
    [ "$OUT" = - ] && return 0
    if [ -f "$OUT" ] && grep -qF -- "$2" "$OUT"; then
        awk -v report="$1" -v start="$2" -v end="$3" '
            index($0, start) {print; while ((getline line < report) > 0) print line; skip = 1; next}
            index($0, end) {skip = 0}
            !skip' "$OUT" >"$TMP/out.md"
        cp "$TMP/out.md" "$OUT"
    else
        mkdir -p "$(dirname "$OUT")"
        [ -f "$OUT" ] || { echo "# Performance"; echo; } >"$OUT"
        { echo "$2"; cat "$1"; echo "$3"; } >>"$OUT"
    fi
}
cat "$FRAME_REPORT"
write_block "$FRAME_REPORT" '<!-- first frame start -->' '<!-- first frame end -->'
if [ "$ONLY" = frame ]; then
    [ "$OUT" = - ] || log "first frame written to $OUT"
    exit 0
fi

# ---- 3. the long runs, concurrently -----------------------------------------

WARM=$((WARM < 64 ? 64 : WARM)) # the first minute is measured within it
TOTAL=$((WARM + RUNS * SPAN))
log "whole-process runs at ${SIZES[*]}: $RUNS spans of ${SPAN}s after ${WARM}s (${TOTAL}s), all at once"
declare -A PID XPID DISP
for size in "${SIZES[@]}"; do
    for name in "${CLIENTS[@]}" none; do
        key=${name//-/_}_${size}
        start_x "$key" "$(screen_for "$size")"
        xpid_var="X_${key}_PID"
        xdisp_var="X_${key}_DISPLAY"
        XPID[$name@$size]=${!xpid_var}
        if [ "$name" != none ]; then
            start_client "$name" "${!xdisp_var}" "$size" "-$size"
            PID[$name@$size]=$STARTED
            DISP[$name@$size]=${!xdisp_var}
        fi
    done
done

# The first minute on its own: the digital face composes every tail it
# shows for the first time then, so each tick is a miss of its caches.
sleep 3
for size in "${SIZES[@]}"; do
    for name in "${CLIENTS[@]}"; do sample "${PID[$name@$size]}" "$TMP/f0-$name@$size"; done
    for name in "${CLIENTS[@]}" none; do sample "${XPID[$name@$size]}" "$TMP/f0x-$name@$size"; done
done
sleep 60
for size in "${SIZES[@]}"; do
    for name in "${CLIENTS[@]}"; do sample "${PID[$name@$size]}" "$TMP/f1-$name@$size"; done
    for name in "${CLIENTS[@]}" none; do sample "${XPID[$name@$size]}" "$TMP/f1x-$name@$size"; done
done
sleep "$((WARM > 63 ? WARM - 63 : 0))"
# The X server's view of each clock's changes, for the whole of the runs.
for size in "${SIZES[@]}"; do
    for name in tw-analog tw-digital xclock-analog xclock-digital qt-clock; do
        DISPLAY="${DISP[$name@$size]}" "$DAMAGE" "${TITLE[$name]}" $((RUNS * SPAN)) \
            >"$TMP/damage-$name@$size" 2>>"$TMP/damage.err" &
        track "$!"
    done
done
for ((k = 0; k <= RUNS; k++)); do
    [ $k -gt 0 ] && sleep "$SPAN"
    for size in "${SIZES[@]}"; do
        for name in "${CLIENTS[@]}"; do sample "${PID[$name@$size]}" "$TMP/c$k-$name@$size"; done
        for name in "${CLIENTS[@]}" none; do sample "${XPID[$name@$size]}" "$TMP/x$k-$name@$size"; done
    done
done
sleep 1

# ---- figures ----------------------------------------------------------------

# per_run KIND NAME SIZE FIELD: one figure a run, a line each. FIELD: cpu
# (s/h on a CPU), wake (switches/s), vol (voluntary switches/s), rss (MB at
# the end of the run).
per_run() {
    local kind=$1 name=$2 size=$3 field=$4 k
    for ((k = 1; k <= RUNS; k++)); do
        paste "$TMP/$kind$((k - 1))-$name@$size" "$TMP/$kind$k-$name@$size" | awk -v f="$field" '
            $1 == "gone" || $6 == "gone" {next}
            {s = ($6 - $1) / 1e9
             if (f == "cpu") printf "%.4f\n", ($7 - $2) / 1e9 / s * 3600
             else if (f == "wake") printf "%.3f\n", ($8 - $3) / s
             else if (f == "vol") printf "%.3f\n", ($9 - $4) / s
             else printf "%.2f\n", $10 / 1024}'
    done
}
# ratios A B: line by line, A over B.
ratios() { paste "$1" "$2" | awk 'NF == 2 && $2 > 0 {printf "%.4f\n", $1 / $2}'; }
sums() { paste "$1" "$2" | awk 'NF == 2 {printf "%.4f\n", $1 + $2}'; }

F=$TMP/fig
mkdir -p "$F"
# first_minute NAME SIZE: client and X server CPU, s/h, over the first minute.
first_minute() {
    paste "$TMP/f0-$1@$2" "$TMP/f1-$1@$2" "$TMP/f0x-$1@$2" "$TMP/f1x-$1@$2" | awk '
        $1 == "gone" || $6 == "gone" || $11 == "gone" || $16 == "gone" {print "- -"; next}
        {s = ($6 - $1) / 1e9; printf "%.4f %.4f\n", ($7 - $2) / 1e9 / s * 3600, ($17 - $12) / 1e9 / s * 3600}'
}
for size in "${SIZES[@]}"; do
    for name in "${CLIENTS[@]}"; do
        per_run c "$name" "$size" cpu >"$F/cpu-$name@$size"
        per_run c "$name" "$size" wake >"$F/wake-$name@$size"
        per_run c "$name" "$size" vol >"$F/vol-$name@$size"
        per_run c "$name" "$size" rss >"$F/rss-$name@$size"
        per_run x "$name" "$size" cpu >"$F/xcpu-$name@$size"
        sums "$F/cpu-$name@$size" "$F/xcpu-$name@$size" >"$F/both-$name@$size"
    done
    per_run x none "$size" cpu >"$F/xcpu-none@$size"
done

# damage FILE: "changes median_ms p95_ms worst_ms skipped repeated" from
# the watcher's times: how far into its second each change came.
damage() {
    awk '{sec = int($1 / 1000); d = $1 - sec * 1000
          if (NR > 1) {if (sec == last) rep++; else if (sec > last + 1) skip += sec - last - 1}
          last = sec; print d > "/dev/stderr"; n++}
         END {printf "%d %d %d\n", n, skip, rep}' "$1" 2>"$1.delays" | {
        read -r n skip rep
        local med p95 worst
        med=$(median_of <"$1.delays")
        p95=$(sort -n "$1.delays" | awk '{v[NR] = $1} END {i = int(NR * 0.95); if (i < 1) i = 1; print NR ? v[i] : "-"}')
        worst=$(sort -n "$1.delays" | tail -n 1)
        echo "$n ${med:--} ${p95:--} ${worst:--} $skip $rep"
    }
}

# ---- the report -------------------------------------------------------------

REPORT=$TMP/report.md
# The head of a table of both faces, a column a size and the largest over
# the smallest.
face_table_head() {
    echo "| face | $(printf '%s | ' "${SIZES[@]}")largest / smallest |"
    echo "|---|$(printf -- '---|%.0s' "${SIZES[@]}")---|"
}
face_name() { [ "$1" = 1 ] && echo analog || echo digital; }
{
    echo "Measured $(date -u '+%Y-%m-%d %H:%M UTC') on $(nproc) CPUs ($(awk -F': ' '/^model name/ {print $2; exit}' /proc/cpuinfo)), load average $LOAD_START at the start and $(cut -d' ' -f1-3 /proc/loadavg) at the end (other people's builds and tests share the machine); Qt $(pkg-config --modversion Qt6Core 2>/dev/null || echo 6), x11-apps $(dpkg-query -W -f='${Version}' x11-apps 2>/dev/null || echo "(version unknown)")."
    echo
    echo "Cells of three figures are min / **median** / max over the runs; every ratio is taken run by run, side by side, before its median."
    echo
    if [ -s "$INPROC_CSV" ]; then
        echo "### One tick, in process: instructions (callgrind, one minute of ticks, offscreen)"
        echo
        face_table_head
        for face in 1 2; do
            row="| $(face_name $face) |"
            for size in "${SIZES[@]}"; do row="$row ${INSTR[$face-$size]} |"; done
            row="$row $(awk -v a="${INSTR[$face-${SIZES[-1]}]}" -v b="${INSTR[$face-${SIZES[0]}]}" 'BEGIN {printf "%.2f", a / b}') |"
            echo "$row"
        done
        echo
        echo "### The same ticks, each after the caches were emptied: cache lines from memory a tick (callgrind's simulation)"
        echo
        echo "Code, data read and data written, and their sum."
        echo
        face_table_head
        for face in 1 2; do
            row="| $(face_name $face) |"
            for size in "${SIZES[@]}"; do
                row="$row $(echo "${LINES[$face-$size]}" | awk '{printf "%d + %d + %d = **%d**", $1, $2, $3, $1 + $2 + $3}') |"
            done
            row="$row $(echo "${LINES[$face-${SIZES[-1]}]} ${LINES[$face-${SIZES[0]}]}" | awk '{printf "%.2f", ($1 + $2 + $3) / ($4 + $5 + $6)}') |"
            echo "$row"
        done
        echo
        echo "### One tick and one paint, in process (Google Benchmark, offscreen)"
        echo
        echo "| benchmark | client area | time per run | pushes | pixels pushed | pixels changed | smallest box | row bands | their pixels | pushed / changed |"
        echo "|---|---|---|---|---|---|---|---|---|---|"
        awk -F, '/^name,/ {for (i = 1; i <= NF; i++) {h = $i; gsub(/"/, "", h); col[h] = i}; next}
                 /^"BM_/ {gsub(/"/, "", $1); split($1, p, "/"); sub(/^BM_/, "", p[1]); sub(/^w:/, "", p[2]); sub(/^h:/, "", p[3])
                 t = $col["cpu_time"]; u = $col["time_unit"]; if (u == "ns" && t >= 1000) {t /= 1000; u = "us"}
                 ch = $col["px_changed"]
                 printf "| %s | %sx%s | %.3g %s | %d | %d | %d | %d | %d | %d | %s |\n", p[1], p[2], p[3], t, u,
                        $col["pushes"], $col["px_pushed"], ch, $col["px_box"], $col["bands"], $col["px_bands"],
                        (ch > 0 ? sprintf("%.2f", $col["px_pushed"] / ch) : "-")}' "$INPROC_CSV"
        echo
    fi

    echo "### Whole process: each program alone on its own X server, $RUNS runs of ${SPAN} s after ${WARM} s"
    echo
    echo "CPU is every thread's schedstat time, in seconds an hour; wakeups are voluntary and involuntary switches of every thread, a second, and of them the voluntary ones (the program's own waits; the others are its being preempted); RSS at the end of each run."
    echo
    for size in "${SIZES[@]}"; do
        echo "#### ${size}"
        echo
        echo "| program | client CPU s/h | X server CPU s/h | client + server s/h | wakeups/s | of them voluntary | RSS MB |"
        echo "|---|---|---|---|---|---|---|"
        for name in "${CLIENTS[@]}"; do
            echo "| ${LABEL[$name]} | $(cell <"$F/cpu-$name@$size") | $(cell <"$F/xcpu-$name@$size") | $(cell <"$F/both-$name@$size") | $(cell <"$F/wake-$name@$size") | $(cell <"$F/vol-$name@$size") | $(cell <"$F/rss-$name@$size") |"
        done
        echo "| (X server with nobody on it) | | $(cell <"$F/xcpu-none@$size") | | | | |"
        echo
    done

    echo "### Against the targets, run by run"
    echo
    echo "| face | size | client CPU / xclock's | (client + server) / xclock's | wakeups/s | RSS / bare window |"
    echo "|---|---|---|---|---|---|"
    for name in tw-analog tw-digital; do
        b=${BASE[$name]}
        for size in "${SIZES[@]}"; do
            echo "| ${name#tw-} | $size | $(ratios "$F/cpu-$name@$size" "$F/cpu-$b@$size" | cell) | $(ratios "$F/both-$name@$size" "$F/both-$b@$size" | cell) | $(cell <"$F/wake-$name@$size") | $(ratios "$F/rss-$name@$size" "$F/rss-bare@$size" | cell) |"
        done
    done
    echo
    echo "The first minute after the start, on its own (one figure a size: every tail the digital face shows is new then, so every tick misses its caches):"
    echo
    echo "| face | size | client CPU / xclock's | (client + server) / xclock's |"
    echo "|---|---|---|---|"
    for name in tw-analog tw-digital; do
        b=${BASE[$name]}
        for size in "${SIZES[@]}"; do
            pair=$(paste <(first_minute "$name" "$size") <(first_minute "$b" "$size"))
            echo "| ${name#tw-} | $size | $(awk '$3 > 0 {printf "%.2f", $1 / $3; exit} {printf "-"}' <<<"$pair") | $(awk '$3 + $4 > 0 {printf "%.2f", ($1 + $2) / ($3 + $4); exit} {printf "-"}' <<<"$pair") |"
        done
    done
    echo
    echo "What waking costs: the clock that wakes each second and draws nothing, over xclock's whole tick and over each face's, run by run."
    echo
    echo "| size | over xclock -update 1 | over xclock -digital | over tickwell analog | over tickwell digital |"
    echo "|---|---|---|---|---|"
    for size in "${SIZES[@]}"; do
        echo "| $size | $(ratios "$F/cpu-tw-quiet@$size" "$F/cpu-xclock-analog@$size" | cell) | $(ratios "$F/cpu-tw-quiet@$size" "$F/cpu-xclock-digital@$size" | cell) | $(ratios "$F/cpu-tw-quiet@$size" "$F/cpu-tw-analog@$size" | cell) | $(ratios "$F/cpu-tw-quiet@$size" "$F/cpu-tw-digital@$size" | cell) |"
    done
    echo
    echo "Client CPU of a tick at the largest size over the smallest, run by run (the whole process's own figure beside callgrind's):"
    echo
    echo "| face | ${SIZES[-1]} / ${SIZES[0]} |"
    echo "|---|---|"
    for name in tw-analog tw-digital xclock-analog xclock-digital; do
        echo "| ${LABEL[$name]} | $(ratios "$F/cpu-$name@${SIZES[-1]}" "$F/cpu-$name@${SIZES[0]}" | cell) |"
    done
    echo

    echo "### Visible change: what the X server saw (X Damage on the window), over all $RUNS runs"
    echo
    echo "Delay of each change after its second boundary; a change is the damage within 300 ms of its first."
    echo
    echo "| program | size | changes | median ms | 95th ms | worst ms | seconds skipped | seconds shown twice |"
    echo "|---|---|---|---|---|---|---|---|"
    for name in tw-analog tw-digital xclock-analog xclock-digital qt-clock; do
        for size in "${SIZES[@]}"; do
            read -r n med p95 worst skip rep <<<"$(damage "$TMP/damage-$name@$size")"
            echo "| ${LABEL[$name]} | $size | $n | $med | $p95 | $worst | $skip | $rep |"
        done
    done

    # ---- the targets: "met" only where the median of the figures above meets it
    echo
    echo "### The targets against this run"
    echo
    echo "A target is met when the median of its figures meets it; \"max too\" when every run did."
    echo
    echo "| target | face | size | min / **median** / max | verdict |"
    echo "|---|---|---|---|---|"
    # verdict FILE LIMIT: "met", "met, max too" or "not met", from a column.
    verdict() {
        stats <"$1" | awk -v l="$2" '$1 == "-" {print "no figure"; next}
            {if ($2 <= l) print ($3 <= l ? "met, max too" : "met"); else print "not met"}'
    }
    # The bounds of each face: the analog face's at every size; the digital
    # face's up to 300x300, and looser above, where a tick's tail is a
    # copy of many times the pixels.
    limits() { # NAME SIZE: client bound, client + server bound
        local w=${2%x*}
        if [ "$1" = tw-analog ]; then echo "1.0 0.5"
        elif [ "$w" -le 300 ]; then echo "1.0 0.8"
        else echo "1.5 1.2"; fi
    }
    for name in tw-analog tw-digital; do
        b=${BASE[$name]}
        for size in "${SIZES[@]}"; do
            read -r limit _ <<<"$(limits "$name" "$size")"
            ratios "$F/cpu-$name@$size" "$F/cpu-$b@$size" >"$F/v"
            echo "| client CPU at most ${limit}x xclock's | ${name#tw-} | $size | $(cell <"$F/v") | $(verdict "$F/v" $limit) |"
        done
    done
    for name in tw-analog tw-digital; do
        b=${BASE[$name]}
        for size in "${SIZES[@]}"; do
            read -r _ limit <<<"$(limits "$name" "$size")"
            ratios "$F/both-$name@$size" "$F/both-$b@$size" >"$F/v"
            echo "| client + X server CPU at most ${limit}x xclock's | ${name#tw-} | $size | $(cell <"$F/v") | $(verdict "$F/v" $limit) |"
        done
    done
    for face in 1 2; do
        n=$([ $face = 1 ] && echo tw-analog || echo tw-digital)
        if [ -n "${INSTR[$face-${SIZES[0]}]:-}" ]; then
            awk -v a="${INSTR[$face-${SIZES[-1]}]}" -v b="${INSTR[$face-${SIZES[0]}]}" 'BEGIN {printf "%.4f\n", a / b}' >"$F/v"
            echo "| a tick at ${SIZES[-1]} at most 1.5x one at ${SIZES[0]}: instructions (callgrind) | ${n#tw-} | | $(cell <"$F/v") | $(verdict "$F/v" 1.5) |"
        fi
        ratios "$F/cpu-$n@${SIZES[-1]}" "$F/cpu-$n@${SIZES[0]}" >"$F/v"
        echo "| the same: whole-process CPU | ${n#tw-} | | $(cell <"$F/v") | $(verdict "$F/v" 1.5) |"
    done
    for name in tw-analog tw-digital; do
        for size in "${SIZES[@]}"; do
            echo "| wakeups at most 1.1 a second | ${name#tw-} | $size | $(cell <"$F/wake-$name@$size") | $(verdict "$F/wake-$name@$size" 1.1) |"
        done
    done
    for name in tw-analog tw-digital; do
        for size in "${SIZES[@]}"; do
            ratios "$F/rss-$name@$size" "$F/rss-bare@$size" >"$F/v"
            echo "| RSS at most 1.25x a bare Qt window's | ${name#tw-} | $size | $(cell <"$F/v") | $(verdict "$F/v" 1.25) |"
        done
    done
    for name in tw-analog tw-digital; do
        for size in "${SIZES[@]}"; do
            read -r n med p95 worst skip rep <<<"$(damage "$TMP/damage-$name@$size")"
            v="not met"
            # A median of an even count may be a half: compared as a number.
            [ "$med" != - ] && awk -v m="$med" 'BEGIN {exit !(m <= 20)}' && [ "$skip" = 0 ] && [ "$rep" = 0 ] && [ "$n" -gt 0 ] && v=met
            echo "| visible change within 20 ms at the median, none skipped or twice | ${name#tw-} | $size | median $med ms, $skip skipped, $rep twice, of $n | $v |"
        done
    done
    echo
} >"$REPORT"

cat "$REPORT"

write_block "$REPORT" '<!-- results start -->' '<!-- results end -->'
[ "$OUT" = - ] || log "results written to $OUT"
