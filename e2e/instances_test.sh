#!/bin/bash
# Several clocks on one profile, started together: each runs with a window of
# its own; closed one by one in random order, each leaves TIKWEL.INI whole
# and holding its own placement; closed all at once, the file is still whole
# and holds the placement of one of them.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

new_clock_profile

# start_many N: N clocks at once; sets PIDS and WINS, moves clock i to
# POS[i] ("x y"), all 100 x 100.
start_many() {
    local n=$1 i
    PIDS=() WINS=() POS=()
    for ((i = 0; i < n; i++)); do
        start_clock
        PIDS+=("$CLOCK_PID")
    done
    for ((i = 0; i < n; i++)); do
        clock_window "${PIDS[i]}" 60
        WINS+=("$CLOCK_WIN")
    done
    ok "$n clocks, $n windows: ${WINS[*]}"
    [ "$(printf '%s\n' "${WINS[@]}" | sort -u | wc -l)" -eq "$n" ] || fail "two clocks share a window"
    ini_parses "$INI" || soft_fail "TIKWEL.INI does not parse after $n clocks started"
    for ((i = 0; i < n; i++)); do
        POS+=("$((30 + 70 * i)) $((20 + 50 * i))")
        wait_until 20 "clock ${PIDS[i]} to be mapped" mapped "${WINS[i]}"
        xdotool windowmove "${WINS[i]}" ${POS[i]}
    done
    for ((i = 0; i < n; i++)); do
        wait_outer 10 "${WINS[i]}" ${POS[i]} 100 100
    done
    for ((i = 0; i < n; i++)); do
        alive "${PIDS[i]}" || soft_fail "clock ${PIDS[i]} ended by itself"
    done
    ok "each one runs at its own place"
}

for n in 2 10; do
    check "$n clocks started together, closed one by one in random order"
    start_many "$n"
    for i in $(seq 0 $((n - 1)) | shuf); do
        read -r x y <<<"${POS[i]}"
        net_close "${WINS[i]}"
        wait_exit "${PIDS[i]}" 20
        [ "$EXIT_STATUS" -eq 0 ] || soft_fail "clock ${PIDS[i]} exited with status $EXIT_STATUS"
        if ini_parses "$INI" && ini_is "$INI" Clock X "$x" && ini_is "$INI" Clock Y "$y" &&
            ini_is "$INI" Clock Width 100 && ini_is "$INI" Clock Height 100; then
            ok "closed ${PIDS[i]}: TIKWEL.INI parses and holds its placement ($x,$y) 100x100"
        else
            soft_fail "after closing ${PIDS[i]} at ($x,$y): X=$(ini_get "$INI" Clock X) Y=$(ini_get "$INI" Clock Y) Width=$(ini_get "$INI" Clock Width) Height=$(ini_get "$INI" Clock Height)"
        fi
        for key in Top Version; do
            ini_has "$INI" Clock $key || soft_fail "$key was lost from TIKWEL.INI"
        done
    done
done

check "10 clocks closed all at once"
start_many 10
for i in $(seq 0 9 | shuf); do
    net_close "${WINS[i]}" &
done
wait_all() {
    local p
    for p in "${PIDS[@]}"; do pid_running "$p" && return 1; done
    return 0
}
wait_until 30 "all ten clocks to end" wait_all
ini_parses "$INI" && ok "TIKWEL.INI parses" || soft_fail "TIKWEL.INI does not parse"
got="$(ini_get "$INI" Clock X) $(ini_get "$INI" Clock Y)"
printf '%s\n' "${POS[@]}" | grep -qxF "$got" && ok "it holds the placement ($got) of one of them" ||
    soft_fail "TIKWEL.INI's placement ($got) is none of the clocks' (${POS[*]})"
expect_ini "$INI" Clock Width 100
expect_ini "$INI" Clock Height 100
for key in Top Version; do
    ini_has "$INI" Clock $key || soft_fail "$key was lost from TIKWEL.INI"
done

e2e_finish
