#!/bin/bash
# --help and --version answer and end, with or without a display, and start
# no clock; anything else is a one-line error with status 2. The options
# the manual page lists are the ones --help lists.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

new_profile
MAN="$E2E_SOURCE_DIR/docs/tickwell.1"

# run_tw DISPLAY ARGS...: runs the clock in the background (so that one
# that starts a clock instead is seen and stopped); sets OUT, ERR, EXIT_STATUS.
run_tw() {
    local display=$1
    shift
    OUT="$E2E_TMP/run.out" ERR="$E2E_TMP/run.err"
    if [ -n "$display" ]; then
        DISPLAY=$display "$TW_BIN" "$@" >"$OUT" 2>"$ERR" &
    else
        env -u DISPLAY "$TW_BIN" "$@" >"$OUT" 2>"$ERR" &
    fi
    local pid=$!
    track_pid "$pid"
    if ! poll_until 10 _gone "$pid"; then
        soft_fail "tickwell $* (DISPLAY=${display:-unset}) was still running after 10 s"
        pid_signal TERM "$pid"
    fi
    wait "$pid" 2>/dev/null
    EXIT_STATUS=$?
}

man_version=$(sed -n 's/^\.TH .*"Tickwell \([0-9.]*\)".*/\1/p' "$MAN")
[ -n "$man_version" ] || fail "no version in the manual page's .TH line"

# Table: DISPLAY, arguments, status, what stdout holds, stderr lines.
while IFS='|' read -r display args status want errlines; do
    [ -n "$args" ] || continue
    [ "$display" = "x" ] && display=$DISPLAY || display=""
    check "tickwell $args with DISPLAY ${display:-unset}: status $status"
    # shellcheck disable=SC2086
    run_tw "$display" $args
    if [ "$EXIT_STATUS" = "$status" ]; then ok "status $EXIT_STATUS"; else
        soft_fail "tickwell $args: status $EXIT_STATUS, expected $status (stderr: $(head -c 300 "$ERR"))"
    fi
    if [ -n "$want" ]; then
        for w in $want; do
            w=${w//@VERSION@/$man_version}
            grep -qF -- "$w" "$OUT" || soft_fail "tickwell $args: stdout lacks '$w': $(head -c 300 "$OUT")"
        done
    else
        [ -s "$OUT" ] && soft_fail "tickwell $args printed on stdout: $(head -c 300 "$OUT")"
    fi
    n=$(wc -l <"$ERR")
    [ "$n" -eq "$errlines" ] || soft_fail "tickwell $args: $n lines on stderr, expected $errlines: $(head -c 300 "$ERR")"
    [ -e "$INI" ] && soft_fail "tickwell $args wrote $INI"
done <<'TABLE'
-|--help|0|Usage: --autostart --version TIKWEL.INI WIN.INI TICKWELL_WINDIR DISPLAY|0
x|--help|0|Usage: --autostart --version TIKWEL.INI|0
-|--version|0|tickwell|0
x|--version|0|@VERSION@|0
-|--frobnicate|2||1
x|--frobnicate|2||1
x|-h|2||1
x|extra|2||1
x|--autostart --bogus|2||1
TABLE

check "no clock window was shown"
[ -n "$(xdotool search --name '^Tikwel$' 2>/dev/null)" ] && soft_fail "a clock window appeared"

check "the manual page lists the options --help lists, and no other"
help_opts=$(env -u DISPLAY "$TW_BIN" --help | sed -n 's/^ *\(--[a-z-]*\).*/\1/p' | sort -u)
man_opts=$(sed -n '/^\.SH OPTIONS/,/^\.SH /p' "$MAN" | sed -n 's/^\.B \(\\-\\-[a-z-]*\)$/\1/p' | sed 's/\\-/-/g' | sort -u)
[ -n "$help_opts" ] || soft_fail "--help lists no options"
if [ "$help_opts" = "$man_opts" ]; then ok "both list: $(echo $help_opts)"; else
    soft_fail "--help lists '$(echo $help_opts)', the manual page's OPTIONS '$(echo $man_opts)'"
fi
synopsis_opts=$(sed -n '/^\.SH SYNOPSIS/,/^\.SH /p' "$MAN" | grep -o '\\-\\-[a-z-]*' | sed 's/\\-/-/g' | sort -u)
if [ "$synopsis_opts" = "$help_opts" ]; then ok "the SYNOPSIS names them all"; else
    soft_fail "the SYNOPSIS names '$(echo $synopsis_opts)', --help '$(echo $help_opts)'"
fi

e2e_finish
