#!/usr/bin/env bash
# Every page drawn by the software scene graph matches the GPU one (OpenGL on Mesa's llvmpipe under
# Xvfb) within antialiasing.
set -euo pipefail
bin=$1
work=$(mktemp -d)
trap '[ -n "${KEEP_PICTURES:-}" ] || rm -rf "$work"' EXIT
echo "pictures in $work"
export TZ=UTC QSG_RENDER_LOOP=basic QT_QPA_PLATFORM=xcb
unset QT_QUICK_BACKEND
for renderer in software gpu; do
    mkdir -p "$work/$renderer-data"
    XDG_DATA_HOME="$work/$renderer-data" xvfb-run -a -s '-screen 0 1400x1000x24' \
        "$bin/plotwright-page-pictures" render "$renderer" "$bin" "$work/$renderer" >/dev/null
done
QT_QPA_PLATFORM=offscreen "$bin/plotwright-page-pictures" compare "$work/software" "$work/gpu"
