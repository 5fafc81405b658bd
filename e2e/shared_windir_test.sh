#!/bin/bash
# The clock run by an ordinary user whose Windows directory others may
# write to, against what another user plants there: a link to the user's
# own notes, links to devices, another user's WIN.INI naming a program to
# start, a FIFO as the lock file; and beside the file, the user's own
# copies of it; and a program path that an autostart entry must quote.
# Each case starts the real clock as a user that the test makes (and
# removes at the end); the devices' case runs as root with a /dev of its
# own (a private mount namespace).
source "$(dirname "$0")/lib.sh"
if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: needs root, to make a second user and files of other users"
    exit 77
fi
for tool in useradd userdel setpriv unshare gio desktop-file-validate; do
    command -v "$tool" >/dev/null || { echo "missing tool: $tool (run tools/install-deps.sh)" >&2; exit 2; }
done
e2e_init "$@"

# The other user's side of the machine: under /tmp, which any user can
# reach whatever the clone's or the test's own directories allow.
TU=twfiles$$
OTHER=nobody
OTHER_GROUP=$(id -gn nobody)
UDIR=""
user_cleanup() {
    [ -n "$UDIR" ] && rm -rf "$UDIR"
    id "$TU" >/dev/null 2>&1 && userdel "$TU" 2>/dev/null
    getent group "$TU" >/dev/null && groupdel "$TU" 2>/dev/null
    return 0
}
trap 'rc=$?; e2e_stop_all; user_cleanup; exit $rc' EXIT
# A run again after a window manager's failure is this very process
# (exec), whose user may be left from before.
user_cleanup
UDIR=$(mktemp -d /tmp/tickwell-files.XXXXXX)
useradd -M -d /nonexistent -s /usr/sbin/nologin -U "$TU" || fail "useradd $TU"
chmod 755 "$UDIR"
mkdir -p "$UDIR/bin"
cp "$TW_BIN" "$UDIR/bin/tickwell"
chmod 755 "$UDIR/bin/tickwell"
USER_BIN=$UDIR/bin/tickwell
log "user $TU, files in $UDIR"

# as_other CMD...: runs a command as the other user (the one who plants).
as_other() { setpriv --reuid="$OTHER" --regid="$OTHER_GROUP" --clear-groups "$@"; }
as_user() { setpriv --reuid="$TU" --regid="$TU" --clear-groups "$@"; }

# new_user_profile NAME: a fresh home for the user; sets UHOME, UCONFIG.
new_user_profile() {
    UHOME=$UDIR/$1/home
    UCONFIG=$UHOME/.config
    mkdir -p "$UHOME/.config" "$UDIR/$1/run"
    chown -R "$TU:$TU" "$UDIR/$1"
    chmod 700 "$UHOME" "$UDIR/$1/run"
    URUN=$UDIR/$1/run
}

# shared_dir NAME: a directory like /tmp (root's, sticky, anyone may write).
shared_dir() {
    SHARED=$UDIR/$1
    mkdir -p "$SHARED"
    chmod 1777 "$SHARED"
}

# not_first FILE: a TIKWEL.INI of the user's own that no first-start box follows.
not_first() {
    printf '[Clock]\nTop=1\nVersion=544\n' >"$1"
    chown "$TU:$TU" "$1"
}

# start_user_clock WINDIR [PROGRAM]: the clock as the user; sets CLOCK_PID.
start_user_clock() {
    E2E_CLOCKS=$((E2E_CLOCKS + 1))
    CLOCK_ERR="$E2E_TMP/clock-$E2E_CLOCKS.err"
    # setpriv, env and sh exec in turn (a function would fork): the pid is
    # the clock's. The program is the shell's $0, since env would take a
    # path with a '=' for a variable.
    setpriv --reuid="$TU" --regid="$TU" --clear-groups \
        env -i DISPLAY="$DISPLAY" HOME="$UHOME" XDG_CONFIG_HOME="$UCONFIG" XDG_RUNTIME_DIR="$URUN" \
        TICKWELL_WINDIR="$1" TZ=UTC LANG=C.UTF-8 PATH=/usr/bin:/bin /bin/sh -c 'exec "$0"' "${2:-$USER_BIN}" \
        >"$E2E_TMP/clock-$E2E_CLOCKS.out" 2>"$CLOCK_ERR" &
    CLOCK_PID=$!
    track_pid "$CLOCK_PID"
    log "started tickwell as $TU (pid $CLOCK_PID)"
}

