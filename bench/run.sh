#!/bin/bash
# bench/run.sh BUILD_DIR: every benchmark of the clock, and the results table.
#
#  1. In process: the cost of each kind of tick and paint on the real layer
#     (Google Benchmark, offscreen), with the pixels each pushes to the screen
#     next to the pixels it changes.
#  2. Whole process, against xclock, a bare Qt window of the same size and
#     a plain Qt clock: CPU, memory, wakeups, the X server's CPU, time to the
#     first frame.
#  3. Accuracy: how long after the second boundary each visible change comes.
#
# Environment: BENCH_SECONDS (60) the span of each whole-process figure,
# BENCH_WARM (75) the seconds before it begins,
# BENCH_ACCURACY_SECONDS (600) the span of the accuracy run, BENCH_FRAME_RUNS
# (9) starts per program for the first frame, BENCH_OUT (docs/performance.md)
# the file whose results section is rewritten ("-" for none),
# BENCH_INPROCESS=0 skips part 1, BENCH_KEEP=1 keeps the work files.
#
# The long figures run concurrently: the programs share the machine's noise
# (a busy build on the next core slows them all alike), and the accuracy run
# overlaps them instead of adding ten minutes.
set -euo pipefail

BUILD=$(readlink -f "${1:-build-bench}")
SRC=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
SPAN=${BENCH_SECONDS:-60}
ACC_SPAN=${BENCH_ACCURACY_SECONDS:-600}
FRAME_RUNS=${BENCH_FRAME_RUNS:-9}
OUT=${BENCH_OUT:-$SRC/docs/performance.md}
# Seconds after the start before the steady figures begin. A digital face
# spends its first minute learning the glyphs and pairs of the seconds
# (see docs/performance.md); a clock runs all day.
WARM=${BENCH_WARM:-75}

TW=$BUILD/tickwell
BENCH=$BUILD/bench/tickwell_bench
BARE=$BUILD/bench/tickwell_barewindow
QTCLOCK=$BUILD/bench/tickwell_qtclock
WATCH=$BUILD/bench/tickwell_framewatch
for f in "$TW" "$BENCH" "$BARE" "$QTCLOCK" "$WATCH"; do
    [ -x "$f" ] || { echo "missing $f: build with -DTICKWELL_BENCH=ON" >&2; exit 2; }
done
for tool in Xvfb openbox xclock xdpyinfo awk sort; do
    command -v "$tool" >/dev/null || { echo "missing tool: $tool (run tools/install-deps.sh)" >&2; exit 2; }
done

TMP=$(mktemp -d "${TMPDIR:-/tmp}/tickwell-bench.XXXXXX")
PIDS=() # everything started here, stopped in reverse order at the end

