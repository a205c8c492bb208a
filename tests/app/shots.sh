#!/bin/sh
# Screenshots of every window on four screens, under Xvfb with a window manager:
#   tests/app/shots.sh BUILD_DIR OUTPUT_DIR
set -eu
build=$(cd "${1:?build folder}" && pwd)
out=${2:?output folder}
mkdir -p "$out"
for screen in "800x600 1 800x600" "1024x600 1 1024x600" "1366x768 1.25 1366x768@125" "2560x1600 2 2560x1600@200"; do
  set -- $screen
  xvfb-run -a -s "-screen 0 ${1}x24 -dpi 96" sh -c "
    openbox >/dev/null 2>&1 &
    sleep 1
    QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$2 '$build/tests/ponteguard_shots' '$out' '$3'
  "
done