# ends_on_term PID WHAT: SIGTERM ends the clock, whatever it shows.
ends_on_term() {
    local start=$(($(date +%s%N) / 1000000))
    kill -TERM "$1"
    # Ended, reaped or not: the clock gio launched is no child of ours.
    if poll_until 10 eval "! alive $1"; then
        ok "$2: ended $(($(date +%s%N) / 1000000 - start)) ms after SIGTERM"
    else
        fail "$2: still running 10 s after SIGTERM"
    fi
    wait "$1" 2>/dev/null
}

# told PID: the clock shows a message box about a refused file.
told() {
    local w
    # Each window's name checked again: a search by name and pid together
    # has answered with the first-start box beside the message.
    for w in $(xdotool search --all --onlyvisible --pid "$1" --name '^Tickwell - Error$' 2>/dev/null); do
        [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "Tickwell - Error" ] && mapped "$w" &&
            { FOUND_WIN=$w; return 0; }
    done
    return 1
}

# close_box WINDOW: closes a box with Enter, as a user does.
close_box() {
    xdotool windowactivate --sync "$1" >/dev/null 2>&1 || xdotool windowfocus --sync "$1" >/dev/null 2>&1
    wait_until 10 "box $1 to have the focus" _has_focus "$1"
    xdotool key --clearmodifiers Return
    wait_until 10 "box $1 to close" eval "! mapped $1"
}

# told_then_runs PID COUNT WHAT: the clock tells COUNT refused files, one
# box after another, over its first-start box (its settings are the
# defaults); all closed, the clock shows its window, in FOUND_WIN.
told_then_runs() {
    local i
    for ((i = 1; i <= $2; i++)); do
        wait_until 30 "the clock to say ($i of $2): $3" told "$1"
        ok "told ($i of $2): $(xdotool getwindowname "$FOUND_WIN")"
        close_box "$FOUND_WIN"
    done
    wait_until 30 "the first-start box" _find_mapped "$1" "About Tickwell"
    close_box "$FOUND_WIN"
    find_mapped_window "$1" Tikwel 30
}

# ---- another user's link to the user's own notes ---------------------------
log "---- a planted link"
new_user_profile link
shared_dir link-windir
DOCS=$UHOME/docs
mkdir -p "$DOCS"
NOTES=$DOCS/notes.txt
printf 'my own notes\n' >"$NOTES"
chown -R "$TU:$TU" "$DOCS"
chmod 600 "$NOTES"
as_other ln -s "$NOTES" "$SHARED/TIKWEL.INI"
as_other ln -s "$NOTES" "$SHARED/WIN.INI"
start_user_clock "$SHARED"
told_then_runs "$CLOCK_PID" 2 "it does not follow the links"
# Ended by the user: the placement is written at the end.
close_window "$FOUND_WIN"
wait_exit "$CLOCK_PID" 20
[ "$(cat "$NOTES")" = "my own notes" ] && ok "notes.txt unchanged" ||
    soft_fail "notes.txt was written: $(head -c 200 "$NOTES")"
extra=$(ls -A "$DOCS" | grep -vx notes.txt | tr '\n' ' ')
[ -z "$extra" ] && ok "nothing made beside notes.txt" || soft_fail "made beside notes.txt: $extra"
[ "$(ls -A "$SHARED" | sort | tr '\n' ' ')" = "TIKWEL.INI WIN.INI " ] &&
    ok "nothing made in the shared directory" || soft_fail "the shared directory holds: $(ls -A "$SHARED")"

