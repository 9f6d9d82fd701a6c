#!/usr/bin/env bash
# The program's window under a window manager in Xvfb (openbox draws the icon in the title bar),
# the title bar cut out and enlarged, and the icon itself at 16 px (also enlarged) and 256 px.
#   window-icon-screenshot.sh [build dir] [output dir]
set -euo pipefail
build=$(realpath "${1:-build}")
out=$(realpath -m "${2:-$build/screenshots}")
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

xvfb-run -a -s '-screen 0 1400x900x24' bash -c '
    set -e
    openbox --config-file /etc/xdg/openbox/rc.xml &
    wm=$!
    sleep 1
    QSG_RENDER_LOOP=basic XDG_DATA_HOME="$1" "$2/bin/plotwright" &
    app=$!
    sleep 8
    # The program asks for (10, 10) for its client area, which leaves openbox title bar at the
    # screen edge; move the frame down so the whole title bar is in the picture.
    xdotool search --sync --onlyvisible --name "^plotwright\$" windowmove %@ 20 40
    sleep 1
    import -window root "$3/window-desktop.png"
    kill "$app" "$wm"
    wait "$app" || true
' _ "$data" "$build" "$out"

convert "$out/window-desktop.png" -crop 300x50+14+20 +repage -filter point -resize 300% \
    "$out/window-title-bar.png"
cp "$build/icons/plotwright-256.png" "$out/icon-256.png"
convert "$build/icons/plotwright-16.png" -filter point -resize 800% "$out/icon-16-enlarged.png"
echo "window-icon-screenshot: $out/window-desktop.png, window-title-bar.png, icon-256.png," \
    "icon-16-enlarged.png"
