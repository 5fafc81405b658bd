# Processes a test harness started, told apart from later processes that
# were given the same pid. Sourced by e2e/lib.sh and the benchmarks.
#
# Pids come round again quickly: with the end-to-end tests in parallel the
# kernel hands out a few hundred a second (over a thousand at peaks), so its
# counter (pid_max 32768) goes round in well under a minute. A clock that
# ended and was reaped early in a test may by the test's end name another
# test's window manager, and a TERM and then a KILL sent to the old pid
# would end that. So each process is remembered with its start time, and is
# signalled or waited for only while that pid still has that start time.

declare -gA PID_STARTS=()

# pid_start PID: sets PID_START to the process's start time (clock ticks
# after boot, field 22 of its stat); fails when there is no such process.
# Reads with builtins only, so that a poll forks nothing.
pid_start() {
    local line fields
    PID_START=""
    { read -r line <"/proc/$1/stat"; } 2>/dev/null || return 1
    # The command name, in parentheses, may hold spaces: fields 3 on follow
    # its last ')'.
    read -r -a fields <<<"${line##*) }"
    PID_START=${fields[19]:-}
    [ -n "$PID_START" ]
}

# pid_remember PID: from now on the pid means this process.
pid_remember() {
    if pid_start "$1"; then
        PID_STARTS[$1]=$PID_START
    else
        PID_STARTS[$1]=gone # ended before it was remembered
    fi
}

# pid_running PID: the remembered process still exists (a zombie not yet
# reaped counts). A pid never remembered is looked up as it stands.
pid_running() {
    local want=${PID_STARTS[$1]:-}
    [ -n "$want" ] || { kill -0 "$1" 2>/dev/null; return; }
    pid_start "$1" && [ "$PID_START" = "$want" ]
}

# pid_signal SIGNAL PID: sends the signal only if the pid still names the
# process that was remembered.
pid_signal() {
    pid_running "$2" && kill -"$1" "$2" 2>/dev/null
}

# track PID: remembered, and stopped by stop_tracked.
TRACKED_PIDS=()
track() {
    TRACKED_PIDS+=("$1")
    pid_remember "$1"
}

# stop_tracked: TERM to every tracked process, newest first (clients before
# their servers), then KILL to any still there after 3 s.
stop_tracked() {
    local i pid n
    for ((i = ${#TRACKED_PIDS[@]} - 1; i >= 0; i--)); do pid_signal TERM "${TRACKED_PIDS[i]}" || true; done
    for ((i = ${#TRACKED_PIDS[@]} - 1; i >= 0; i--)); do
        pid=${TRACKED_PIDS[i]}
        n=0
        while pid_running "$pid" && [ $n -lt 30 ]; do sleep 0.1; n=$((n + 1)); done
        pid_signal KILL "$pid" || true
    done
    wait 2>/dev/null || true
}
