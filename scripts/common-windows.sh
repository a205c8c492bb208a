# Shared by scripts/test-windows-program and scripts/package-windows: builds ponteguard.exe with
# mingw-w64 and Qt for Windows, beside it everything it needs to start. Needs the Linux build
# (common.sh's build_project) first: the voice files, the guide and the icon come from it.
# shellcheck shell=bash

WINDOWS_PROGRAM_DIR="${PONTEGUARD_WINDOWS_PROGRAM_DIR:-$ROOT/build-windows-program}"
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev libz-mingw-w64 wine64 libwine-dev
                  googletest qt6-base-dev-tools xvfb xauth openbox xdotool imagemagick zip unzip nsis)

ensure_windows_packages() {
  local saved=("${PACKAGES[@]}")
  PACKAGES=("${WINDOWS_PACKAGES[@]}")
  ensure_packages
  PACKAGES=("${saved[@]}")
}

build_windows_program() {
  local qt
  qt=$("$ROOT/scripts/build-qt-windows") || { echo "Qt per Windows non disponibile" >&2; return 1; }
  cmake -S "$ROOT" -B "$WINDOWS_PROGRAM_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPONTEGUARD_WERROR=ON \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake" -DPONTEGUARD_MINGW_SHARED_RUNTIME=ON \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DPONTEGUARD_HOST_BUILD="$BUILD_DIR" >"$WINDOWS_PROGRAM_DIR.configure.log" 2>&1 ||
    { cat "$WINDOWS_PROGRAM_DIR.configure.log"; return 1; }
  cmake --build "$WINDOWS_PROGRAM_DIR"
}