cleanup() {
    local i pid n
    for ((i = ${#PIDS[@]} - 1; i >= 0; i--)); do kill -TERM "${PIDS[i]}" 2>/dev/null || true; done
    for ((i = ${#PIDS[@]} - 1; i >= 0; i--)); do
        pid=${PIDS[i]}
        n=0
        while kill -0 "$pid" 2>/dev/null && [ $n -lt 30 ]; do sleep 0.1; n=$((n + 1)); done
        kill -KILL "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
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

# start_x NAME WxH: an Xvfb on a free display and openbox on it; sets
# X_<NAME>_DISPLAY and X_<NAME>_PID.
start_x() {
    local name=$1 size=$2 n pid tries
    for n in $(seq 120 250); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        Xvfb ":$n" -screen 0 "${size}x24" -nolisten tcp -noreset >"$TMP/xvfb-$name.log" 2>&1 &
        pid=$!
        tries=0
        while kill -0 "$pid" 2>/dev/null && ! DISPLAY=":$n" xdpyinfo >/dev/null 2>&1 && [ $tries -lt 100 ]; do
            sleep 0.1
            tries=$((tries + 1))
        done
        if kill -0 "$pid" 2>/dev/null && [ "$(tr -d ' \n' <"/tmp/.X$n-lock" 2>/dev/null)" = "$pid" ]; then
            PIDS+=("$pid")
            printf -v "X_${name}_DISPLAY" '%s' ":$n"
            printf -v "X_${name}_PID" '%s' "$pid"
            mkdir -p "$TMP/wm-$name"
            DISPLAY=":$n" HOME="$TMP/wm-$name" XDG_CONFIG_HOME="$TMP/wm-$name" \
                openbox --sm-disable >"$TMP/openbox-$name.log" 2>&1 &
            PIDS+=("$!")
            tries=0
            until DISPLAY=":$n" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
                sleep 0.1
                tries=$((tries + 1))
                [ $tries -lt 200 ] || { echo "openbox did not start on :$n" >&2; exit 1; }
            done
            return 0
        fi
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    echo "no free X display" >&2
    exit 1
}

# ---- the programs -----------------------------------------------------------

CLIENTS=(tw-analog tw-digital tw-digital-plain xclock-analog xclock-digital xclock-digital-plain qt-clock bare)
declare -A LABEL=(
    [tw-analog]="tickwell analog, seconds"
    [tw-digital]="tickwell digital, seconds"
    [tw-digital-plain]="tickwell digital, no seconds"
    [xclock-analog]="xclock -update 1"
    [xclock-digital]="xclock -digital -update 1"
    [xclock-digital-plain]="xclock -digital -strftime '%H:%M' -update 60"
    [qt-clock]="plain Qt widgets clock, seconds"
    [bare]="bare Qt widgets window"
)
declare -A TITLE=([tw-analog]=Tikwel [tw-digital]=Tikwel [tw-digital-plain]=Tikwel
    [xclock-analog]=xclock [xclock-digital]=xclock [xclock-digital-plain]=xclock [qt-clock]=QtClock [bare]=Bare)
# Those that wake every second (the others hardly ever do).
declare -A EVERY_SECOND=([tw-analog]=1 [tw-digital]=1 [tw-digital-plain]=1 [xclock-analog]=1 [xclock-digital]=1 [qt-clock]=1)
# What each is compared with.
declare -A BASE=([tw-analog]=xclock-analog [tw-digital]=xclock-digital [tw-digital-plain]=xclock-digital-plain)

# A Windows directory for one clock: first start already done, 100 by 100.
windir() {
    local dir=$TMP/$1/win type=$2 seconds=$3 x=$4 y=$5
    mkdir -p "$dir"
    printf '[Clock]\r\nTop=1\r\nVersion=544\r\nType=%s\r\nShowSeconds=%s\r\nX=%s\r\nY=%s\r\nWidth=100\r\nHeight=100\r\n' \
        "$type" "$seconds" "$x" "$y" >"$dir/TIKWEL.INI"
    echo "$dir"
}

# client_cmd NAME X Y: sets CMD (argv) and CENV (environment) for a program
# at x, y.
client_cmd() {
    local name=$1 x=$2 y=$3 tag=${4:-}
    CENV=()
    case $name in
    tw-analog) CMD=("$TW"); CENV=("TICKWELL_WINDIR=$(windir "$name$tag" 1 1 "$x" "$y")") ;;
    tw-digital) CMD=("$TW"); CENV=("TICKWELL_WINDIR=$(windir "$name$tag" 2 1 "$x" "$y")") ;;
    tw-digital-plain) CMD=("$TW"); CENV=("TICKWELL_WINDIR=$(windir "$name$tag" 2 0 "$x" "$y")") ;;
    xclock-analog) CMD=(xclock -update 1 -geometry "100x100+$x+$y") ;;
    xclock-digital) CMD=(xclock -digital -update 1 -geometry "100x100+$x+$y") ;;
    xclock-digital-plain) CMD=(xclock -digital -strftime '%H:%M' -update 60 -geometry "100x100+$x+$y") ;;
    qt-clock) CMD=("$QTCLOCK" -geometry "100x100+$x+$y") ;;
    bare) CMD=("$BARE" -geometry "100x100+$x+$y") ;;
    esac
}

