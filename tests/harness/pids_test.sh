#!/bin/bash
# The harnesses stop what they started by pid. A pid whose process ended and
# was reaped is handed out again; the new process must be left alone. The
# check runs in a pid namespace of its own, where it can make the kernel give
# a new process the old pid (ns_last_pid) with nothing else forking.
set -u
SOURCE_DIR=${1:?usage: pids_test.sh SOURCE_DIR}
if [ -z "${PIDS_TEST_INSIDE:-}" ]; then
    if ! unshare --pid --fork --mount-proc true 2>/dev/null; then
        echo "SKIP: no pid namespace here (needs root)"
        exit 77
    fi
    exec env PIDS_TEST_INSIDE=1 unshare --pid --fork --mount-proc bash "$0" "$@"
fi
source "$SOURCE_DIR/tools/pids.sh"
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# A command name with spaces and a parenthesis, which must not shift the
# fields read after it.
ODD="/tmp/pids test (x) $$"
cp "$(command -v sleep)" "$ODD"
trap 'rm -f "$ODD"' EXIT

# Table: the first process, and how it ends before its pid is given again.
while read -r how program; do
    [ -n "$how" ] || continue
    [ "$program" = odd ] && program=$ODD
    case $how in
    exits) "$program" 0 & ;;
    killed) "$program" 60 & ;;
    esac
    old=$!
    pid_remember "$old"
    if [ "$how" = killed ]; then
        pid_running "$old" || fail "$how ($program): a running process is not seen running"
        pid_signal KILL "$old" || fail "$how ($program): a running process was not signalled"
    fi
    wait "$old" 2>/dev/null
    pid_running "$old" && fail "$how ($program): a process reaped is still seen running"
    # Start times count clock ticks: the newcomer starts in a later one, as
    # it always does when the pids have gone round.
    sleep 0.05
    echo $((old - 1)) >/proc/sys/kernel/ns_last_pid
    sleep 60 &
    new=$!
    if [ "$new" != "$old" ]; then
        fail "$how ($program): the kernel gave pid $new, not $old"
    else
        pid_running "$old" && fail "$how ($program): the newcomer with pid $old is taken for the process that ended"
        pid_signal KILL "$old"
        sleep 0.1
        kill -0 "$new" 2>/dev/null || fail "$how ($program): the newcomer with pid $old was killed"
    fi
    kill -KILL "$new" 2>/dev/null
    wait "$new" 2>/dev/null
done <<'TABLE'
exits sleep
killed sleep
exits odd
killed odd
TABLE

[ $failed -eq 0 ] && echo "ok: every pid given again was left alone"
exit $failed
