#!/usr/bin/env bash
# No blank window is ever mapped, with no compositor and no window manager (the hardest case): the
# pixels the X server shows the moment it maps the window are already those of the first frame.
# And at 2× on a 2560 × 1440 screen the window fits on the screen.
set -euo pipefail
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=xcb PLOTWRIGHT_FIRST_FRAME_CLOCK=1 HOME="$work/home" XDG_DATA_HOME="$work/data"
unset QT_QUICK_BACKEND QT_SCALE_FACTOR
mkdir -p "$HOME" "$XDG_DATA_HOME"
capture() {
    local screen=$1
    shift
    xvfb-run -a -s "-screen 0 $screen -br" "$bin/plotwright-first-map-capture" "$@"
}

status=0
for renderer in software gpu; do
    out=$(capture 1400x1000x24 "$bin/plotwright" --renderer=$renderer)
    echo "$renderer: $out" | tr '\n' ' '
    echo
    colours=$(awk '/^colours-at-map/ {print $2}' <<<"$out")
    same=$(awk '/^same-as-frame/ {print $2}' <<<"$out")
    grep -qx 'mapped 1280x720+10+10' <<<"$out" || { echo "$renderer: not 1280x720 at (10, 10)"; status=1; }
    if [[ -z "$colours" || "$colours" -lt 8 ]] || awk -v s="$same" 'BEGIN {exit !(s < 0.99)}'; then
        echo "$renderer: the window was mapped before its first frame was drawn"
        status=1
    fi
done

out=$(QT_SCALE_FACTOR=2 capture 2560x1440x24 "$bin/plotwright")
echo "2x: $out" | tr '\n' ' '
echo
read -r w h x y < <(awk '/^mapped/ {split($2, a, /[x+]/); print a[1], a[2], a[3], a[4]}' <<<"$out")
if [[ -z "${w:-}" ]] || (( x + w > 2560 || y + h > 1440 || w < 2400 || h < 1300 )); then
    echo "at 2x the window does not fit a 2560x1440 screen"
    status=1
fi
exit $status