# start_client NAME DISPLAY X Y TAG [TRACE]: runs it in the background;
# sets STARTED to its pid.
start_client() {
    local name=$1 display=$2 x=$3 y=$4 tag=$5 trace=${6:-}
    client_cmd "$name" "$x" "$y" "$tag"
    [ -n "$trace" ] && CENV+=("TICKWELL_TRACE=$trace")
    env DISPLAY="$display" "${CENV[@]}" "${CMD[@]}" >"$TMP/$name$tag.out" 2>&1 &
    STARTED=$!
    PIDS+=("$STARTED")
}

# ---- /proc figures ----------------------------------------------------------

HZ=$(getconf CLK_TCK)

# cpu_ticks PID: utime + stime of the whole process (every thread, living or
# ended), in clock ticks. Field 2 may hold blanks, so count from its end.
cpu_ticks() { sed 's/.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'; }
# run_ns PID: nanoseconds on a CPU, summed over the living threads.
run_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%.0f\n", s}'; }
# vol_switches PID: voluntary context switches of every thread, and of the
# main thread alone.
vol_switches() {
    local all
    all=$(cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ {s += $2} END {print s + 0}')
    echo "$all $(awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$1/status")"
}
status_kb() { awk -v k="$2:" '$1 == k {print $2}' "/proc/$1/status"; }

# sample PID FILE: one line of figures.
sample() {
    local pid=$1
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "gone" >"$2"
        return
    fi
    echo "$(date +%s%N) $(cpu_ticks "$pid") $(run_ns "$pid") $(vol_switches "$pid") $(status_kb "$pid" VmRSS) $(status_kb "$pid" VmHWM) $(ls /proc/"$pid"/task | wc -l)" >"$2"
}

# ---- 1. in process ----------------------------------------------------------

INPROC_CSV=$TMP/inprocess.csv
if [ "${BENCH_INPROCESS:-1}" != 0 ]; then
    log "in-process benchmarks (offscreen)"
    env -u DISPLAY QT_QPA_PLATFORM=offscreen "$BENCH" --benchmark_out="$INPROC_CSV" \
        --benchmark_out_format=csv 2>"$TMP/inprocess.err" >&2 ||
        { cat "$TMP/inprocess.err" >&2; exit 1; }
fi

# ---- 2a. first frame --------------------------------------------------------

# One server, one program at a time, the programs taking turns so that a
# slow moment of the machine falls on all of them.
log "first frame: $FRAME_RUNS starts of each program, taking turns"
start_x frame 1024x768
for ((run = 0; run < FRAME_RUNS; run++)); do
    for name in "${CLIENTS[@]}"; do
        client_cmd "$name" 0 0 "-frame$run"
        env DISPLAY="$X_frame_DISPLAY" "${CENV[@]}" "$WATCH" "${TITLE[$name]}" 20000 -- "${CMD[@]}" \
            >>"$TMP/frame-$name" 2>>"$TMP/frame.err"
    done
done

# ---- 2b, 3. the long runs, concurrently -------------------------------------

log "whole-process runs: ${SPAN}s each after ${WARM}s, and the accuracy run (${ACC_SPAN}s), all at once"
# All of them side by side on one server.
start_x shared 1024x768
declare -A SHARED_PID
col=0
for name in "${CLIENTS[@]}"; do
    start_client "$name" "$X_shared_DISPLAY" $((col % 7 * 140)) $((col / 7 * 140)) -shared "$TMP/$name-shared.trace"
    SHARED_PID[$name]=$STARTED
    col=$((col + 1))