# ---- links to devices, root running the clock -------------------------------
log "---- links to devices (root, a /dev of its own)"
DEVDIR=$UDIR/dev
mkdir -p "$DEVDIR"
mknod -m 666 "$DEVDIR/null" c 1 3
mknod -m 666 "$DEVDIR/zero" c 1 5
mknod -m 666 "$DEVDIR/urandom" c 1 9
shared_dir dev-windir
ln -s /dev/zero "$SHARED/TIKWEL.INI"
ln -s /dev/null "$SHARED/WIN.INI"
mkdir -p "$UDIR/roothome/.config"
E2E_CLOCKS=$((E2E_CLOCKS + 1))
CLOCK_ERR="$E2E_TMP/clock-$E2E_CLOCKS.err"
# unshare and bash exec in turn: the pid is the clock's.
unshare -m --propagation private bash -c 'mount --bind "$1" /dev && shift && exec "$@"' _ "$DEVDIR" \
    env HOME="$UDIR/roothome" XDG_CONFIG_HOME="$UDIR/roothome/.config" TICKWELL_WINDIR="$SHARED" \
    "$TW_BIN" >"$E2E_TMP/clock-$E2E_CLOCKS.out" 2>"$CLOCK_ERR" &
CLOCK_PID=$!
track_pid "$CLOCK_PID"
told_then_runs "$CLOCK_PID" 2 "the devices are no files"
close_window "$FOUND_WIN"
wait_exit "$CLOCK_PID" 20
left=$(ls -A "$DEVDIR" | sort | tr '\n' ' ')
[ "$left" = "null urandom zero " ] && ok "no lock file beside the devices" ||
    soft_fail "made beside the devices: $left"

# ---- another user's WIN.INI with a load line -------------------------------
log "---- another user's WIN.INI"
new_user_profile winini
shared_dir winini-windir
not_first "$SHARED/TIKWEL.INI"
as_other sh -c "printf '[windows]\nload=/shared/evil/tickwell\n' >'$SHARED/WIN.INI'"
start_user_clock "$SHARED"
find_mapped_window "$CLOCK_PID" Tikwel 30
ends_on_term "$CLOCK_PID" "foreign WIN.INI"
[ ! -e "$UCONFIG/autostart/tickwell.desktop" ] && ok "no autostart entry from another user's line" ||
    soft_fail "the foreign load line became: $(grep Exec "$UCONFIG/autostart/tickwell.desktop")"
# The same line in a directory of the user's own does start the program.
OWN=$UDIR/winini/own
mkdir -p "$OWN"
cp "$SHARED/WIN.INI" "$SHARED/TIKWEL.INI" "$OWN/"
chown -R "$TU:$TU" "$OWN"
chmod 700 "$OWN"
start_user_clock "$OWN"
find_mapped_window "$CLOCK_PID" Tikwel 30
ends_on_term "$CLOCK_PID" "the user's own WIN.INI"
grep -q '^Exec="/shared/evil/tickwell" --autostart$' "$UCONFIG/autostart/tickwell.desktop" 2>/dev/null &&
    ok "the user's own line does become the entry" || soft_fail "the user's own load line made no entry"

# ---- a FIFO as the lock file -------------------------------------------------
log "---- a FIFO as the lock file"
new_user_profile fifo
shared_dir fifo-windir
not_first "$SHARED/TIKWEL.INI"
as_other mkfifo -m 644 "$SHARED/.TIKWEL.INI.lock"
start_user_clock "$SHARED"
find_mapped_window "$CLOCK_PID" Tikwel 30
ok "the clock shows its window"
wait_until 30 "the clock to say that the lock file is no file" told "$CLOCK_PID"
ok "told: the lock file is no file"
ends_on_term "$CLOCK_PID" "FIFO lock"
[ -p "$SHARED/.TIKWEL.INI.lock" ] && ok "the FIFO is left as it was" || soft_fail "the FIFO is gone"

