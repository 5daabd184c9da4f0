#!/usr/bin/env bash
# Installs what building, running and testing Quillmere needs on Debian 12, and
# prepares the folders its fixed texts rely on. Safe to run again.
set -euo pipefail

PACKAGES=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
    qt6-image-formats-plugins libgl-dev libxcb1-dev
    bash dash zsh
    sshfs fuse3 openssh-server openssh-client
    xvfb xauth passwd
    # window managers that take Alt+click (xfwm4 keeps its settings behind a
    # session bus, started with dbus-run-session), and the X input the test
    # sends through them
    openbox xfwm4 dbus-bin libxtst6
    # the network search's browse on Linux, and what its end-to-end test runs
    avahi-utils
    avahi-daemon dbus iproute2 util-linux
    fonts-ipaexfont-mincho fonts-ipaexfont-gothic
)

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ "${#missing[@]}" -gt 0 ]; then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    echo "Installing: ${missing[*]}"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Mount points live under /Volumes, shared like /tmp.
if [ ! -e /Volumes ]; then
    if [ "$(id -u)" -eq 0 ]; then
        mkdir -p /Volumes && chmod 1777 /Volumes
    else
        echo "note: /Volumes is missing; run this script as root to create it" >&2
    fi
fi

# Users mount their own sshfs volumes through /dev/fuse, which Debian's udev
# rule opens to everybody (mode 0666); a container may make it root's only.
if [ -c /dev/fuse ] && [ "$(id -u)" -eq 0 ]; then
    chmod 0666 /dev/fuse
fi

# Generated command lines call /usr/local/bin/sshfs.
if [ ! -e /usr/local/bin/sshfs ] && [ ! -L /usr/local/bin/sshfs ]; then
    if [ "$(id -u)" -eq 0 ] && command -v sshfs >/dev/null; then
        mkdir -p /usr/local/bin
        ln -s "$(command -v sshfs)" /usr/local/bin/sshfs
    fi
fi
