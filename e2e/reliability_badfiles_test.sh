#!/bin/bash
# Hostile TIKWEL.INI files under a real X server and window manager: each
# starts a clock whose window is at least 10 x 10 and on the screen, that
# keeps running, ends cleanly on Alt+F4 and leaves the lines it does not own
# where they were.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

KEEP='note=kept by hand'

# run_case NAME FILE: FILE is the TIKWEL.INI to start from. Each one holds
# Top and Version in its first [Clock], so that no first-start box comes up.
run_case() {
    local name=$1
    log "---- $name"
    new_profile
    mkdir -p "$WINDIR"
    { cat "$2"; printf '\n[Mine]\n%s\n' "$KEEP"; } >"$INI"
    printf '[windows]\nload=other.exe\n[Desktop]\nPattern=(None)\n' >"$WININI"
    TRACE="$E2E_TMP/trace-$name"
    start_clock TICKWELL_TRACE="$TRACE"
    find_mapped_window "$CLOCK_PID" Tikwel 30
    local win=$FOUND_WIN
    stable_geometry "$win"
    check "$name: window of $(outer_str) is usable and on the screen"
    if [ "$OW" -ge 10 ] && [ "$OH" -ge 10 ] && [ "$OX" -ge 0 ] && [ "$OY" -ge 0 ] &&
        [ "$OX" -le $((E2E_SCREEN_W - 10)) ] && [ "$OY" -le $((E2E_SCREEN_H - 10)) ]; then
        ok "$(outer_str)"
    else
        soft_fail "$name: the clock is at $(outer_str) on a ${E2E_SCREEN_W}x${E2E_SCREEN_H} screen"
    fi
    # Running is ticking: two seconds gone by on the face.
    poll_until 10 eval '[ "$(grep -c " WM_TIMER$" "$TRACE" 2>/dev/null)" -ge 2 ]' ||
        soft_fail "$name: the clock did not tick twice in 10 s"
    alive "$CLOCK_PID" || fail "$name: the clock died (stderr: $(head -c 300 "$CLOCK_ERR"))"
    close_window "$win"
    wait_exit "$CLOCK_PID" 20
    [ "$EXIT_STATUS" -eq 0 ] && ok "$name: ended with status 0" ||
        soft_fail "$name: ended with status $EXIT_STATUS"
    grep -aqxF "$KEEP" "$INI" && ok "$name: foreign line kept" ||
        soft_fail "$name: the foreign line is gone from TIKWEL.INI"
    grep -aqxF 'Pattern=(None)' "$WININI" || soft_fail "$name: WIN.INI lost a line"
    if grep -Eaiq 'AddressSanitizer|runtime error|Segmentation|terminate called' "$CLOCK_ERR"; then
        soft_fail "$name: crash report: $(grep -Eai 'AddressSanitizer|runtime error' "$CLOCK_ERR" | head -n 2)"
    fi
}

C=$E2E_TMP/case.ini
NOT_FIRST='Top=1\nVersion=544\n'
printf "[Clock]\n${NOT_FIRST}Width=-5\nHeight=-5\nX=40\nY=40\n" >"$C"
run_case negative-size "$C"
printf "[Clock]\n${NOT_FIRST}Width=0\nHeight=0\n" >"$C"
run_case zero-size "$C"
printf "[Clock]\n${NOT_FIRST}Width=30000\nHeight=30000\nTitle=1\n" >"$C"
run_case wider-than-the-screen "$C"
{ printf "[Clock]\n${NOT_FIRST}Type=2\nTypeFace="; head -c 1048576 /dev/zero | tr '\0' 'W'; printf '\n'; } >"$C"
run_case megabyte-typeface "$C"
{ head -c 65536 /dev/urandom | tr -d '[' ; printf "\n[Clock]\n${NOT_FIRST}"; } >"$C"
run_case binary-junk "$C"
printf '[Clock]\r\nTop=1\r\nVersion=544\r\nType=7\r\nWidth=120\r\nHeight=80\r\n[Colors]\r\nBackground=4294967296\r\nNumbers=-1\r\n' >"$C"
run_case crlf-type-7 "$C"

e2e_finish