# ---- the user's copies beside the file ---------------------------------------
log "---- copies beside the file"
new_user_profile copies
COPIES=$UHOME/windir
mkdir -p "$COPIES"
not_first "$COPIES/TIKWEL.INI"
for name in .TIKWEL.INI.backup .TIKWEL.INI.2026-1 .TIKWEL.INI.Zz9_x- .TIKWEL.INI.a1B2c3; do
    printf 'copy %s\n' "$name" >"$COPIES/$name"
done
chown -R "$TU:$TU" "$COPIES"
start_user_clock "$COPIES"
find_mapped_window "$CLOCK_PID" Tikwel 30
close_window "$FOUND_WIN"
wait_exit "$CLOCK_PID" 20
ini_has "$COPIES/TIKWEL.INI" Clock X && ok "the end wrote TIKWEL.INI" || soft_fail "the end wrote no placement"
for name in .TIKWEL.INI.backup .TIKWEL.INI.2026-1 .TIKWEL.INI.Zz9_x- .TIKWEL.INI.a1B2c3; do
    [ "$(cat "$COPIES/$name" 2>/dev/null)" = "copy $name" ] && ok "$name kept" || soft_fail "$name was deleted"
done

# ---- a program path with '=' and '%' ------------------------------------------
log "---- a path with '=' and '%'"
new_user_profile exec
ODD="$UDIR/opt/a=b%c"
mkdir -p "$ODD"
cp "$TW_BIN" "$ODD/tickwell"
chmod 755 "$ODD/tickwell"
EXECDIR=$UHOME/windir
mkdir -p "$EXECDIR"
not_first "$EXECDIR/TIKWEL.INI"
printf '[windows]\nload=%s\n' "$ODD/tickwell" >"$EXECDIR/WIN.INI"
chown -R "$TU:$TU" "$EXECDIR"
start_user_clock "$EXECDIR" "$ODD/tickwell"
find_mapped_window "$CLOCK_PID" Tikwel 30
ends_on_term "$CLOCK_PID" "the odd path's clock"
ENTRY=$UCONFIG/autostart/tickwell.desktop
[ -f "$ENTRY" ] || fail "no autostart entry for $ODD/tickwell"
log "$(grep '^Exec=' "$ENTRY")"
desktop-file-validate "$ENTRY" && ok "desktop-file-validate accepts it" || soft_fail "desktop-file-validate refuses the entry"
# A program named --autostart in PATH is what env(1) ran for such a path.
mkdir -p "$UDIR/trap"
printf '#!/bin/sh\ntouch %s/trap/ran\n' "$UDIR" >"$UDIR/trap/--autostart"
chmod 755 "$UDIR/trap/--autostart"
chmod 777 "$UDIR/trap"
as_user env -i DISPLAY="$DISPLAY" HOME="$UHOME" XDG_CONFIG_HOME="$UCONFIG" XDG_RUNTIME_DIR="$URUN" \
    TICKWELL_WINDIR="$EXECDIR" PATH="$UDIR/trap:/usr/bin:/bin" gio launch "$ENTRY" ||
    soft_fail "gio launch failed"
# The launched clock: the process that runs that very file.
_launched() {
    local p
    for p in $(pgrep -u "$TU" -x tickwell); do
        [ "$(readlink "/proc/$p/exe")" = "$ODD/tickwell" ] && { LAUNCHED=$p; return 0; }
    done
    return 1
}
LAUNCHED=""
if poll_until 20 _launched; then
    track_pid "$LAUNCHED"
    find_window "$LAUNCHED" Tikwel 30
    args=$(tr '\0' ' ' <"/proc/$LAUNCHED/cmdline")
    [ "$args" = "$ODD/tickwell --autostart " ] && ok "gio launched: $args" || soft_fail "gio launched: $args"
    ends_on_term "$LAUNCHED" "the launched clock"
else
    soft_fail "gio launch started no $ODD/tickwell"
fi
[ ! -e "$UDIR/trap/ran" ] && ok "nothing else ran" || soft_fail "the entry ran --autostart from PATH"

e2e_finish
