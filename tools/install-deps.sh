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
    qt6-base-dev qt6-base-dev-tools libgl1-mesa-dev libxcb1-dev libxdamage-dev valgrind
    libgtest-dev libgmock-dev libbenchmark-dev
    fontconfig fonts-dejavu-core fonts-liberation2
    xvfb xauth openbox xdotool x11-utils x11-apps x11-xserver-utils imagemagick faketime
    desktop-file-utils libglib2.0-bin appstream man-db groff-base lintian
    dbus-daemon at-spi2-core python3-pyatspi
    # The window managers the end-to-end tests run under besides openbox;
    # kwin draws no frames without the breeze decoration.
    xfwm4 mutter kwin-x11 breeze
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
