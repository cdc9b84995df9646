#!/bin/bash
# Installs what Nyvora needs from Debian when it is missing, then configures
# and builds into ./build (or NY_BUILD_DIR). Sourced by run.sh and test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

NY_PACKAGES="g++ cmake ninja-build pkg-config qt6-base-dev qt6-tools-dev qt6-tools-dev-tools
qt6-l10n-tools qt6-svg-dev qt6-webengine-dev libpurple-dev libglib2.0-dev fonts-liberation2 prosody openssl
python3-slixmpp iproute2 util-linux xvfb xauth libsodium-dev qtkeychain-qt6-dev dbus gnome-keyring libglib2.0-bin"

missing=""
for p in $NY_PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
    echo "Installing:$missing"
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO=sudo
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
fi

# NY_BUILD_DIR and NY_CMAKE_OPTIONS choose another build folder and options
# (the sanitizer build of test.sh --asan).
build="${NY_BUILD_DIR:-build}"
# shellcheck disable=SC2086
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${NY_CMAKE_OPTIONS:-} >/dev/null
cmake --build "$build" "$@"
