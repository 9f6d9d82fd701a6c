#!/usr/bin/env bash
# The program itself, as a user meets a large material database: `plotwright` started as a desktop
# starts it (its own X server with openbox, session bus and fresh home) on a data folder holding N
# custom materials; keys sent with xdotool open Settings (Ctrl+5) and, in a second start, the
# material drop-down of the material estimate (Ctrl+2, the calculator picker, then the drop-down).
# Time = from the key to the end of the first frame drawn after it, as the software render loop logs
# its frames (so the cost of measuring does not grow with the window). The timed keys go through
# one xdotool started beforehand and fed through a pipe: starting xdotool for each key would time
# its own start (0.1–0.4 s on a busy machine) with the program's answer. Peak memory = VmHWM of the
# plotwright process at the end. Prints median and 90th percentile per case and preset count.
# Usage: bench/frames/program.sh [build dir] [runs] [preset counts…]   (default: 5 runs; 0 1000 50000)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-5}
shift $(($# > 2 ? 2 : $#))
counts=("${@:-0 1000 50000}")
read -ra counts <<<"${counts[*]}"
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
export TZ=UTC

for n in "${counts[@]}"; do
    python3 - "$work/doc-$n.json" "$n" <<'PY'
import json, sys
path, n = sys.argv[1], int(sys.argv[2])
preset = {"pricePerCubicYard": 45.0, "poundsPerCubicYard": 2800.0, "packageWeight": None,
          "packageVolume": 0.5, "packageCoverage": None, "packagePrice": 4.25}
doc = {"version": 1, "decimals": 3, "themeName": "Green", "hiddenCalculators": [],
       "irrigationPresets": {}, "history": [],
       "materialPresets": {f"custom:Material {i}": preset for i in range(n)}}
with open(path, "w", encoding="utf-8") as f:
    json.dump(doc, f, separators=(",", ":"))
PY
done

Xvfb -displayfd 3 -screen 0 1400x900x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$work/display")"
openbox >/dev/null 2>&1 &
pids+=($!)
mkfifo "$work/keys"
xdotool - <"$work/keys" >/dev/null 2>&1 &
pids+=($!)
exec {keys}>"$work/keys"
sleep 0.5

now_ms() { date +%s%3N; }

frames_after() {  # log t0: ms from t0 (epoch ms) to the end of the first frame logged after it
    awk -v t0="$(($2 % 86400000))" '/Frame rendered/ {
        split($1, t, /[:.]/); ms = ((t[1] * 60 + t[2]) * 60 + t[3]) * 1000 + t[4]
        if (ms >= t0) { print ms - t0; exit } }' "$1"
}

quiet() {  # log: waits until no frame was logged for 1.5 s (the start and idle-time builds done)
    local size=-1
    for _ in $(seq 80); do
        sleep 1.5
        local now
        now=$(stat -c %s "$1")
        [ "$now" = "$size" ] && return 0
        size=$now
    done
}

once() {  # presets case: "<ms> <peak kB>"
    local home="$work/home"
    rm -rf "$home" && mkdir -p "$home/data/plotwright/plotwright"
    cp "$work/doc-$1.json" "$home/data/plotwright/plotwright/state_v1.json"
    local log="$work/log"
    HOME="$home" XDG_DATA_HOME="$home/data" QT_QPA_PLATFORM=xcb \
        QT_LOGGING_RULES="qt.scenegraph.time.renderloop=true" \
        QT_MESSAGE_PATTERN="%{time hh:mm:ss.zzz} %{message}" \
        dbus-run-session -- "$build/bin/plotwright" 2>"$log" >/dev/null &
    local session=$!
    local window pid
    window=$(xdotool search --sync --onlyvisible --name '^plotwright$' | head -1)
    pid=$(xdotool getwindowpid "$window")
    xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
    quiet "$log"
    local t0 ms
    if [ "$2" = settings ]; then
        t0=$(now_ms)
        echo "key --clearmodifiers ctrl+5" >&"$keys"
    else
        # Landscape Design; a click opens its calculator picker, where Material quantity is the
        # fourth entry; the material drop-down is the next Tab stop.
        xdotool key --clearmodifiers ctrl+2 && quiet "$log"
        xdotool mousemove --window "$window" 600 185 click 1 && sleep 0.5
        xdotool key Down Down Down Return && quiet "$log"
        xdotool key Tab && quiet "$log"
        t0=$(now_ms)
        echo "key Down" >&"$keys"
    fi
    sleep 2
    quiet "$log"
    ms=$(frames_after "$log" "$t0")
    if [ -n "${SHOTS:-}" ]; then
        import -window root "$SHOTS/$2-$1.png"
    fi
    local peak
    peak=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
    kill "$pid"
    wait "$session" 2>/dev/null || true
    echo "${ms:-none} $peak"
}

summary() {  # label: median and p90 of the times on stdin ("<ms> <peak kB>" lines), median peak
    local lines
    lines=$(cat)
    if [ -z "$lines" ]; then
        printf '%-36s no measurement\n' "$1"
        return
    fi
    local peak
    peak=$(awk '{ print $2 }' <<<"$lines" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
    awk '{ print $1 }' <<<"$lines" | sort -n | awk -v label="$1" -v peak="$peak" '{ v[NR] = $1 } END {
        m = v[int((NR + 1) / 2)]; q = v[int(0.9 * NR + 0.999)];
        printf "%-36s median %7.1f ms   p90 %7.1f ms   peak %6.1f MB   (n=%d)\n", label, m, q, peak / 1024, NR }'
}

uptime
for n in "${counts[@]}"; do
    for what in settings materials; do
        for _ in $(seq "$runs"); do once "$n" "$what"; done | grep -v '^none' |
            summary "$what, $n presets"
    done
done
