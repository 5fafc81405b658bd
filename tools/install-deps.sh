#!/bin/bash
# Installs the Debian 12 packages that building, running and testing need,
# and only when one of them is missing.
set -euo pipefail

# Elsewhere the names below mean nothing to the package manager: say so and
# let the build's own checks tell what is missing (README: "Building on
# other distributions").
if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
    echo "install-deps: not a Debian system; install the build requirements yourself (see README.md)" >&2
    exit 0
fi

packages=(
    build-essential cmake ninja-build pkg-config clang
    qt6-base-dev qt6-base-dev-tools libgl1-mesa-dev libxcb1-dev libx11-dev libfontconfig-dev libxdamage-dev valgrind
    libgtest-dev libgmock-dev libbenchmark-dev
    fontconfig fonts-dejavu-core fonts-liberation2 fonts-urw-base35
    xvfb xauth openbox xdotool x11-utils x11-apps x11-xserver-utils imagemagick faketime
    desktop-file-utils libglib2.0-bin appstream man-db groff-base lintian
    dbus-daemon at-spi2-core python3-pyatspi
    # The screen reader the end-to-end tests listen to, speaking through
    # speech-dispatcher's espeak-ng module into a null audio device.
    orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng python3-speechd procps
    # The window managers the end-to-end tests run under besides openbox;
    # kwin draws no frames without the breeze decoration.
    xfwm4 mutter kwin-x11 breeze
    # and lighter ones, whose keyboard moves differ
    fluxbox jwm icewm
    # GNOME's, KDE's and weston's Wayland sessions, headless, with XWayland
    xwayland kwin-wayland weston
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

# Another apt or dpkg may hold the package manager's locks: a fresh
# machine's daily update at boot, a second installer, a desktop's updater.
# We wait for it (saying so) rather than fail, up to this many seconds.
lock_wait=${TICKWELL_APT_LOCK_WAIT:-900}
locks=(/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock
       /var/cache/apt/archives/lock)

# "pid (name)" of a process that holds one of the locks, or nothing. apt
# and dpkg lock with fcntl(), which /proc/locks lists for anyone to read.
lock_holder() {
    local lock dev ino pid
    for lock in "${locks[@]}"; do
        [ -e "$lock" ] || continue
        read -r dev ino < <(stat -L -c '%d %i' "$lock") || continue
        dev=$(printf '%02x:%02x' $(((dev >> 8) & 0xfff)) $(((dev & 0xff) | ((dev >> 12) & 0xfff00))))
        # Waiters are listed with "->" and hold nothing.
        pid=$(awk -v id="$dev:$ino" '$2 != "->" && $6 == id { print $5; exit }' /proc/locks 2>/dev/null)
        if [ -n "$pid" ]; then
            echo "$pid ($(cat "/proc/$pid/comm" 2>/dev/null || echo '?'))"
            return
        fi
    done
}

deadline=$((SECONDS + lock_wait))
wait_for_locks() {
    local holder said=""
    while holder=$(lock_holder) && [ -n "$holder" ]; do
        if [ -z "$said" ]; then
            echo "install-deps: waiting for the package manager: process $holder holds its lock (up to ${lock_wait}s)" >&2
            said=1
        fi
        if [ $SECONDS -ge $deadline ]; then
            echo "install-deps: the package manager's lock is still held by $holder after ${lock_wait}s" >&2
            return 1
        fi
        sleep 1
    done
    [ -z "$said" ] || echo "install-deps: the package manager is free" >&2
}

# apt-get's own lock timeout covers the moment between our look and its
# taking the lock, for dpkg's lock; "update" has none for the lists' lock,
# so a run that lost that race waits and goes again.
apt_get() {
    local left
    while true; do
        wait_for_locks || return 1
        left=$((deadline - SECONDS))
        [ $left -gt 0 ] || left=1
        if DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=$left "$@"; then
            return 0
        fi
        [ -n "$(lock_holder)" ] && [ $SECONDS -lt $deadline ] || return 1
    done
}

echo "installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
apt_get update -q
apt_get install -y -q --no-install-recommends "${missing[@]}"
