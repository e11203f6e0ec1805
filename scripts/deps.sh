#!/usr/bin/env bash
# Installs the Debian packages that building and running need; with the argument `test`, also those that
# the tests, benchmarks and packaging checks need. Does nothing when all are there.
set -euo pipefail

packages=(
    cmake ninja-build g++
    # msgfmt compiles the language catalogues into the program; xgettext and msgmerge check them.
    gettext
    qt6-base-dev qt6-svg-dev qt6-wayland libgl-dev libfontconfig-dev libxcb1-dev
    # Qt's CMake files look for it and say so when it is missing.
    libxkbcommon-dev
    fonts-dejavu-core fonts-dejavu-extra fonts-liberation2
)
if [ "${1:-}" = test ]; then
    packages+=(
        clang libclang-rt-14-dev clang-format
        qt6-base-private-dev libgtest-dev libgmock-dev libbenchmark-dev libx11-dev libxdamage-dev xvfb x11-utils
        locales
        # The layer check reads compile_commands.json.
        jq
        dpkg-dev file lintian desktop-file-utils appstream
        # The package check asks man which of its manual pages an Italian reader gets.
        man-db groff-base
        weston
        # The end-to-end test of what a screen reader says: Orca speaking through speech-dispatcher into
        # a null audio device, on a private X display with a window manager, driven by synthetic keys.
        python3 orca speech-dispatcher speech-dispatcher-audio-plugins speech-dispatcher-espeak-ng
        openbox xdotool dbus at-spi2-core
    )
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The command-line tool's tests run it under an Italian locale, whose decimal separator is a comma.
if [ "${1:-}" = test ] && ! locale -a 2>/dev/null | grep -qix 'it_IT.utf8'; then
    "${as_root[@]}" localedef -i it_IT -f UTF-8 it_IT.UTF-8
fi
