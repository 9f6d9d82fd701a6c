#!/usr/bin/env bash
# Frame times of the interactions that grow with the user's data, at 1280×720 with the software
# scene graph under Xvfb: first visits of Settings (1,000 material presets) and of the keypad,
# opening the saved calculations, typing a search and opening a card with 200 and 5,000 saved
# calculations, and, with 50,000 presets, opening Settings, its material database and the material
# drop-down, with the process's peak memory. First visits start a new process each (fresh HOME and
# data folder); the others repeat within one. Prints median and 90th percentile per case.
# Usage: bench/frames/interactions.sh [build dir] [program dir] [runs]
#   program dir: where the program's data/qml is (default: the build's bin), so an older build's
#   pages can be timed by this build's tool.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
program=$(cd "${2:-$build/bin}" && pwd)
runs=${3:-15}
tool="$build/bin/plotwright-interaction-frames"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TZ=UTC QT_QPA_PLATFORM=xcb
unset QT_QUICK_BACKEND

once() {  # presets entries interaction [rounds]: the tool's output, in a fresh home
    rm -rf "$work/home" && mkdir -p "$work/home/data"
    HOME="$work/home" XDG_DATA_HOME="$work/home/data" \
        xvfb-run -a -s '-screen 0 1400x900x24' "$tool" "$program" "$@" 2>/dev/null
}

summary() {  # label: median and p90 of the numbers on stdin, and their count
    sort -n | awk -v label="$1" '{ v[NR] = $1 } END {
        if (NR == 0) { printf "%-44s no measurement\n", label; exit }
        m = v[int((NR + 1) / 2)]; p = v[int(0.9 * NR + 0.999)];
        printf "%-44s median %8.1f ms   p90 %8.1f ms   (n=%d)\n", label, m, p, NR }'
}

first_visits() {  # label presets entries interaction
    local label=$1; shift
    local out=()
    for _ in $(seq "$runs"); do
        out+=("$(once "$@" | awk -v what="$3" '$1 == what { print $2 }')")
    done
    printf '%s\n' "${out[@]}" | grep -v '^$' | summary "$label"
}

repeated() {  # label presets entries interaction
    local label=$1; shift
    once "$@" "$((runs * 2))" | awk -v what="$3" '$1 == what { print $2 }' | summary "$label"
}

echo "$(uptime)"
first_visits "Settings, first visit (1,000 presets)" 1000 200 settings
first_visits "keypad, first visit" 0 200 keypad
first_visits "saved calculations, opening (200)" 0 200 history
first_visits "saved calculations, opening (5,000)" 0 5000 history
repeated "search, per key (200)" 0 200 search
repeated "search, per key (5,000)" 0 5000 search
repeated "card open/close (200)" 0 200 card
repeated "card open/close (5,000)" 0 5000 card
repeated "material drop-down, opening (1,000)" 1000 0 materials
if [ "${LARGE:-1}" = 1 ]; then
    for what in settings database materials; do
        out=$(once 50000 0 "$what" 3)
        ms=$(awk -v what="$what" '$1 == what { printf "%s%s", sep, $2; sep = " / " }' <<<"$out")
        peak=$(awk '$1 == "peak-kb" { printf "%.0f", $2 / 1024 }' <<<"$out")
        printf '%-44s %s ms   process peak %s MB\n' "50,000 presets: $what" "${ms:-none}" "${peak:-?}"
    done
fi
