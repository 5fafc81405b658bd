# Shared harness of the end-to-end tests. Sourced by each e2e/*_test.sh:
#
#     source "$(dirname "$0")/lib.sh"
#     e2e_init "$@"          # $1 is the tickwell binary, $2 (or E2E_WM) the
#                            # window manager, openbox unless told
#
# Every test gets its own Xvfb on a free display, its own window manager, its own
# Windows directory, XDG_CONFIG_HOME and HOME, and a trap that stops all of it
# and removes the temporary files however the test ends. Waits are polls with
# a bounded timeout; a timeout fails the test with a message saying what was
# awaited.

set -u

E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
E2E_SOURCE_DIR=${TICKWELL_SOURCE_DIR:-$(dirname "$E2E_DIR")}
# shellcheck source=../tools/pids.sh
source "$E2E_DIR/../tools/pids.sh"
E2E_PIDS=()         # everything we started, in start order
E2E_XVFB_PID=""
E2E_WM_PID=""
E2E_BUS_PID=""
E2E_TMP=""
E2E_PROFILES=0
E2E_FAILED=0
E2E_SCREEN_W=1024
E2E_SCREEN_H=768

# ---- reporting -------------------------------------------------------------

log() { printf '[%s] %s\n' "$(date +%T)" "$*"; }
check() { printf '[%s] check: %s\n' "$(date +%T)" "$*"; }
ok() { printf '[%s]   ok: %s\n' "$(date +%T)" "$*"; }

# Fails the test at once, after printing what we know about the clocks.
fail() {
    printf '[%s] FAIL: %s\n' "$(date +%T)" "$*" >&2
    e2e_diagnostics >&2
    exit 1
}

# A failed check that lets the test go on with its other checks; the test
# still exits non-zero at the end.
soft_fail() {
    printf '[%s] FAIL: %s\n' "$(date +%T)" "$*" >&2
    E2E_FAILED=1
}

e2e_finish() {
    if [ "$E2E_FAILED" -ne 0 ]; then
        e2e_diagnostics >&2
        log "some checks failed"
        exit 1
    fi
    log "all checks passed"
    exit 0
}

e2e_diagnostics() {
    [ -n "$E2E_TMP" ] || return 0
    local f
    for f in "$E2E_TMP"/profile-*/windir/TIKWEL.INI "$E2E_TMP"/profile-*/windir/WIN.INI; do
        [ -f "$f" ] || continue
        echo "---- $f"
        head -c 4000 "$f"
    done
    for f in "$E2E_TMP"/clock-*.err; do
        [ -s "$f" ] || continue
        echo "---- $f"
        tail -n 30 "$f"
    done
    if [ -n "$E2E_WM_PID" ] && ! pid_running "$E2E_WM_PID"; then
        local status=0
        wait "$E2E_WM_PID" 2>/dev/null || status=$?
        echo "---- $E2E_WM is no longer running (exit status $status)"
        if [ -n "$E2E_BUS_PID" ]; then
            pid_running "$E2E_BUS_PID" && echo "---- the session bus runs" ||
                echo "---- the session bus is gone"
        fi
    fi
    [ -s "$E2E_TMP/wm.log" ] && { echo "---- $E2E_WM's log"; tail -n 10 "$E2E_TMP/wm.log"; }
    # GLib's warnings of a bad cast or a failed check are programming
    # errors inside the window manager, never a message about a client.
    if grep -qE 'GLib(-GObject)?-(WARNING|CRITICAL)' "$E2E_TMP/wm.log" 2>/dev/null; then
        echo "---- $E2E_WM reported a fault of its own"
        grep -E 'GLib(-GObject)?-(WARNING|CRITICAL)' "$E2E_TMP/wm.log" | tail -n 3
    fi
    if [ -n "${DISPLAY:-}" ] && [ -n "$E2E_XVFB_PID" ] && pid_running "$E2E_XVFB_PID"; then
        echo "---- top-level windows"
        xwininfo -root -children 2>/dev/null | grep -v '(has no name)' | head -n 40
        local w
        for w in $(xdotool search --name '^Tikwel$' 2>/dev/null); do
            echo "---- window $w"
            xwininfo -id "$w" 2>/dev/null | grep -E 'Absolute|Width|Height|Map State|Override'
            xprop -id "$w" WM_STATE _NET_WM_STATE _NET_FRAME_EXTENTS WM_HINTS 2>/dev/null
        done
    fi
}

# ---- set-up and clean-up ---------------------------------------------------

e2e_init() {
    TW_BIN=${1:-}
    [ -n "$TW_BIN" ] || { echo "usage: $0 <path to tickwell>" >&2; exit 2; }
    TW_BIN=$(readlink -f "$TW_BIN")
    E2E_WM=${2:-${E2E_WM:-openbox}}
    local wm_bin
    wm_bin=$(wm_command "$E2E_WM") || { echo "unknown window manager '$E2E_WM' (one of: $E2E_WMS)" >&2; exit 2; }
    command -v "${wm_bin%% *}" >/dev/null || { echo "missing window manager: ${wm_bin%% *} (run tools/install-deps.sh)" >&2; exit 2; }
    [ -x "$TW_BIN" ] || { echo "not an executable: $TW_BIN" >&2; exit 2; }
    local tool
    for tool in Xvfb xdotool xwininfo xprop xdpyinfo xwd import convert compare; do
        command -v "$tool" >/dev/null || { echo "missing tool: $tool (run tools/install-deps.sh)" >&2; exit 2; }
    done
    E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/tickwell-e2e.XXXXXX")
    trap e2e_cleanup EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    trap 'exit 129' HUP
    # The clock and the tools must not see the caller's desktop or settings.
    unset TICKWELL_WINDIR TICKWELL_TRACE QT_QPA_PLATFORM WAYLAND_DISPLAY XAUTHORITY SESSION_MANAGER \
        DBUS_SESSION_BUS_ADDRESS XDG_CURRENT_DESKTOP DESKTOP_SESSION XDG_SESSION_TYPE \
        QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS \
        QT_AUTO_SCREEN_SCALE_FACTOR QT_ENABLE_HIGHDPI_SCALING QT_FONT_DPI
    export TZ=UTC LANG=C.UTF-8 LC_ALL=C.UTF-8
    export HOME="$E2E_TMP/home"
    export XDG_RUNTIME_DIR="$E2E_TMP/runtime"
    mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    if wayland_session; then
        start_wayland_session
    else
        start_x
        start_wm
    fi
    log "scratch directory $E2E_TMP (removed at the end)"
}

e2e_cleanup() {
    local rc=$?
    trap - EXIT INT TERM HUP
    e2e_stop_all
    exit $rc
}

