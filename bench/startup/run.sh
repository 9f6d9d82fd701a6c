#!/usr/bin/env bash
# Start-up of plotwright beside Debian's KCalc and SpeedCrunch, every program started the same way
# a desktop starts it: on its own fresh X server (Xvfb, no compositor), with its own session bus
# (dbus-run-session) and a fresh home. One warm-up round is not counted; then `runs` rounds, the
# programs in turn. Every program is timed by the same event, seen from outside it by
# first_frame_watch.c: from the program's exec to the first time its mapped window shows more than
# one colour, read from a fixed 16 × 16 grid of pixels at the map and at each DAMAGE report (the
# cost does not depend on the window's size). There the program is stopped and its CPU time and
# peak memory read. The order of the programs turns by one each round, so none always follows the
# same neighbour. Prints per program the median with its quartiles and the fastest start, the
# median of the per-round ratios to KCalc (each round's programs met the same load), CPU time,
# peak memory and window size, then where plotwright's time goes (its own phase clocks).
# Usage: bench/startup/run.sh [build dir] [runs]
#   PROGRAMS="plotwright plotwright-gpu kcalc …"   WARMUP=<uncounted rounds, default 2>
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-20}
warmup=${WARMUP:-2}
programs=${PROGRAMS:-plotwright kcalc speedcrunch}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The peers and the watcher's DAMAGE library come from Debian; only this benchmark installs them.
missing=()
for program in kcalc speedcrunch dbus-run-session:dbus xvfb-run:xvfb; do
    command -v "${program%%:*}" >/dev/null || missing+=("${program##*:}")
done
[[ -e /usr/include/xcb/damage.h ]] || missing+=(libxcb-damage0-dev)
if [[ ${#missing[@]} -gt 0 ]]; then
    sudo=()
    [[ $(id -u) -eq 0 ]] || sudo=(sudo)
    echo "Installing ${missing[*]}"
    # Other package work on this machine may hold dpkg's lock: wait for it rather than fail.
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" flock /tmp/apt.lock apt-get install -y \
        --no-install-recommends -o DPkg::Lock::Timeout=600 "${missing[@]}" >/dev/null
fi
gcc -O2 -Wall -Wextra -Werror -o "$work/watch" "$here/first_frame_watch.c" -lxcb -lxcb-damage

command_of() {
    case $1 in
        plotwright) echo "env PLOTWRIGHT_FIRST_FRAME_CLOCK=1 $build/bin/plotwright" ;;
        plotwright-gpu) echo "env PLOTWRIGHT_FIRST_FRAME_CLOCK=1 $build/bin/plotwright --renderer=gpu" ;;
        *) echo "$1" ;;
    esac
}

# One start: a fresh home and runtime folder, its own X server and session bus.
start() {
    local program=$1 home
    home=$(mktemp -d "$work/home.XXXXXX")
    mkdir -p "$home/data" "$home/config" "$home/cache" "$home/runtime"
    chmod 700 "$home/runtime"
    # shellcheck disable=SC2046
    env -u QT_QUICK_BACKEND -u QT_SCALE_FACTOR -u DBUS_SESSION_BUS_ADDRESS HOME="$home" \
        XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" \
        XDG_RUNTIME_DIR="$home/runtime" PROGRAM_OUTPUT="$home/output" \
        xvfb-run -a -s '-screen 0 1400x900x24 -br -nolisten tcp' \
        "$work/watch" watch "$home/stamp" 30000 \
        dbus-run-session -- "$work/watch" stamp "$home/stamp" $(command_of "$program") \
        2>/dev/null || true
    if [[ $program == plotwright ]]; then
        local launched
        launched=$(awk '{print $2}' "$home/stamp" 2>/dev/null || echo 0)
        awk -v t0="$launched" '$1 == "phase" {printf "phase %s %.1f %s\n", $2, ($3 - t0) / 1e6, $4}' \
            "$home/output" >>"$work/phases" 2>/dev/null || true
    fi
    rm -rf "$home"
}