done
# Each alone on a server of its own, so that the server's time is its own;
# one server with nobody on it for the floor.
declare -A OWN_PID OWN_X
for name in "${CLIENTS[@]}" none; do
    key=${name//-/_}
    start_x "$key" 640x480
    xpid_var="X_${key}_PID"
    OWN_X[$name]=${!xpid_var}
    if [ "$name" != none ]; then
        xdisp_var="X_${key}_DISPLAY"
        start_client "$name" "${!xdisp_var}" 0 0 -own
        OWN_PID[$name]=$STARTED
    fi
done
# The accuracy run: the two faces with seconds on a server of their own.
start_x accuracy 1024x768
ACC_START=$(date +%s)
start_client tw-digital "$X_accuracy_DISPLAY" 0 0 -acc "$TMP/acc-digital.trace"
start_client tw-analog "$X_accuracy_DISPLAY" 200 0 -acc "$TMP/acc-analog.trace"

sleep "$WARM"
for name in "${CLIENTS[@]}"; do
    sample "${SHARED_PID[$name]}" "$TMP/a0-$name"
    sample "${OWN_PID[$name]}" "$TMP/o0-$name"
done
for name in "${CLIENTS[@]}" none; do sample "${OWN_X[$name]}" "$TMP/x0-$name"; done
sample "$X_shared_PID" "$TMP/a0-server"
sleep "$SPAN"
for name in "${CLIENTS[@]}"; do
    sample "${SHARED_PID[$name]}" "$TMP/a1-$name"
    sample "${OWN_PID[$name]}" "$TMP/o1-$name"
done
for name in "${CLIENTS[@]}" none; do sample "${OWN_X[$name]}" "$TMP/x1-$name"; done
sample "$X_shared_PID" "$TMP/a1-server"
for name in "${CLIENTS[@]}"; do
    kill -TERM "${SHARED_PID[$name]}" "${OWN_PID[$name]}" 2>/dev/null || true
done

# ---- figures ----------------------------------------------------------------

# delta FILE0 FILE1: span_s cpu_s run_s wakeups_all_per_s wakeups_main_per_s rss_kb hwm_kb threads rss0_kb
delta() {
    if grep -q gone "$1" "$2" 2>/dev/null; then
        echo "gone"
        return
    fi
    awk -v hz="$HZ" 'NR == 1 {t = $1; c = $2; r = $3; va = $4; vm = $5; rss0 = $6}
        NR == 2 {s = ($1 - t) / 1e9
                 printf "%.3f %.3f %.4f %.3f %.3f %d %d %d %d\n", s, ($2 - c) / hz, ($3 - r) / 1e9,
                        ($4 - va) / s, ($5 - vm) / s, $6, $7, $8, rss0}' "$1" "$2"
}

median() { sort -n | awk '{v[NR] = $1} END {if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else printf "%.1f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (a == "-" || b == "-" || b + 0 == 0) print "-"; else printf "%.2f\n", a / b}'; }

declare -A CPUH RUNH WAKE WAKEMAIN RSS HWM GROW THREADS XCPUH FRAME MAPPED
for name in "${CLIENTS[@]}"; do
    read -r s cpu run wa wm rss hwm thr rss0 < <(delta "$TMP/a0-$name" "$TMP/a1-$name" | sed 's/^gone$/0 - - - - - - - -/')
    if [ "$cpu" = - ]; then
        log "$name ended before the span did"
        CPUH[$name]=-; RUNH[$name]=-; WAKE[$name]=-; WAKEMAIN[$name]=-; RSS[$name]=-; HWM[$name]=-; GROW[$name]=-; THREADS[$name]=-
    else
        CPUH[$name]=$(awk -v c="$cpu" -v s="$s" 'BEGIN {printf "%.2f", c / s * 3600}')
        RUNH[$name]=$(awk -v c="$run" -v s="$s" 'BEGIN {printf "%.2f", c / s * 3600}')
        WAKE[$name]=$(printf '%.2f' "$wa")
        WAKEMAIN[$name]=$(printf '%.2f' "$wm")
        RSS[$name]=$(awk -v k="$rss" 'BEGIN {printf "%.1f", k / 1024}')
        HWM[$name]=$(awk -v k="$hwm" 'BEGIN {printf "%.1f", k / 1024}')
        GROW[$name]=$((rss - rss0))
        THREADS[$name]=$thr
    fi
    read -r s _ xrun _ < <(delta "$TMP/x0-$name" "$TMP/x1-$name" | sed 's/^gone$/0 - - -/')
    # The server's time is the client's only if the client drew all along.
    if grep -q gone "$TMP/o0-$name" "$TMP/o1-$name"; then
        log "$name alone on its server ended early: $(tail -n 3 "$TMP/$name-own.out" 2>/dev/null | tr '\n' ' ')"
        xrun=-
    elif [ -n "${EVERY_SECOND[$name]:-}" ] &&
        [ $(($(awk '{print $4}' "$TMP/o1-$name") - $(awk '{print $4}' "$TMP/o0-$name"))) -lt $((SPAN / 2)) ]; then
        # FIXME: seen now and then with xclock -digital alone on its server:
        # it sleeps through the span and draws nothing. Not understood yet.
        log "$name alone on its server stopped waking up; its server's figure is left out"
        xrun=-
    fi
    XCPUH[$name]=$(awk -v c="$xrun" -v s="$s" 'BEGIN {if (c == "-") print "-"; else printf "%.2f", c / s * 3600}')
    FRAME[$name]=$(awk '$2 >= 0 {print $2}' "$TMP/frame-$name" 2>/dev/null | median)
    MAPPED[$name]=$(awk '$1 >= 0 {print $1}' "$TMP/frame-$name" 2>/dev/null | median)
done
read -r s _ xrun _ < <(delta "$TMP/x0-none" "$TMP/x1-none")
XFLOOR=$(awk -v c="$xrun" -v s="$s" 'BEGIN {printf "%.2f", c / s * 3600}')

# ---- 3. accuracy ------------------------------------------------------------

now=$(date +%s)
left=$((ACC_START + ACC_SPAN - now))
if [ "$left" -gt 0 ]; then
    log "accuracy run: ${left}s to go"
    sleep "$left"
fi

# accuracy TRACE: changes median_ms p95_ms worst_ms skipped repeated seconds
# Every visible change of the face is a WM_CLOCKTICK (a full change sends
# WM_PAINT just before it); its delay is how far into its second it came.
accuracy() {
    awk '$2 == "WM_CLOCKTICK" {print $1}' "$1" | awk '
        {sec = int($1 / 1000); d = $1 - sec * 1000
         if (NR > 1) {if (sec == last) rep++; else if (sec > last + 1) skip += sec - last - 1}
         last = sec; print d > "/dev/stderr"; n++}
        NR == 1 {first = sec}
        END {printf "%d %d %d %d\n", n, skip, rep, n ? last - first + 1 : 0}' 2>"$1.delays" | {
        read -r n skip rep seconds
        local med p95 worst
        med=$(median <"$1.delays")
        p95=$(sort -n "$1.delays" | awk '{v[NR] = $1} END {i = int(NR * 0.95); if (i < 1) i = 1; print NR ? v[i] : "-"}')
        worst=$(sort -n "$1.delays" | tail -n 1)
        echo "$n ${med:--} ${p95:--} ${worst:--} $skip $rep $seconds"
    }
}

