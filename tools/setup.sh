#!/usr/bin/env bash
# Shared set-up for ./run-editor and ./run-tests: installs the Debian packages
# that are missing (and nothing else), then configures and builds.
set -euo pipefail

QUELT_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
QUELT_BUILD=${QUELT_BUILD:-$QUELT_ROOT/build}

# Packages to build and start the editor (XCB for the window frame's hints on X11).
QUELT_RUN_PACKAGES=(cmake g++ make qt6-base-dev libgl-dev zlib1g-dev libzstd-dev libxcb1-dev)
# The private X desktop of tools/xdesktop.py: a headless X server, a window
# manager that draws frames, X input and the X utilities.
QUELT_DESKTOP_PACKAGES=(xvfb xauth openbox xdotool wmctrl x11-utils python3)
# Further packages for the test suite: test libraries, the desktop,
# screenshot tools, the accessibility bus through which the end-to-end
# suite reads dialog texts, and Tiled, the peer that quelt-map's maps are
# checked against, and git, which runs quelt-map show as its textconv; the
# package test's dpkg-shlibdeps (dpkg-dev), file (through which cpack finds
# the binaries) and lintian.
QUELT_TEST_PACKAGES=(googletest libgtest-dev libgmock-dev libbenchmark-dev "${QUELT_DESKTOP_PACKAGES[@]}" imagemagick dbus-daemon dbus-bin at-spi2-core tiled git dpkg-dev file lintian)
# Packages for the benchmarks: the benchmark library, the desktop, and Tiled
# as the peer program of the whole-program figures and the whole-map render.
QUELT_BENCH_PACKAGES=(libbenchmark-dev "${QUELT_DESKTOP_PACKAGES[@]}" tiled)

quelt_install_missing() {
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing missing packages: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

quelt_build() {
    cmake -S "$QUELT_ROOT" -B "$QUELT_BUILD" "$@"
    cmake --build "$QUELT_BUILD" --parallel "$(nproc)"
}