# Stops everything the test started and removes its files.
e2e_stop_all() {
    local i pid
    # The clocks and the window manager first, the server once they are
    # gone: a client whose server dies under it may crash on the way out
    # rather than stop.
    _stop_pids() {
        for pid in "$@"; do
            pid_signal TERM "$pid"
        done
        for pid in "$@"; do
            local n=0
            while pid_running "$pid" && [ $n -lt 30 ]; do sleep 0.1; n=$((n + 1)); done
            pid_signal KILL "$pid"
        done
    }
    local clients=()
    for ((i = ${#E2E_PIDS[@]} - 1; i >= 0; i--)); do
        [ "${E2E_PIDS[i]}" = "$E2E_XVFB_PID" ] || clients+=("${E2E_PIDS[i]}")
    done
    _stop_pids "${clients[@]}"
    [ -n "$E2E_XVFB_PID" ] && _stop_pids "$E2E_XVFB_PID"
    wait 2>/dev/null
    [ -n "$E2E_TMP" ] && rm -rf "$E2E_TMP"
    E2E_PIDS=()
}

# Remembers a process to stop at the end.
track_pid() {
    E2E_PIDS+=("$1")
    pid_remember "$1"
}

# wait_until SECONDS "what we wait for" command args...: polls the command
# every 0.1 s until it succeeds; fails the test when the time is up.
wait_until() {
    local timeout=$1 what=$2
    shift 2
    if ! poll_until "$timeout" "$@"; then
        fail "timed out after ${timeout}s waiting for: $what"
    fi
}

# poll_until SECONDS command args...: like wait_until but returns 1 instead
# of failing.
poll_until() {
    local timeout=$1
    shift
    local deadline=$(($(date +%s%N) / 1000000 + timeout * 1000))
    while :; do
        "$@" && return 0
        [ $(($(date +%s%N) / 1000000)) -ge $deadline ] && return 1
        sleep 0.1
    done
}

x_answers() { xdpyinfo >/dev/null 2>&1; }

# Starts Xvfb on the first display number in 90..499 that is free. Tests run
# in parallel, so two may pick the same number; the loser's server exits at
# once (the lock file is taken atomically) and it moves on to the next.
# Arguments are more of Xvfb's (-listen tcp, -auth FILE).
start_x() {
    local n
    for n in $(seq 90 499); do
        [ -e "/tmp/.X$n-lock" ] && continue
        [ -e "/tmp/.X11-unix/X$n" ] && continue
        Xvfb ":$n" -screen 0 "${E2E_SCREEN_W}x${E2E_SCREEN_H}x24" -nolisten tcp -noreset "$@" \
            >"$E2E_TMP/xvfb.log" 2>&1 &
        local pid=$!
        pid_remember "$pid"
        export DISPLAY=":$n"
        local tries=0
        while pid_running "$pid" && ! x_answers && [ $tries -lt 100 ]; do
            sleep 0.1
            tries=$((tries + 1))
        done
        if pid_running "$pid" && x_answers; then
            # A server of another test may answer on this number if we lost
            # the race but our Xvfb has not exited yet: the lock file names
            # the server that owns the display.
            if [ "$(tr -d ' \n' <"/tmp/.X$n-lock" 2>/dev/null)" = "$pid" ]; then
                E2E_XVFB_PID=$pid
                track_pid "$pid"
                log "Xvfb $DISPLAY (pid $pid)"
                return 0
            fi
        fi
        pid_signal TERM "$pid"
        wait "$pid" 2>/dev/null
    done
    unset DISPLAY
    fail "no free X display in :90..:499"
}

wm_ready() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' &&
        xprop -root _NET_SUPPORTED 2>/dev/null | grep -q _NET_WM_STATE_ABOVE
}

# The window managers a test can run under, named by E2E_WM (or the second
# argument of e2e_init): openbox (the default), xfwm4 (with its compositor),
# xfwm4-nocomp (without), mutter, kwin, the lighter fluxbox, jwm and icewm,
# and none (no window manager at all: the clock's windows are on their own);
# and GNOME's and KDE's Wayland sessions, mutter-wayland and kwin-wayland,
# and weston's (weston-wayland), headless, each with the XWayland server it starts in place of Xvfb.
# Each runs away from any user configuration; the desktop ones get a
# session bus of their own.
E2E_WMS="openbox xfwm4 xfwm4-nocomp mutter kwin fluxbox jwm icewm none mutter-wayland kwin-wayland weston-wayland"

# The command that runs one: the binary first (to check it is installed).
wm_command() {
    case $1 in
    openbox) echo "openbox --sm-disable" ;;
    xfwm4) echo "xfwm4 --replace --compositor=on --sm-client-disable" ;;
    xfwm4-nocomp) echo "xfwm4 --replace --compositor=off --sm-client-disable" ;;
    mutter) echo "mutter --x11 --replace --sm-disable" ;;
    kwin) echo "kwin_x11 --replace" ;;
    fluxbox) echo "fluxbox" ;;
    jwm) echo "jwm" ;;
    icewm) echo "icewm" ;;
    none) echo "true" ;;
    mutter-wayland) echo "mutter --wayland --headless" ;;
    kwin-wayland) echo "kwin_wayland --virtual --xwayland" ;;
    weston-wayland) echo "weston --xwayland" ;;
    *) return 1 ;;
    esac
}

# A session bus of our own for the desktop window managers (and the
# clocks, as on such a desktop); stopped with the rest.
start_session_bus() {
    local address="unix:path=$XDG_RUNTIME_DIR/bus"
    # A window manager started again (set_monitors) keeps the bus it had.
    [ "${DBUS_SESSION_BUS_ADDRESS:-}" = "$address" ] && return 0
    dbus-daemon --session --nofork --nopidfile --address="$address" >"$E2E_TMP/dbus.log" 2>&1 &
    E2E_BUS_PID=$!
    track_pid $!
    wait_until 10 "the session bus" test -S "$XDG_RUNTIME_DIR/bus"
    export DBUS_SESSION_BUS_ADDRESS=$address
}

# Starts the window manager with its distribution's default configuration
# and waits until it manages the screen. One that dies while it starts
# (kwin_x11 now and then on a loaded machine, before any clock runs) is
# started once more.
start_wm() {
    local attempt
    [ "$E2E_WM" = none ] && { log "no window manager"; return 0; }
    for attempt in 1 2; do
        _start_wm_once && return 0
        pid_running "$E2E_WM_PID" && break
        [ $attempt -eq 1 ] && log "$E2E_WM died while it started; starting it again"
    done
    fail "$E2E_WM did not manage a window within 40 s"
}

_start_wm_once() {
    local cmd
    cmd=$(wm_command "$E2E_WM") || fail "unknown window manager '$E2E_WM' (one of: $E2E_WMS)"
    mkdir -p "$E2E_TMP/wm/config" "$E2E_TMP/wm/cache" "$E2E_TMP/wm/data"
    [ "$E2E_WM" = openbox ] || start_session_bus
    # kwin is a Qt program too: it must not inherit the platform we pick.
    # KDE_DEBUG turns off its crash handler, which starts a crashed kwin
    # again as a process of its own: one that crashed as its server went
    # away at the end of a test would come back untracked and take over
    # the next test's server on the same display number (seen: kwin
    # managing a mutter test's screen).
    HOME="$E2E_TMP/wm" XDG_CONFIG_HOME="$E2E_TMP/wm/config" XDG_CACHE_HOME="$E2E_TMP/wm/cache" \
        XDG_DATA_HOME="$E2E_TMP/wm/data" QT_QPA_PLATFORM=xcb KDE_DEBUG=1 \
        $cmd >>"$E2E_TMP/wm.log" 2>&1 &
    E2E_WM_PID=$!
    track_pid "$E2E_WM_PID"
    if ! poll_until 40 wm_ready; then
        pid_running "$E2E_WM_PID" || return 1
        fail "timed out after 40s waiting for: $E2E_WM to claim $DISPLAY"
    fi
    # A window manager may claim the screen before it has loaded its theme
    # and entered its event loop (openbox does), and a window mapped in
    # between is never managed (it stays unmapped for good). A probe window
    # that does get managed shows that it is ready; a probe that was lost
    # is replaced by a new one.
    local deadline=$(($(date +%s) + 40)) probe managed_ok="" probes=0
    while [ -z "$managed_ok" ] && [ "$(date +%s)" -lt $deadline ]; do
        pid_running "$E2E_WM_PID" || return 1
        probes=$((probes + 1))
        xmessage -name tickwell-e2e-probe -geometry +0+0 probe >/dev/null 2>&1 &
        probe=$!
        track_pid "$probe"
        poll_until 3 _probe_managed && managed_ok=1
        pid_signal TERM "$probe"
        wait "$probe" 2>/dev/null
        poll_until 5 eval '! _probe_exists'
    done
    [ -n "$managed_ok" ] || return 1
    if [ $probes -gt 1 ]; then
        log "$E2E_WM (pid $E2E_WM_PID), managing windows from probe window $probes on"
    else
        log "$E2E_WM (pid $E2E_WM_PID)"
    fi
}