read -ra order <<<"$programs"
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
for _ in $(seq 1 "$warmup"); do
    for program in "${order[@]}"; do
        start "$program" >/dev/null
    done
done
: >"$work/phases"
for round in $(seq 1 "$runs"); do
    for program in "${order[@]}"; do
        echo "$round $program $(start "$program")"
    done
    order=("${order[@]:1}" "${order[0]}")
done >"$work/results"
load_after=$(cut -d' ' -f1-3 /proc/loadavg)
if grep -q 'no-frame\|^[^ ]* [^ ]* *$' "$work/results"; then
    echo "some runs drew no frame:" >&2
    grep 'no-frame\|^[^ ]* [^ ]* *$' "$work/results" >&2
    exit 1
fi

# Quantiles of the numbers on stdin: "median p25 p75 min".
quantiles() {
    sort -n | awk 'function at(p,   i, f) { i = 1 + p * (NR - 1); f = int(i); return a[f] + (i - f) * (a[f + 1 < NR ? f + 1 : NR] - a[f]) }
        {a[NR] = $1} END {printf "%.1f %.1f %.1f %.1f\n", at(0.5), at(0.25), at(0.75), a[1]}'
}
median() { quantiles | awk '{print $1}'; }
value() { awk -v p="$1" -v f="$2" '$2 == p {print $f}' "$work/results" | median; }
# Each round's time of a program over KCalc's in the same round.
ratios() {
    awk -v p="$1" '$2 == p {t[$1] = $3} $2 == "kcalc" {k[$1] = $3}
        END {for (r in t) if (r in k) print t[r] / k[r]}' "$work/results" | sort -n |
        awk 'function at(p,   i, f) { i = 1 + p * (NR - 1); f = int(i); return a[f] + (i - f) * (a[f + 1 < NR ? f + 1 : NR] - a[f]) }
            {a[NR] = $1} END {printf "%.2f %.2f–%.2f\n", at(0.5), at(0.25), at(0.75)}'
}
kc=$(value kcalc 4)
kr=$(value kcalc 5)
echo "runs: $runs each, interleaved (the order turning each round), after $warmup uncounted round(s);"
echo "each start on its own Xvfb (no compositor) with its own session bus and a fresh home;"
echo "$(nproc) CPUs, load before: $load_before, after: $load_after"
printf '%-15s %30s %18s %9s %7s %12s %7s %10s\n' program "first frame ms: median (p25–p75) min" \
    "×KCalc (p25–p75)" "CPU ms" "×KCalc" "peak KiB" "×KCalc" window
for program in $programs; do
    read -r t q1 q3 fastest < <(awk -v p="$program" '$2 == p {print $3}' "$work/results" | quantiles)
    c=$(value "$program" 4)
    r=$(value "$program" 5)
    size=$(awk -v p="$program" '$2 == p {print $6 "x" $7}' "$work/results" | sort | uniq -c | sort -rn |
        awk 'NR == 1 {print $2}')
    printf '%-15s %9s (%6s–%6s) %6s %18s %9s %7.2f %12s %7.2f %10s\n' "$program" "$t" "$q1" "$q3" \
        "$fastest" "$(ratios "$program")" "$c" "$(awk "BEGIN {print $c / $kc}")" "$r" \
        "$(awk "BEGIN {print $r / $kr}")" "$size"
done
if [[ -s "$work/phases" ]]; then
    echo "plotwright, medians from exec (its own phase clocks; the window is mapped right after"
    echo "drawn-and-shown):       wall ms   CPU ms"
    for phase in $(awk '{print $2}' "$work/phases" | awk '!seen[$0]++'); do
        printf '  %-22s %8s %8s\n' "$phase" \
            "$(awk -v p="$phase" '$2 == p {print $3}' "$work/phases" | median)" \
            "$(awk -v p="$phase" '$2 == p && $4 != "" {print $4}' "$work/phases" | median)"
    done
fi
echo "target: plotwright at most 1.00 × KCalc in first frame and peak memory"
