#!/bin/bash
# Installs the Debian 12 packages that building, running and testing need,
# and only when one of them is missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config clang
    qt6-base-dev qt6-base-dev-tools libgl1-mesa-dev libxcb1-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    fontconfig fonts-dejavu-core fonts-liberation2
    xvfb xauth openbox xdotool x11-utils x11-apps imagemagick faketime
    desktop-file-utils appstream man-db groff-base
    # The window managers the end-to-end tests run under besides openbox;
    # kwin draws no frames without the breeze decoration.
    xfwm4 mutter kwin-x11 breeze dbus-daemon
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