wayland_session() { case $E2E_WM in *-wayland) return 0 ;; esac; return 1; }

# start_wayland_session: the compositor, headless, on a session bus of its
# own, with its XWayland; DISPLAY (and XAUTHORITY) then name that server.
# The compositor is the server: it is stopped after every client.
start_wayland_session() {
    local socket="tickwell-${E2E_TMP##*.}" home="$E2E_TMP/wm"
    mkdir -p "$home/config" "$home/cache" "$home/data" "$E2E_TMP/bin"
    start_session_bus
    local envs=(HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache"
        XDG_DATA_HOME="$home/data" KDE_DEBUG=1)
    case $E2E_WM in
    mutter-wayland)
        env "${envs[@]}" mutter --wayland --headless --virtual-monitor "${E2E_SCREEN_W}x${E2E_SCREEN_H}" \
            --wayland-display "$socket" >>"$E2E_TMP/wm.log" 2>&1 &
        E2E_WM_PID=$!
        track_pid "$E2E_WM_PID"
        # It picks the first free display number and says which.
        wait_until 40 "mutter's XWayland" grep -q 'Using public X11 display' "$E2E_TMP/wm.log"
        export DISPLAY
        DISPLAY=$(sed -n 's/.*Using public X11 display \(:[0-9]*\),.*/\1/p' "$E2E_TMP/wm.log" | head -n 1)
        wait_until 20 "mutter's X authority file" eval 'ls "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.* >/dev/null 2>&1'
        export XAUTHORITY
        XAUTHORITY=$(ls "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.* | head -n 1)
        ;;
    kwin-wayland)
        # Debian's binary carries a file capability (cap_sys_resource) that
        # a container may refuse to grant, and then its exec fails; a copy,
        # still named kwin_wayland, carries none.
        cp "$(command -v kwin_wayland)" "$E2E_TMP/bin/kwin_wayland"
        # kwin starts the programs it is given once XWayland is up, with
        # DISPLAY set: one of them tells which.
        printf '#!/bin/sh\necho "$DISPLAY $XAUTHORITY" >"%s/xdisplay"\nexec sleep 100000\n' "$E2E_TMP" >"$E2E_TMP/bin/tell"
        chmod +x "$E2E_TMP/bin/tell"
        env -u QT_QPA_PLATFORM "${envs[@]}" "$E2E_TMP/bin/kwin_wayland" --virtual --xwayland \
            --socket "$socket" --width "$E2E_SCREEN_W" --height "$E2E_SCREEN_H" "$E2E_TMP/bin/tell" \
            >>"$E2E_TMP/wm.log" 2>&1 &
        E2E_WM_PID=$!
        track_pid "$E2E_WM_PID"
        wait_until 40 "kwin's XWayland" test -s "$E2E_TMP/xdisplay"
        local display auth
        read -r display auth <"$E2E_TMP/xdisplay"
        export DISPLAY=$display
        if [ -n "$auth" ]; then export XAUTHORITY=$auth; else unset XAUTHORITY; fi
        ;;
    weston-wayland)
        env "${envs[@]}" weston --backend=headless-backend.so --xwayland --socket="$socket" \
            --width="$E2E_SCREEN_W" --height="$E2E_SCREEN_H" >>"$E2E_TMP/wm.log" 2>&1 &
        E2E_WM_PID=$!
        track_pid "$E2E_WM_PID"
        wait_until 40 "weston's XWayland" grep -q 'xserver listening on display' "$E2E_TMP/wm.log"
        export DISPLAY
        DISPLAY=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$E2E_TMP/wm.log" | head -n 1)
        unset XAUTHORITY
        ;;
    esac
    E2E_XVFB_PID=$E2E_WM_PID
    wait_until 20 "XWayland on $DISPLAY" x_answers
    # weston's X window manager lists no _NET_WM_STATE_ABOVE: it keeps no
    # X11 window above the others.
    if [ "$E2E_WM" = weston-wayland ]; then
        poll_until 40 eval "xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'"
    else
        poll_until 40 wm_ready
    fi || fail "timed out after 40s waiting for: $E2E_WM to manage $DISPLAY"
    log "$E2E_WM (pid $E2E_WM_PID), XWayland $DISPLAY, Wayland socket $socket"
}

_probe_exists() { [ -n "$(xdotool search --classname '^tickwell-e2e-probe$' 2>/dev/null)" ]; }
_probe_managed() {
    local w
    for w in $(xdotool search --classname '^tickwell-e2e-probe$' 2>/dev/null); do
        managed "$w" && return 0
    done
    return 1
}

# ---- profiles (the Windows directory) --------------------------------------

# new_profile: fresh TICKWELL_WINDIR and XDG_CONFIG_HOME for the next clocks;
# sets WINDIR, INI (TIKWEL.INI), WININI (WIN.INI) and XDG_CONFIG_HOME. The
# Windows directory itself is not created: the clock makes it on its first
# write.
new_profile() {
    E2E_PROFILES=$((E2E_PROFILES + 1))
    local base="$E2E_TMP/profile-$E2E_PROFILES"
    mkdir -p "$base/xdg"
    export TICKWELL_WINDIR="$base/windir"
    export XDG_CONFIG_HOME="$base/xdg"
    WINDIR=$TICKWELL_WINDIR
    INI="$WINDIR/TIKWEL.INI"
    WININI="$WINDIR/WIN.INI"
}

