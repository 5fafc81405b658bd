#!/bin/bash
# A clock that cannot start says why in one line and ends with status 1:
# no X server on the display, a name that is no display, a host that does
# not exist, a screen the server does not have, too few file descriptors.
# No abort, no core file, no page from the toolkit about its plugins.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

new_profile
# A display number nothing serves: no lock and no socket.
for n in $(seq 299 -1 200); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || { FREE=":$n"; break; }
done
SOCKET="/tmp/.X11-unix/X${FREE#:}"
# Where a core dump would go (a plain core_pattern names a file in the
# working directory), allowed to be written.
RUNDIR="$E2E_TMP/run"
mkdir -p "$RUNDIR"

# start_refused WHAT DISPLAY LIMIT WORDS...: the clock, started on DISPLAY
# with at most LIMIT descriptors (- for the usual) and the variables in
# REFUSED_ENV, ends at once with status 1 and one line on stderr that holds
# each of the WORDS.
REFUSED_ENV=()
start_refused() {
    local what=$1 display=$2 limit=$3
    shift 3
    check "$what: one line, status 1, no core"
    local err="$E2E_TMP/refused.err" status=0
    (
        cd "$RUNDIR" || exit 99
        ulimit -c unlimited 2>/dev/null
        [ "$limit" = - ] || ulimit -n "$limit"
        env DISPLAY="$display" "${REFUSED_ENV[@]}" timeout 20 "$TW_BIN" >/dev/null 2>"$err"
    ) || status=$?
    local lines
    lines=$(grep -c '' "$err")
    if [ "$status" -eq 1 ]; then
        ok "status 1"
    else
        soft_fail "status $status (128 + a signal is a crash, 124 ran on)"
    fi
    if [ "$lines" -eq 1 ] && grep -q '^tickwell: ' "$err"; then
        ok "$(cat "$err")"
    else
        soft_fail "stderr has $lines lines: $(head -c 600 "$err" | tr '\n' '|')"
    fi
    local word
    for word in "$@"; do
        grep -qF -- "$word" "$err" || soft_fail "the line does not say '$word'"
    done
    if ls "$RUNDIR"/core* >/dev/null 2>&1; then
        soft_fail "a core file was left: $(ls "$RUNDIR")"
        rm -f "$RUNDIR"/core*
    fi
    [ -f "$INI" ] && soft_fail "a clock that never started wrote $INI"
}

start_refused "no X server on $FREE" "$FREE" - "'$FREE'" "no X server" "$SOCKET"
start_refused "a name that is no display" garbage - "'garbage'" "not a display name"
start_refused "a host that does not exist" nohost.invalid:0 - "'nohost.invalid:0'" "nohost.invalid not found"
start_refused "a screen the server lacks" "$DISPLAY.7" - "'$DISPLAY.7'" "no screen 7" "only screen is 0"

# A socket file that nothing listens on, as a killed server leaves it.
if [ -w /tmp/.X11-unix ] && python3 -c 'import socket,sys; s=socket.socket(socket.AF_UNIX); s.bind(sys.argv[1])' "$SOCKET" 2>/dev/null; then
    start_refused "a socket left by a server that died" "$FREE" - "'$FREE'" "nothing listens on $SOCKET"
    rm -f "$SOCKET"
fi

start_refused "six file descriptors (ulimit -n 6)" "$DISPLAY" 6 "file descriptors" "limit is 6"

check "and with the usual limit the same display starts the clock"
write_ini "$INI" <<'EOF'
[Clock]
Top=1
Version=544
EOF
start_mapped_clock
ok "clock running on $DISPLAY"

# A server that wants a cookie this user does not have: the server's
# reason, once, in the clock's line (Xlib printed it on a line of its own
# before).
COOKIES="$E2E_TMP/cookies"
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
# The harness holds the cookie under every number start_x may take (a
# client looks its cookie up by display number); the clock is given an
# empty file.
for n in $(seq 90 499); do echo "add :$n . $cookie"; done | xauth -q -f "$COOKIES" source - 2>/dev/null
if [ -s "$COOKIES" ]; then
    new_profile
    XAUTHORITY=$COOKIES start_x -auth "$COOKIES"
    : >"$E2E_TMP/no-cookies"
    REFUSED_ENV=(XAUTHORITY="$E2E_TMP/no-cookies")
    start_refused "a server that refuses the user" "$DISPLAY" - "'$DISPLAY'" \
        "refused the connection" "Authorization required"
    REFUSED_ENV=()
else
    soft_fail "xauth could not write a cookie file"
fi

e2e_finish
