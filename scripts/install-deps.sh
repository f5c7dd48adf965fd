#!/usr/bin/env bash
# Installs the Debian packages the build needs. Does nothing when all of them are present.
set -euo pipefail

# libclang-rt-14-dev: libFuzzer and clang's sanitizer runtimes, for the fuzz targets.
# SDL2, SDL2_mixer and libepoxy: the window, its sound and OpenGL; libpng: its screenshots;
# SDL2_ttf: the screens' texts, rendered a glyph at a time from the pack's font into atlases;
# Dear ImGui: the training overlay; xvfb, xauth and Mesa's drivers: the window's tests on a
# machine without a display. CLI11: every program's command line. ENet: network play.
# python3: the layer and float checks.
# libasan8, libubsan1, libtsan2: GCC's sanitizer runtimes, for the asan and tsan presets.
# clang-format-14: the layout check (scripts/check-format.sh) holds to version 14's output.
packages=(
    cmake ninja-build g++ clang libclang-rt-14-dev make pkg-config python3
    libasan8 libubsan1 libtsan2 clang-format-14
    libgtest-dev libgmock-dev libbenchmark-dev
    nlohmann-json3-dev libsqlite3-dev libcli11-dev libenet-dev
    libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libepoxy-dev libpng-dev libimgui-dev
    xvfb xauth libgl1-mesa-dri
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "install-deps: installing ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