declare -A ACC
ACC[acc-digital]=$(accuracy "$TMP/acc-digital.trace")
ACC[acc-analog]=$(accuracy "$TMP/acc-analog.trace")
ACC[shared-digital]=$(accuracy "$TMP/tw-digital-shared.trace")
ACC[shared-analog]=$(accuracy "$TMP/tw-analog-shared.trace")

# ---- the report -------------------------------------------------------------

REPORT=$TMP/report.md
{
    echo "Measured $(date -u '+%Y-%m-%d %H:%M UTC') on $(nproc) CPUs ($(awk -F': ' '/^model name/ {print $2; exit}' /proc/cpuinfo)), load average $(cut -d' ' -f1-3 /proc/loadavg) at the end; Qt $(pkg-config --modversion Qt6Core 2>/dev/null || echo 6), x11-apps $(dpkg-query -W -f='${Version}' x11-apps 2>/dev/null || echo "(version unknown)")."
    echo
    if [ -s "$INPROC_CSV" ]; then
        echo "### One tick, in process (offscreen, real layer)"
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
    echo "### Whole process, ${SPAN} s each after ${WARM} s, side by side"
    echo
    echo "| program | CPU s/h | ratio | CPU s/h (schedstat) | wakeups/s, all threads | main thread | threads | peak RSS MB | steady RSS MB | RSS / bare | RSS growth kB | X server CPU s/h | ratio | mapped ms | first frame ms | ratio |"
    echo "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|"
    for name in "${CLIENTS[@]}"; do
        b=${BASE[$name]:-}
        r_cpu=-; r_x=-; r_frame=-
        if [ -n "$b" ]; then
            r_cpu=$(ratio "${RUNH[$name]}" "${RUNH[$b]}")
            r_x=$(ratio "${XCPUH[$name]}" "${XCPUH[$b]}")
            r_frame=$(ratio "${FRAME[$name]}" "${FRAME[$b]}")
        fi
        echo "| ${LABEL[$name]} | ${CPUH[$name]} | $r_cpu | ${RUNH[$name]} | ${WAKE[$name]} | ${WAKEMAIN[$name]} | ${THREADS[$name]} | ${HWM[$name]} | ${RSS[$name]} | $(ratio "${RSS[$name]}" "${RSS[bare]}") | ${GROW[$name]} | ${XCPUH[$name]} | $r_x | ${MAPPED[$name]} | ${FRAME[$name]} | $r_frame |"
    done
    echo "| (X server with nobody on it) | | | | | | | | | | | $XFLOOR | | | | |"
    echo
    echo "The plain Qt clock (\`bench/qtclock.cpp\`: a timer, \`update()\` of the seconds, a \`QPainter\`) shows what the same change costs a Qt program written the usual way: tickwell digital with seconds uses $(ratio "${RUNH[tw-digital]}" "${RUNH[qt-clock]}")x its CPU."
    echo
    echo "CPU ratios are of the schedstat figures (nanoseconds; utime+stime counts in ${HZ}ths of a second). Ratios: tickwell to xclock of the same face and update rate; RSS to the bare window. First frame: median of $FRAME_RUNS starts."
    echo
    echo "### Accuracy: delay of each visible change after its second boundary"
    echo
    echo "| run | span s | changes | median ms | 95th ms | worst ms | skipped | repeated |"
    echo "|---|---|---|---|---|---|---|---|"
    for k in acc-digital acc-analog shared-digital shared-analog; do
        read -r n med p95 worst skip rep span <<<"${ACC[$k]}"
        case $k in
        acc-*) what="${k#acc-}, seconds, own server" ;;
        *) what="${k#shared-}, seconds, shared server" ;;
        esac
        echo "| $what | $span | $n | $med | $p95 | $worst | $skip | $rep |"
    done
} >"$REPORT"

cat "$REPORT"

if [ "$OUT" != - ]; then
    if [ -f "$OUT" ] && grep -q '<!-- results start -->' "$OUT"; then
        awk -v report="$REPORT" '
            /<!-- results start -->/ {print; while ((getline line < report) > 0) print line; skip = 1; next}
            /<!-- results end -->/ {skip = 0}
            !skip' "$OUT" >"$TMP/out.md"
        cp "$TMP/out.md" "$OUT"
    else
        mkdir -p "$(dirname "$OUT")"
        { echo "# Performance"; echo; echo "<!-- results start -->"; cat "$REPORT"; echo "<!-- results end -->"; } >"$OUT"
    fi
    log "results written to $OUT"
fi
