#!/usr/bin/env bash
# The program exits 0 after its window closes, and 1 when the application's QML module is missing
# (a copy of the program without the data folder beside it).
set -u
bin=$1
data=$(mktemp -d)
copy=$(mktemp -d)
trap 'rm -rf "$data" "$copy"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_DATA_HOME="$data"

PLOTWRIGHT_QUIT_AFTER_FIRST_FRAME=1 PLOTWRIGHT_FIRST_FRAME_CLOCK=1 timeout 60 "$bin/plotwright" >"$copy/out" 2>/dev/null
code=$?
[ "$code" -eq 0 ] || { echo "normal run exited $code"; exit 1; }
grep -q '^first-frame [0-9]' "$copy/out" || { echo "no first frame reported"; exit 1; }
grep -qx 'scene-graph software' "$copy/out" || { echo "not drawn by the software scene graph by default"; exit 1; }

timeout 60 "$bin/plotwright" --renderer=vulkan >/dev/null 2>"$copy/err"
code=$?
[ "$code" -eq 64 ] || { echo "an unknown renderer exited $code"; exit 1; }
grep -q 'software or gpu' "$copy/err" || { echo "no usage for --renderer"; exit 1; }

cp "$bin/plotwright" "$copy/plotwright"
timeout 60 "$copy/plotwright" ü --flag 2>"$copy/err"
code=$?
[ "$code" -eq 1 ] || { echo "run without data folder exited $code"; exit 1; }
grep -q 'Plotwright' "$copy/err" || { echo "no error printed"; exit 1; }
echo ok