# new_clock_profile [KEY=VALUE...]: new_profile, with a TIKWEL.INI of a clock
# that has run before (on top, this version) and the [Clock] keys given.
new_clock_profile() {
    new_profile
    { printf '[Clock]\nTop=1\nVersion=544\n'; [ $# -eq 0 ] || printf '%s\n' "$@"; } | write_ini "$INI"
}

# write_ini FILE <<EOF ... EOF: a prepared profile file.
write_ini() {
    mkdir -p "$(dirname "$1")"
    cat >"$1"
}

# ini_get FILE SECTION KEY: prints the value (names compared without case,
# blanks around '=' dropped); returns 1 when the key is absent.
ini_get() {
    [ -f "$1" ] || return 1
    awk -v sec="$2" -v key="$3" '
        BEGIN { sec = tolower(sec); key = tolower(key); found = 0 }
        { sub(/\r$/, "") }
        /^[ \t]*\[/ {
            s = $0; sub(/^[ \t]*\[/, "", s); sub(/\].*$/, "", s)
            insec = (tolower(s) == sec); next
        }
        insec && index($0, "=") > 0 {
            k = substr($0, 1, index($0, "=") - 1); v = substr($0, index($0, "=") + 1)
            gsub(/^[ \t]+|[ \t]+$/, "", k); gsub(/^[ \t]+|[ \t]+$/, "", v)
            if (tolower(k) == key) { print v; found = 1; exit }
        }
        END { exit found ? 0 : 1 }' "$1"
}

ini_has() { ini_get "$@" >/dev/null; }

ini_is() {
    local v
    v=$(ini_get "$1" "$2" "$3") && [ "$v" = "$4" ]
}

# wait_ini SECONDS FILE SECTION KEY VALUE
wait_ini() {
    local t=$1
    shift
    wait_until "$t" "[$2] $3=$4 in $(basename "$1") (now: $(ini_get "$1" "$2" "$3" || echo absent))" \
        ini_is "$@"
}

# expect_ini FILE SECTION KEY VALUE: a soft check of one key.
expect_ini() {
    local v
    check "$(basename "$1") [$2] $3=$4"
    if v=$(ini_get "$1" "$2" "$3"); then
        [ "$v" = "$4" ] && ok "$3=$v" || soft_fail "$(basename "$1") [$2] $3 is '$v', expected '$4'"
    else
        soft_fail "$(basename "$1") [$2] $3 is absent, expected '$4'"
    fi
}

# ini_parses FILE: every line is a [section], key=value, blank or ; comment.
ini_parses() {
    [ -f "$1" ] || return 1
    awk '
        { sub(/\r$/, "") }
        /^[ \t]*$/ || /^[ \t]*;/ || /^[ \t]*\[[^]]*\][ \t]*$/ || /^[^=[;]+=/ { next }
        { bad = 1; printf "line %d does not parse: %s\n", NR, $0 > "/dev/stderr" }
        END { exit bad }' "$1"
}

# ---- the clock -------------------------------------------------------------

CLOCK_PID=""
E2E_CLOCKS=0

# start_clock [VAR=value...]: starts tickwell in the background with the
# current profile (plus the given variables); sets CLOCK_PID, CLOCK_ERR.
start_clock() {
    E2E_CLOCKS=$((E2E_CLOCKS + 1))
    CLOCK_ERR="$E2E_TMP/clock-$E2E_CLOCKS.err"
    env "$@" "$TW_BIN" >"$E2E_TMP/clock-$E2E_CLOCKS.out" 2>"$CLOCK_ERR" &
    CLOCK_PID=$!
    track_pid "$CLOCK_PID"
    log "started tickwell (pid $CLOCK_PID)"
}

# start_mapped_clock [VAR=VALUE...]: start_clock, then waits until its
# window (CLOCK_WIN) is found and mapped.
start_mapped_clock() {
    start_clock "$@"
    clock_window
    wait_until 20 "the clock to be mapped" mapped "$CLOCK_WIN"
}

# faketime_env "YYYY-MM-DD hh:mm:ss": the variables that make a process see
# that wall-clock time, frozen, while its monotonic clock (Qt's timers) runs.
faketime_env() {
    local lib
    lib=$(ls /usr/lib/*/faketime/libfaketime.so.1 /usr/lib/faketime/libfaketime.so.1 2>/dev/null | head -n 1)
    [ -n "$lib" ] || fail "libfaketime not found (install the faketime package)"
    echo "LD_PRELOAD=$lib"
    echo "FAKETIME=$1"
    echo "FAKETIME_DONT_FAKE_MONOTONIC=1"
    echo "FAKETIME_NO_CACHE=1"
    # An ASan build refuses a preloaded library that is not its runtime.
    echo "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
}

alive() { pid_running "$1" && ! grep -q '^[^ ]* ([^)]*) Z' "/proc/$1/stat" 2>/dev/null; }

# windows_named PID NAME: top-level client windows of that process with that
# exact title, mapped or not.
windows_named() {
    xdotool search --all --pid "$1" --name "^$2\$" 2>/dev/null
}

# A window the window manager manages carries WM_STATE (Normal or Iconic).
# With no window manager nobody sets WM_STATE: a top-level window that
# exists is as managed as it gets.
managed() {
    if [ "$E2E_WM" = none ]; then
        xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
        return
    fi
    xprop -id "$1" WM_STATE 2>/dev/null | grep -q 'window state: \(Normal\|Iconic\)'
}
mapped() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
iconic() { xprop -id "$1" WM_STATE 2>/dev/null | grep -q 'window state: Iconic'; }

_find_managed() {
    local w
    for w in $(windows_named "$1" "$2"); do
        if managed "$w"; then
            FOUND_WIN=$w
            return 0
        fi
    done
    return 1
}

# find_window PID NAME [SECONDS]: waits for the process's managed window of
# that title; sets FOUND_WIN.
find_window() {
    FOUND_WIN=""
    wait_until "${3:-30}" "a window '$2' of pid $1" _find_managed "$1" "$2"
}

_find_mapped() {
    local w
    for w in $(windows_named "$1" "$2"); do
        if managed "$w" && mapped "$w"; then
            FOUND_WIN=$w
            return 0
        fi
    done
    return 1
}

# find_mapped_window PID NAME [SECONDS]: the same, mapped on the screen.
find_mapped_window() {
    FOUND_WIN=""
    wait_until "${3:-30}" "a mapped window '$2' of pid $1" _find_mapped "$1" "$2"
}

# clock_window [PID] [SECONDS]: the clock's main window, titled "Tikwel";
# sets CLOCK_WIN.
clock_window() {
    find_window "${1:-$CLOCK_PID}" Tikwel "${2:-30}"
    CLOCK_WIN=$FOUND_WIN
}

# Any mapped top-level window of that process whose title matches the regex.
_any_window_of() {
    local w
    for w in $(xdotool search --all --onlyvisible --pid "$1" --name "$2" 2>/dev/null); do
        FOUND_WIN=$w
        return 0
    done
    return 1
}

# wait_exit PID SECONDS: waits for the process to end and sets EXIT_STATUS.
wait_exit() {
    local pid=$1
    poll_until "$2" _gone "$pid" || fail "pid $pid still running after $2 s"
    wait "$pid" 2>/dev/null
    EXIT_STATUS=$?
}
_gone() { ! pid_running "$1"; }

# expect_clock_ends WHAT STATUS AFTER: a soft check that the clock
# (CLOCK_PID) ends within 20 s AFTER something, with STATUS; returns 1 when
# it did not end (it is killed then), so that nothing more is asked of it.
expect_clock_ends() {
    local what=$1 want=$2 after=$3
    if ! poll_until 20 _gone "$CLOCK_PID"; then
        soft_fail "$what: the clock still runs 20 s after $after"
        pid_signal KILL "$CLOCK_PID"
        return 1
    fi
    wait "$CLOCK_PID" 2>/dev/null
    local status=$?
    # 128 + SIGSEGV, SIGABRT, SIGTRAP... is a crash.
    [ "$status" -eq "$want" ] && ok "$what: ended with status $want" || soft_fail "$what: ended with status $status"
}

# close_window WINDOW: asks the window manager to close it, as a user does
# with Alt+F4 (openbox sends WM_DELETE_WINDOW).
close_window() {
    focus_window "$1"
    xdotool key --clearmodifiers alt+F4
}
_has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$(printf '%d' "$1")" ]; }

# ---- geometry --------------------------------------------------------------

# frame_extents WINDOW: the window manager's frame around the window as
# "left,right,top,bottom" (_NET_FRAME_EXTENTS), 0,0,0,0 when it has none. A
# window whose parent is the root has no frame whatever the property says:
# mutter leaves the last extents on a window it no longer frames.
frame_extents() {
    local ext
    if xwininfo -tree -id "$1" 2>/dev/null | grep -q '^ *Parent window id: .*(the root window)'; then
        echo 0,0,0,0
        return 0
    fi
    ext=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ')
    echo "${ext:-0,0,0,0}"
}

# geometry WINDOW: sets WX WY WW WH (the X window: absolute upper-left, size),
# FL FR FT FB (the window manager's frame, _NET_FRAME_EXTENTS) and OX OY OW OH
# (the outer rectangle, frame included).
geometry() {
    local info
    info=$(xwininfo -id "$1" 2>/dev/null) || return 1
    WX=$(sed -n 's/^ *Absolute upper-left X: *\(-\?[0-9]*\)/\1/p' <<<"$info")
    WY=$(sed -n 's/^ *Absolute upper-left Y: *\(-\?[0-9]*\)/\1/p' <<<"$info")
    WW=$(sed -n 's/^ *Width: *\([0-9]*\)/\1/p' <<<"$info")
    WH=$(sed -n 's/^ *Height: *\([0-9]*\)/\1/p' <<<"$info")
    local ext
    ext=$(frame_extents "$1")
    IFS=, read -r FL FR FT FB <<<"$ext"
    OX=$((WX - FL))
    OY=$((WY - FT))
    OW=$((WW + FL + FR))
    OH=$((WH + FT + FB))
}

outer_str() { echo "(${OX},${OY}) ${OW}x${OH}"; }

# outer_is WINDOW X Y W H [TOLERANCE]
outer_is() {
    geometry "$1" || return 1
    local t=${6:-0}
    near "$OX" "$2" "$t" && near "$OY" "$3" "$t" && near "$OW" "$4" "$t" && near "$OH" "$5" "$t"
}

near() {
    local d=$(($1 - $2))
    [ ${d#-} -le "$3" ]
}

# wait_outer SECONDS WINDOW X Y W H [TOLERANCE]
wait_outer() {
    local t=$1
    shift
    if ! poll_until "$t" outer_is "$@"; then
        # Read once more: a window that got there just after the time was
        # up is late, not misplaced.
        if outer_is "$@"; then
            fail "window $1: outer rectangle $(outer_str) only after more than ${t}s"
        fi
        fail "window $1: outer rectangle $(outer_str), expected ($2,$3) ${4}x${5}"
    fi
}

# The window's _NET_WM_STATE atoms, one a line.
net_wm_state() { xprop -id "$1" _NET_WM_STATE 2>/dev/null | sed -n 's/.*= *//p' | tr ',' '\n' | tr -d ' '; }
has_state() { net_wm_state "$1" | grep -qx "$2"; }

# wm_complaints WINDOW: prints what the window manager logged about states
# of that window it does not know (xfwm4: "unmanaged net_wm_state");
# returns 1 when it logged nothing of the kind.
wm_complaints() {
    grep -i "unmanaged net_wm_state (window $(printf '0x%x' "$1")" "$E2E_TMP/wm.log" 2>/dev/null
}

# Decorations the window asks for: "none" when _MOTIF_WM_HINTS says 0.
undecorated() {
    [ "$(frame_extents "$1")" = "0,0,0,0" ] && return 0
    # _MOTIF_WM_HINTS: flags, functions, decorations, ...; bit 1 of flags
    # says that the decorations field counts.
    local hints
    hints=$(xprop -id "$1" _MOTIF_WM_HINTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ')
    [ -n "$hints" ] || return 1
    local flags decor
    IFS=, read -r flags _ decor _ <<<"$hints"
    [ $((flags & 2)) -ne 0 ] && [ $((decor)) -eq 0 ]
}

titled() {
    local ext
    ext=$(frame_extents "$1")
    local l r t b
    IFS=, read -r l r t b <<<"$ext"
    [ "$t" -gt "$b" ] && [ "$t" -ge 10 ]
}

# ---- screenshots and pixels ------------------------------------------------

# screenshot NAME: the whole screen into $E2E_TMP/NAME.png, plus a raw RGB
# copy for reading pixels; sets SHOT to the png.
# The root window is read with xwd: import takes over a second on a screen
# that mutter composites, longer than the clock's tick.
screenshot() {
    read_screen "$1"
    picture_of "$1"
}

# read_screen NAME: the root window into $E2E_TMP/NAME.xwd, as it is now;
# picture_of NAME then makes the screenshot of it. Two reads one after the
# other, turned into pictures afterwards, are a moment apart even on a
# busy machine.
read_screen() {
    # Where windows of other visuals are on the screen (a window manager's
    # frames, a compositor's), xwd reads each of them on its own; one that
    # goes or changes in between is an X error, and the picture is read
    # again. A read, not input: nothing the clock is sent twice.
    local reads=0
    until xwd -root -silent >"$E2E_TMP/$1.xwd" 2>"$E2E_TMP/xwd.err"; do
        reads=$((reads + 1))
        if [ $reads -ge 5 ] || ! grep -qE 'Bad(Drawable|Window|Match)' "$E2E_TMP/xwd.err"; then
            fail "xwd could not take a screenshot: $(head -c 300 "$E2E_TMP/xwd.err")"
        fi
    done
}
picture_of() {
    SHOT="$E2E_TMP/$1.png"
    convert "xwd:$E2E_TMP/$1.xwd" -define png:compression-level=1 "$SHOT" ||
        fail "convert could not read the screenshot"
    convert "$SHOT" -depth 8 "rgb:$E2E_TMP/$1.rgb" || fail "convert could not read $SHOT"
    rm -f "$E2E_TMP/$1.xwd"
}

# pixel NAME X Y: the colour at screen (X,Y) of screenshot NAME, as rrggbb.
pixel() {
    local off=$((($3 * E2E_SCREEN_W + $2) * 3))
    od -An -tx1 -j "$off" -N3 "$E2E_TMP/$1.rgb" | tr -d ' \n'
}

# crop NAME X Y W H DEST: part of a screenshot, written as a small png.
crop() {
    mkdir -p "$(dirname "$6")"
    convert "$E2E_TMP/$1.png" -crop "${4}x${5}+${2}+${3}" +repage -strip \
        -define png:exclude-chunks=date,time "$6"
}

# region_sum NAME X Y W H: a checksum of a rectangle of a screenshot.
region_sum() {
    convert "$E2E_TMP/$1.png" -crop "${4}x${5}+${2}+${3}" +repage -depth 8 rgb:- | md5sum | cut -d' ' -f1
}

# count_colour NAME X Y W H rrggbb: how many pixels of the rectangle have
# exactly that colour.
count_colour() {
    convert "$E2E_TMP/$1.png" -crop "${4}x${5}+${2}+${3}" +repage -depth 8 rgb:- |
        od -An -v -tx1 -w3 | tr -d ' ' | grep -cx "$6"
}

# expect_pixel NAME X Y rrggbb WHAT: a soft check of one pixel.
expect_pixel() {
    local got
    got=$(pixel "$1" "$2" "$3")
    if [ "$got" = "$4" ]; then
        ok "$5 at ($2,$3) is #$got"
    else
        soft_fail "$5 at ($2,$3) is #$got, expected #$4"
    fi
}

# Where the docs pictures go: only when asked (make screenshots), so that
# an ordinary test run leaves the source tree as it was, and only from the
# runs under openbox: the README shows one desktop, and a run under another
# window manager (kwin's, the last, crops the dialog differently) must not
# overwrite its pictures.
screenshot_dir() {
    [ "${E2E_WM:-openbox}" = openbox ] && echo "${TICKWELL_SCREENSHOT_DIR:-}"
    return 0
}

# ---- input -----------------------------------------------------------------

# pointer_to X Y: the pointer at screen coordinates, waited for. Asked to
# wait for a move to where the pointer already is, xdotool waits for a
# motion that never comes: 15 s under kwin, each time.
pointer_to() {
    local at
    at=$(xdotool getmouselocation 2>/dev/null | sed -n 's/^x:\(-\?[0-9]*\) y:\(-\?[0-9]*\) .*/\1 \2/p')
    [ "$at" = "$1 $2" ] || xdotool mousemove --sync "$1" "$2"
}

# click_at X Y [BUTTON]: a click at screen coordinates.
click_at() {
    pointer_to "$1" "$2"
    xdotool click "${3:-1}"
}

# reaches WINDOW: a click now would reach WINDOW or a window inside it: it
# lies under the pointer with nothing over it, and no one else holds the
# pointer (a menu, an override-redirect window, holds it itself while it
# is open). A window manager may keep a closed window's frame on the screen
# for a moment (kwin does), or put a window of its own in a corner, and
# either takes a click meant for what lies below.
reaches() {
    if ! xwininfo -id "$1" 2>/dev/null | grep -q 'Override Redirect State: yes'; then
        perl "$E2E_DIR/xpointer.pl" grabbed && return 1
    fi
    perl "$E2E_DIR/xpointer.pl" path | grep -qix "$(printf '0x%x' "$1")"
}

# click_on WINDOW X Y [BUTTON [COUNT]]: COUNT clicks (one unless told) at
# screen coordinates, once a click there reaches WINDOW. Two are a
# double-click: 80 ms apart as the server counts time.
click_on() {
    pointer_to "$2" "$3"
    wait_until 10 "a click at ($2,$3) to reach window $1" reaches "$1"
    perl "$E2E_DIR/xpointer.pl" click "${4:-1}" "${5:-1}" 80
}

# The keyboard focus is in one of the clock's windows: keys typed now
# reach the clock, and a menu of its (the toolkit hands a menu the keys
# of its application's windows) whether it got the keyboard or not.
keys_reach_clock() {
    local f
    f=$(xdotool getwindowfocus 2>/dev/null) || return 1
    [ "$(xprop -id "$f" _NET_WM_PID 2>/dev/null | sed -n 's/.* = //p')" = "$CLOCK_PID" ]
}

# focus_window WINDOW: activates it and waits until it has the keyboard
# (mutter reports a window restored from an icon active a moment before it
# gives it the keyboard).
focus_window() {
    xdotool windowactivate "$1" >/dev/null 2>&1 || xdotool windowfocus "$1" >/dev/null 2>&1
    wait_until 10 "window $1 to have the keyboard" _has_focus "$1"
}

# pointer_free: no one holds the pointer: no window manager's move or
# size is under way, nor the clock's own.
pointer_free() { ! perl "$E2E_DIR/xpointer.pl" grabbed; }
# keyboard_grabbed: another client (a window manager's keyboard move) holds
# the keyboard.
keyboard_grabbed() { perl "$E2E_DIR/xpointer.pl" keyboard; }

# A clock started with TICKWELL_TRACE="$TRACE" writes a line for each
# button message it handles; trace_mark remembers how far the trace is,
# traced NAME says whether a NAME came after the mark. A click meant to
# change nothing is known to be over when its WM_LBUTTONUP is there.
trace_mark() { TRACE_MARK=$(wc -l <"$TRACE" 2>/dev/null || echo 0); }
traced() { tail -n +"$((TRACE_MARK + 1))" "$TRACE" 2>/dev/null | grep -q " $1\$"; }

# open_clock_menu [X Y]: a right click on the clock (at its centre unless
# told), the menu open and the keyboard in the clock; sets POPUP.
open_clock_menu() {
    geometry "$CLOCK_WIN"
    click_on "$CLOCK_WIN" "${1:-$((WX + WW / 2))}" "${2:-$((WY + WH / 2))}" 3
    POPUP=""
    wait_until 10 "the window menu after a right click" clock_popup
    wait_until 10 "the keyboard in the clock with its menu open" keys_reach_clock
}

# drag X0 Y0 DX DY: press, move in steps, release. On the clock's face
# (a clock started with TICKWELL_TRACE="$TRACE"), the steps wait until the
# clock has taken the press: a move it starts once the button is up would
# follow nothing. On a window manager's frame, which takes the press
# itself, paced by time. On the face the release waits until the clock
# has caught up with the pointer.
drag() {
    local x=$1 y=$2 dx=$3 dy=$4 i steps=10
    pointer_to "$x" "$y"
    [ -n "${TRACE:-}" ] && trace_mark
    xdotool mousedown 1
    if [ -n "${TRACE:-}" ]; then
        wait_until 10 "the clock to take the press" traced WM_LBUTTONDOWN
    else
        sleep 0.2
    fi
    for ((i = 1; i <= steps; i++)); do
        xdotool mousemove --sync $((x + dx * i / steps)) $((y + dy * i / steps)) 2>/dev/null ||
            xdotool mousemove $((x + dx * i / steps)) $((y + dy * i / steps))
        # A window manager's own size (kwin's) takes motions paced as a
        # hand's; one that follows the pointer as fast as it can gets
        # nothing from the pause.
        [ -n "${TRACE:-}" ] || sleep 0.05
    done
    if [ -n "${TRACE:-}" ]; then
        stable_geometry "$CLOCK_WIN"
    else
        sleep 0.2
    fi
    xdotool mouseup 1
}

# net_close WINDOW: asks the window manager to close the window the way a
# taskbar does (_NET_CLOSE_WINDOW); it reaches minimized windows too, which
# cannot take the focus that Alt+F4 needs.
net_close() {
    perl "$E2E_DIR/xsend.pl" "$1" _NET_CLOSE_WINDOW 0 2
}

# The clients in the window manager's stacking order, bottom first.
stacking() {
    xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | sed -n 's/.*# *//p' | tr ',' '\n' | tr -d ' ' |
        while read -r w; do [ -n "$w" ] && printf '%d\n' "$w"; done
}

# above WINDOW OTHER: WINDOW is stacked above OTHER.
above() {
    local order a b
    order=$(stacking)
    a=$(grep -nx "$(printf '%d' "$1")" <<<"$order" | cut -d: -f1)
    b=$(grep -nx "$(printf '%d' "$2")" <<<"$order" | cut -d: -f1)
    [ -n "$a" ] && [ -n "$b" ] && [ "$a" -gt "$b" ]
}

# settled_shot NAME WINDOW [SECONDS] [COLOUR]: a screenshot taken once the
# window's picture is not changing (two reads of the screen one right
# after the other agree where the window is: a tick between them is rare,
# and the next look is another pair) and is more than one flat colour;
# with COLOUR (rrggbb), once that colour covers at least a twentieth of
# the window, which tells a painted face from a window that is still
# blank. Shots taken further apart would never agree on a machine too busy
# to take one in less than the second between two ticks.
settled_shot() {
    local name=$1 win=$2 t=${3:-20} colour=${4:-}
    _settled() {
        geometry "$win" || return 1
        read_screen "$name"
        read_screen "$name-again"
        picture_of "$name-again"
        picture_of "$name"
        [ "$(region_sum "$name" "$WX" "$WY" "$WW" "$WH")" = "$(region_sum "$name-again" "$WX" "$WY" "$WW" "$WH")" ] ||
            return 1
        local colours
        colours=$(convert "$SHOT" -crop "${WW}x${WH}+${WX}+${WY}" +repage -format '%k' info:)
        [ "$colours" -gt 1 ] || return 1
        [ -z "$colour" ] && return 0
        [ "$(count_colour "$name" "$WX" "$WY" "$WW" "$WH" "$colour")" -ge $((WW * WH / 20)) ]
    }
    wait_until "$t" "window $win to show a settled picture${colour:+ with #$colour in it}" _settled
}

# first_in_line NAME X Y DX DY STEPS SKIP: walks from (X,Y) in steps of
# (DX,DY) and prints the first colour that is not SKIP (rrggbb).
first_in_line() {
    local name=$1 x=$2 y=$3 dx=$4 dy=$5 n=$6 skip=$7 i c
    for ((i = 0; i < n; i++)); do
        c=$(pixel "$name" $((x + i * dx)) $((y + i * dy)))
        [ "$c" != "$skip" ] && { echo "$c"; return 0; }
    done
    echo none
}

# near_colour NAME X Y rrggbb: the colour occurs in the 3 x 3 pixels around
# (X,Y); lines two pixels wide may fall on either side of the ideal one.
near_colour() {
    local i j
    for i in -1 0 1; do
        for j in -1 0 1; do
            [ "$(pixel "$1" $(($2 + i)) $(($3 + j)))" = "$4" ] && return 0
        done
    done
    return 1
}

# keep_artifact FILE NAME: with E2E_KEEP set to a directory, keeps a copy of
# FILE there (a failing screenshot, say); otherwise it goes with the rest.
keep_artifact() {
    [ -n "${E2E_KEEP:-}" ] || { log "(set E2E_KEEP=<dir> to keep $2)"; return 0; }
    mkdir -p "$E2E_KEEP" && cp "$1" "$E2E_KEEP/$(basename "$0" .sh)-$2" &&
        log "kept $E2E_KEEP/$(basename "$0" .sh)-$2"
}

# centroid NAME X Y W H rrggbb: the mean position (relative to X,Y) of the
# rectangle's pixels of that colour, "x y", or nothing when there are none.
centroid() {
    convert "$E2E_TMP/$1.png" -crop "${4}x${5}+${2}+${3}" +repage -depth 8 rgb:- |
        od -An -v -tx1 -w3 | tr -d ' ' |
        awk -v w="$4" -v c="$6" '$0 == c { i = NR - 1; sx += i % w; sy += int(i / w); n++ }
            END { if (n) printf "%d %d\n", sx / n, sy / n }'
}

# beside NAME X Y W H rrggbb DX DY BACKGROUND: how many pixels of that colour
# in the rectangle have, at (+DX,+DY), a pixel that is neither that colour
# nor BACKGROUND; shows on which side of a drawing a copy of it lies.
beside() {
    convert "$E2E_TMP/$1.png" -crop "${4}x${5}+${2}+${3}" +repage -depth 8 rgb:- |
        od -An -v -tx1 -w3 | tr -d ' ' |
        awk -v w="$4" -v c="$6" -v dx="$7" -v dy="$8" -v bg="$9" '
            { p[NR - 1] = $0 }
            END {
                for (i in p) {
                    if (p[i] != c) continue
                    x = i % w + dx; y = int(i / w) + dy
                    if (x < 0 || x >= w || y < 0) continue
                    q = p[y * w + x]
                    if (q != "" && q != c && q != bg) n++
                }
                print n + 0
            }'
}

# ink_runs NAME X Y W H BACKGROUND: the widths of the runs of columns of the
# rectangle that hold anything but BACKGROUND, left to right, one a line;
# on a line of text, one run per character that does not touch the next.
ink_runs() {
    convert "$E2E_TMP/$1.png" -crop "${4}x${5}+${2}+${3}" +repage -depth 8 rgb:- |
        od -An -v -tx1 -w3 | tr -d ' ' |
        awk -v w="$4" -v bg="$6" '
            $0 != bg { ink[(NR - 1) % w] = 1 }
            END {
                run = 0
                for (x = 0; x < w; x++) {
                    if (x in ink) run++
                    else if (run) { print run; run = 0 }
                }
                if (run) print run
            }'
}

# stable_geometry WINDOW [SECONDS]: geometry once it has stopped changing
# (two reads 0.3 s apart agree): windows are often moved or resized right
# after they are mapped.
stable_geometry() {
    local prev="" now
    _stable() {
        geometry "$1" || return 1
        now="$OX $OY $OW $OH $WX $WY $WW $WH"
        [ "$now" = "$prev" ] && return 0
        prev=$now
        sleep 0.2
        return 1
    }
    wait_until "${2:-10}" "window $1 to keep its geometry" _stable "$1"
}

# publish_picture FILE NAME: puts FILE into docs/screenshots/NAME, through a
# rename in that directory, so that tests running side by side never leave
# half a picture there.
publish_picture() {
    local dir tmp
    dir=$(screenshot_dir)
    [ -n "$dir" ] || return 0
    tmp="$dir/.$2.$$"
    if mkdir -p "$dir" 2>/dev/null && cp "$1" "$tmp" 2>/dev/null && mv -f "$tmp" "$dir/$2"; then
        log "saved docs/screenshots/$2"
    else
        rm -f "$tmp"
        log "could not write $dir/$2 (read-only source tree?)"
    fi
}

# ---- what the screen shows against what the window holds -------------------

# A compositing window manager shows its own copy of each window's pixels;
# a copy it failed to take again (a frame it still waits for, a size it got
# wrong) leaves an old or misplaced picture on the screen while the window
# itself is right. What the screen shows is the root window's own contents
# (xwd -root): import -window root puts the picture together itself from
# the windows under mutter and kwin, and after a title bar toggle shows a
# shrunken or frozen face there that the screen does not.

# _screen_diff WINDOW: compares the window's own pixels (import -window ID)
# with what the screen shows where the window is (the root window, cropped);
# sets SCREEN_DIFF to the number of pixels that differ. Returns 1
# when the window changed (a tick) or moved while the shots were taken.
_screen_diff() {
    local w=$1 before after
    geometry "$w" || return 1
    before="$WX $WY $WW $WH"
    import -window "$w" "$E2E_TMP/own-a.png" 2>/dev/null || return 1
    xwd -root -silent 2>/dev/null | convert xwd:- -crop "${WW}x${WH}+${WX}+${WY}" +repage "$E2E_TMP/shown.png" 2>/dev/null ||
        return 1
    import -window "$w" "$E2E_TMP/own-b.png" 2>/dev/null || return 1
    geometry "$w" || return 1
    after="$WX $WY $WW $WH"
    [ "$before" = "$after" ] || return 1
    [ "$(compare -metric AE "$E2E_TMP/own-a.png" "$E2E_TMP/own-b.png" null: 2>&1)" = 0 ] || return 1
    SCREEN_DIFF=$(compare -metric AE "$E2E_TMP/own-a.png" "$E2E_TMP/shown.png" null: 2>&1)
    [[ $SCREEN_DIFF =~ ^[0-9]+$ ]] || return 1
}

_screen_shows() {
    _screen_diff "$1" && [ "$SCREEN_DIFF" -eq 0 ]
}

# screen_shows_window WINDOW [SECONDS]: waits until the screen shows the
# window's own pixels, pixel for pixel; returns 1 (with SCREEN_DIFF, the
# pixels that differed last, and the pictures kept as artifacts) when it
# never does.
screen_shows_window() {
    SCREEN_DIFF="unknown"
    poll_until "${2:-5}" _screen_shows "$1" && return 0
    keep_artifact "$E2E_TMP/own-a.png" "own-$E2E_WM.png"
    keep_artifact "$E2E_TMP/shown.png" "shown-$E2E_WM.png"
    return 1
}

# expect_screen_shows WINDOW WHAT [SECONDS]: a soft check of the same.
expect_screen_shows() {
    check "the screen shows the window's own pixels $2"
    if screen_shows_window "$1" "${3:-5}"; then
        ok "screen and window agree ($WW x $WH at $WX,$WY)"
    else
        soft_fail "the screen does not show the window's pixels $2: $SCREEN_DIFF of $((WW * WH)) differ"
    fi
}

# ---- monitors --------------------------------------------------------------

# set_monitors WxH+X+Y ...: splits the screen into these monitors (the first
# is the primary) and restarts the window manager so that it sees them. The
# screen must be large enough: set E2E_SCREEN_W/H before e2e_init.
set_monitors() {
    local i=0 spec w h x y name output
    for spec in "$@"; do
        IFS='x+' read -r w h x y <<<"$spec"
        name="M$i"
        output=none
        [ $i -eq 0 ] && output=screen # the first takes over the screen's own monitor
        xrandr --setmonitor "$name" "$w/$((w / 4))x$h/$((h / 4))+$x+$y" "$output" >/dev/null ||
            fail "xrandr could not set monitor $spec"
        i=$((i + 1))
    done
    if [ "$E2E_WM" != none ]; then
        pid_signal TERM "$E2E_WM_PID"
        poll_until 5 eval '! pid_running "$E2E_WM_PID"'
        start_wm
    fi
    log "monitors: $(xrandr --listmonitors | tail -n +2 | awk '{print $3}' | tr '\n' ' ')"
}

# ---- accessibility ---------------------------------------------------------

# start_a11y_bus: a private session bus for this test, with the
# accessibility bus on it and the desktop's "screen reader on" switch set,
# as a desktop with a screen reader running has it. Sets
# DBUS_SESSION_BUS_ADDRESS for the clocks and the AT-SPI tools.
start_a11y_bus() {
    local out
    # A window manager of a desktop has the test's session bus already
    # (start_session_bus), and being a toolkit program it brings up the
    # accessibility bus there and names it on the X root window, where
    # AT-SPI clients look first: a second session bus would give the clock
    # and its listeners two accessibility buses to choose from.
    if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
        out=$(dbus-daemon --session --fork --print-address=1 --print-pid=1) || fail "dbus-daemon did not start"
        export DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$out")
        track_pid "$(sed -n 2p <<<"$out")"
    fi
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
        string:org.a11y.Status string:ScreenReaderEnabled variant:boolean:true >/dev/null ||
        fail "the accessibility bus did not answer"
    log "session bus $DBUS_SESSION_BUS_ADDRESS"
}

# atspi COMMAND ARGS...: runs the AT-SPI probe (e2e/atspi/probe.py) with the
# system's Python, which has pyatspi.
atspi() {
    /usr/bin/python3 "$E2E_DIR/atspi/probe.py" "$@"
}

# ---- the window menu and the dialogs ----------------------------------------

# clock_popup: the clock's window menu is open (a mapped override-redirect
# window of the clock's process other than the clock); sets POPUP.
clock_popup() {
    local w
    for w in $(xdotool search --onlyvisible --pid "$CLOCK_PID" 2>/dev/null); do
        [ "$w" = "$CLOCK_WIN" ] && continue
        xwininfo -id "$w" 2>/dev/null | grep -q 'Override Redirect State: yes' || continue
        POPUP=$w
        return 0
    done
    return 1
}
no_clock_popup() { ! clock_popup; }

# answer_build_tree_box: the clock under test runs from its build tree, so
# Auto Load turned on there shows a box saying that login would start that
# build; waits for it, checks it, and closes it with Enter.
_build_tree_box() {
    local w
    for w in $(xdotool search --all --onlyvisible --pid "$CLOCK_PID" --name '^Tickwell - Auto Load$' 2>/dev/null); do
        [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "Tickwell - Auto Load" ] && mapped "$w" &&
            { FOUND_WIN=$w; return 0; }
    done
    return 1
}
answer_build_tree_box() {
    if ! poll_until 10 _build_tree_box; then
        soft_fail "Auto Load ticked from the build tree said nothing"
        return 1
    fi
    ok "Auto Load from the build tree says so"
    xdotool windowactivate --sync "$FOUND_WIN" >/dev/null 2>&1 || xdotool windowfocus --sync "$FOUND_WIN" >/dev/null 2>&1
    poll_until 10 _has_focus "$FOUND_WIN" || soft_fail "the box did not get the focus"
    xdotool key --clearmodifiers Return
    poll_until 10 eval "! mapped $FOUND_WIN" || soft_fail "Enter did not close the box"
}

# open_config: right click on the face, the menu's last entry; sets DLG and
# DX DY DW DH (the dialog's client area on the screen).
open_config() {
    open_clock_menu
    xdotool key Up Return
    find_mapped_window "$CLOCK_PID" "Tickwell Config" 10
    DLG=$FOUND_WIN
    stable_geometry "$DLG"
    # Keys for the dialog go where the keyboard is.
    wait_until 10 "the dialog to have the keyboard" _has_focus "$DLG"
    geometry "$DLG"
    DX=$WX DY=$WY DW=$WW DH=$WH
    ok "Tickwell Config open at ($DX,$DY) ${DW}x${DH}"
}

# press_du "X Y": a click at that point of the dialog, in dialog units
# (the script sets the dialog's size in them, DLG_W and DLG_H).
press_du() {
    local x y
    read -r x y <<<"$1"
    click_on "$DLG" $((DX + x * DW / DLG_W)) $((DY + y * DH / DLG_H))
}

dialog_closed() { ! mapped "$DLG"; }
