#!/usr/bin/env bash
# Start-up of plotwright beside Debian's KCalc and SpeedCrunch, every program started the same way
# a desktop starts it: on its own fresh X server (Xvfb, no compositor), with its own session bus
# (dbus-run-session) and a fresh home. One warm-up round is not counted; then `runs` rounds, the
# programs in turn. Every program is timed by the same event, seen from outside it by
# first_frame_watch.c: from the program's exec to the first time its mapped window shows more than
# one colour, read from a fixed 16 × 16 grid of pixels at the map and at each DAMAGE report (the
# cost does not depend on the window's size). There the program is stopped and its CPU time and
# peak memory read. Prints the medians, the ratios to KCalc, each program's window size, and where
# plotwright's time goes (its own phase clocks).
# Usage: bench/startup/run.sh [build dir] [runs]     (PROGRAMS="plotwright plotwright-gpu kcalc …")
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-10}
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

for program in $programs; do
    start "$program" >/dev/null
done
: >"$work/phases"
for _ in $(seq 1 "$runs"); do
    for program in $programs; do
        echo "$program $(start "$program")"
    done
done >"$work/results"
if grep -q 'no-frame\|^[^ ]* *$' "$work/results"; then
    echo "some runs drew no frame:" >&2
    grep 'no-frame\|^[^ ]* *$' "$work/results" >&2
    exit 1
fi

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }
value() { awk -v p="$1" -v f="$2" '$1 == p {print $f}' "$work/results" | median; }
kt=$(value kcalc 2)
kc=$(value kcalc 3)
kr=$(value kcalc 4)
echo "runs: $runs each, interleaved, after one warm-up round; each start on its own Xvfb (no"
echo "compositor) with its own session bus and a fresh home; $(nproc) CPUs, load before:$(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-16s %13s %8s %12s %8s %14s %8s %10s\n' program "first frame" "×KCalc" "CPU" "×KCalc" \
    "peak memory" "×KCalc" window
for program in $programs; do
    t=$(value "$program" 2)
    c=$(value "$program" 3)
    r=$(value "$program" 4)
    size=$(awk -v p="$program" '$1 == p {print $5 "x" $6}' "$work/results" | sort | uniq -c | sort -rn |
        awk 'NR == 1 {print $2}')
    printf '%-16s %10s ms %8.2f %9s ms %8.2f %10s KiB %8.2f %10s\n' "$program" "$t" \
        "$(awk "BEGIN {print $t / $kt}")" "$c" "$(awk "BEGIN {print $c / $kc}")" "$r" \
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
