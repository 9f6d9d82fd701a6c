#!/usr/bin/env bash
# The window comes back where the last run left it, drawn at that size before it is mapped: a
# moved and resized window, one left on a screen that is gone, a maximised one; a damaged
# session record opens the window where it always opens.
set -euo pipefail
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=xcb PLOTWRIGHT_FIRST_FRAME_CLOCK=1 HOME="$work/home" XDG_DATA_HOME="$work/data"
unset QT_QUICK_BACKEND QT_SCALE_FACTOR
folder="$XDG_DATA_HOME/plotwright/plotwright"
mkdir -p "$HOME" "$folder"

status=0
# session.json text, then the geometry expected when the window is mapped.
check() {
    # A run saves its own record (and keeps the one before as the backup): start from this one.
    rm -f "$folder"/session*
    printf '%s' "$1" >"$folder/session.json"
    out=$(xvfb-run -a -n 160 -s "-screen 0 1400x1000x24 -br" "$bin/plotwright-first-map-capture" "$bin/plotwright" 2>&1) || true
    same=$(awk '/^same-as-frame/ {print $2}' <<<"$out")
    if ! grep -qx "mapped $2" <<<"$out"; then
        echo "FAIL: $1 → $(grep '^mapped' <<<"$out"), expected $2"
        status=1
    elif awk -v s="$same" 'BEGIN {exit !(s < 0.99)}'; then
        echo "FAIL: $1 → mapped before its first frame was drawn at that size ($same)"
        status=1
    else
        echo "ok: $2"
    fi
}

window() { echo "{\"version\":1,\"window\":{$1}}"; }
check "$(window '"x":200,"y":150,"width":900,"height":600,"maximized":false')" "900x600+200+150"
# Below the minimum: grown to 420 × 480.
check "$(window '"x":30,"y":40,"width":300,"height":200,"maximized":false')" "420x480+30+40"
# Left on a screen to the right that is gone: moved onto this one, size kept. (Placed so that the
# pointer, in the middle of the screen, rests on no control: a hover would change the frame.)
check "$(window '"x":2600,"y":400,"width":900,"height":560,"maximized":false')" "900x560+500+400"
# Maximised (no window manager here to maximise it): the whole screen, drawn at that size.
check "$(window '"x":200,"y":150,"width":900,"height":600,"maximized":true')" "1400x1000+0+0"
check '{"version":1,"window":{"x":200,"y":' "1280x720+10+10"
check 'garbage' "1280x720+10+10"
exit $status
