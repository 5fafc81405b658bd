#!/bin/bash
# What a clock saves is where its window is when it ends, however early the
# end comes and however much of the window manager's news the clock has
# still to read: two clocks started together on a fresh server without a
# session bus, the second moved at 0.7 s and ended there, in each way a
# clock ends, titled and not; and a clock that is stopped while it is moved
# and ended, so that the move and the end reach it together.
# dbus-launch is a slow stand-in first on the PATH, as on a desktop with
# dbus-x11, where the bus library would launch a bus with it.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

FAKE_BIN="$E2E_TMP/bin"
mkdir -p "$FAKE_BIN"
printf '#!/bin/sh\nsleep 3\nexit 1\n' >"$FAKE_BIN/dbus-launch"
chmod +x "$FAKE_BIN/dbus-launch"
export PATH="$FAKE_BIN:$PATH"
[ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] || fail "the test runs with a session bus: $DBUS_SESSION_BUS_ADDRESS"

# profile TITLE: a profile of one clock at (300,200), 100 x 100 outside.
profile() {
    new_clock_profile "Title=$1" X=300 Y=200 Width=100 Height=100
}

# end_clock HOW PID WINDOW: ends the clock as a user or the session does.
end_clock() {
    case $1 in
    SIGTERM) kill -TERM "$2" ;;
    SIGHUP) kill -HUP "$2" ;;
    wm-close) net_close "$3" ;;
    alt-f4) close_window "$3" ;;
    menu-close)
        xdotool windowactivate --sync "$3" >/dev/null 2>&1
        poll_until 3 _has_focus "$3"
        xdotool key --clearmodifiers shift+F10
        wait_until 10 "the window menu" clock_popup
        # From the last entry (Config ...): About ..., then Close (Switch To...
        # is greyed, so skipped).
        xdotool key End Up Up Return
        ;;
    esac
}

# move_to WINDOW X Y: moves the window as xdotool does (the client to X,Y;
# the window manager's frame goes around it) and waits until the server
# has it there; sets EX EY EW EH, the outer rectangle it then has.
_client_at() { geometry "$1" && [ "$WX" -eq "$2" ] && [ "$WY" -eq "$3" ]; }
move_to() {
    xdotool windowmove "$1" "$2" "$3"
    wait_until 10 "window $1 at ($2,$3)" _client_at "$@"
    EX=$OX EY=$OY EW=$OW EH=$OH
}

# expect_saved WHAT X Y W H: the profile holds that outer rectangle.
expect_saved() {
    local what=$1
    shift
    if ini_is "$INI" Clock X "$1" && ini_is "$INI" Clock Y "$2" && ini_is "$INI" Clock Width "$3" &&
        ini_is "$INI" Clock Height "$4"; then
        ok "$what: saved ($1,$2) ${3}x${4}"
    else
        soft_fail "$what: saved X=$(ini_get "$INI" Clock X) Y=$(ini_get "$INI" Clock Y)" \
            "Width=$(ini_get "$INI" Clock Width) Height=$(ini_get "$INI" Clock Height), expected ($1,$2) ${3}x${4}"
    fi
}

for title in 0 1; do
    for how in SIGTERM SIGHUP wm-close alt-f4 menu-close; do
        check "two clocks started together (Title=$title), the second moved at 0.7 s and ended by $how"
        profile "$title"
        start_clock
        FIRST=$CLOCK_PID
        start_clock
        SECOND=$CLOCK_PID
        START=$(date +%s%N)
        clock_window "$SECOND"
        wait_until 20 "the second clock to be mapped" mapped "$CLOCK_WIN"
        left=$((700 - ($(date +%s%N) - START) / 1000000))
        [ $left -gt 0 ] && sleep "$(printf '0.%03d' "$left")"
        move_to "$CLOCK_WIN" 100 70
        end_clock "$how" "$SECOND" "$CLOCK_WIN"
        wait_exit "$SECOND" 20
        [ "$EXIT_STATUS" -eq 0 ] || soft_fail "the second clock exited with status $EXIT_STATUS"
        expect_saved "Title=$title, $how at 0.7 s" "$EX" "$EY" "$EW" "$EH"
        kill -TERM "$FIRST"
        wait_exit "$FIRST" 20
    done
done

for title in 0 1; do
    for how in SIGTERM wm-close; do
        check "a clock stopped, moved, ended by $how and let go on (Title=$title)"
        profile "$title"
        start_mapped_clock
        kill -STOP "$CLOCK_PID"
        move_to "$CLOCK_WIN" 140 90
        end_clock "$how" "$CLOCK_PID" "$CLOCK_WIN"
        kill -CONT "$CLOCK_PID"
        wait_exit "$CLOCK_PID" 20
        [ "$EXIT_STATUS" -eq 0 ] || soft_fail "the clock exited with status $EXIT_STATUS"
        expect_saved "Title=$title, stopped, $how" "$EX" "$EY" "$EW" "$EH"
    done
done

e2e_finish
