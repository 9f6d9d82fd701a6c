#!/usr/bin/env bash
# Frame times of typical interactions with either scene graph: milliseconds from an input (a key
# typed into a field, opening or closing a drop-down, a resize, a 120 px scroll step over the
# 200-entry history) to the frame that shows it, at 1280×720 and 2560×1440, under Xvfb with the
# basic render loop.
# Usage: bench/frames/run.sh [build dir] [rounds]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
rounds=${2:-40}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TZ=UTC QSG_RENDER_LOOP=basic QT_QPA_PLATFORM=xcb QT_QPA_UPDATE_IDLE_TIME=0
unset QT_QUICK_BACKEND
for size in "1280 720" "2560 1440"; do
    for renderer in software gpu; do
        rm -rf "$work/data" && mkdir -p "$work/data"
        # shellcheck disable=SC2086
        XDG_DATA_HOME="$work/data" xvfb-run -a -s '-screen 0 2600x1500x24' \
            "$build/bin/plotwright-page-pictures" frames "$renderer" "$build/bin" $size "$rounds" \
            2>/dev/null
        echo
    done
done
