#!/usr/bin/env bash
# Killing the program (kill -9) at random moments while the user types and switches pages never
# prevents the next start, and never damages the document: after every kill the program starts
# again and draws its first frame, the document reads as JSON with nothing set aside as damaged,
# and a session record, when there is one, is whole.
# Usage: session_kill_test.sh <bin dir> [rounds, default 5]
set -u
bin=$1
rounds=${2:-5}
if [ -z "${DISPLAY:-}" ] || [ -z "${SESSION_KILL_INNER:-}" ]; then
    # An X server of our own with a window manager, as on a desktop.
    exec env SESSION_KILL_INNER=1 xvfb-run -a -n 180 -s "-screen 0 1400x900x24" bash "$0" "$@"
fi
work=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null; done; rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=xcb HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/run"
unset QT_QUICK_BACKEND
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
folder="$XDG_DATA_HOME/plotwright/plotwright"
openbox >/dev/null 2>&1 &
pids+=($!)
fail() { echo "FAIL: $*"; [ -s "$work/err" ] && cat "$work/err"; exit 1; }
random_ms() { echo $((RANDOM % ($2 - $1) + $1)); }
pause() { sleep "0.$(printf '%03d' "$(random_ms "$1" "$2")")"; }

# Keys a user presses: pages, digits, an operator, "=" (which records), Tab between fields.
keys=(ctrl+1 ctrl+2 ctrl+3 ctrl+4 ctrl+4 1 2 3 7 plus minus asterisk equal equal equal Tab BackSpace 4 5)
for round in $(seq "$rounds"); do
    PLOTWRIGHT_FIRST_FRAME_CLOCK=1 "$bin/plotwright" >"$work/out" 2>"$work/err" &
    pid=$!
    pids+=($pid)
    for _ in $(seq 300); do grep -q '^first-frame' "$work/out" && break; sleep 0.05; done
    grep -q '^first-frame' "$work/out" || fail "round $round: no first frame"
    window=$(xdotool search --sync --onlyvisible --name '^plotwright$' | head -1)
    xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
    # Killed at a random moment of the typing: within a save of the document or the session as
    # often as between them.
    deadline=$(( $(date +%s%3N) + $(random_ms 200 3500) ))
    while [ "$(date +%s%3N)" -lt "$deadline" ] && kill -0 "$pid" 2>/dev/null; do
        xdotool key --delay 0 "${keys[RANDOM % ${#keys[@]}]}" 2>/dev/null
        if [ $((RANDOM % 4)) -eq 0 ]; then pause 200 999; else pause 1 60; fi
    done
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null

    PLOTWRIGHT_QUIT_AFTER_FIRST_FRAME=1 PLOTWRIGHT_FIRST_FRAME_CLOCK=1 timeout 60 "$bin/plotwright" \
        >"$work/out" 2>"$work/err"
    code=$?
    [ "$code" -eq 0 ] || fail "round $round: the next start exited $code"
    grep -q '^first-frame' "$work/out" || fail "round $round: the next start drew no frame"
    if [ -e "$folder/state_v1.json" ]; then
        python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); assert d["version"] == 1' \
            "$folder/state_v1.json" || fail "round $round: the document does not read"
    fi
    ls "$folder" | grep -q 'corrupt' && fail "round $round: a document was set aside as damaged"
    if [ -e "$folder/session.json" ]; then
        python3 -c 'import json,sys; json.load(open(sys.argv[1]))' "$folder/session.json" \
            || fail "round $round: the session record is not whole"
    fi
done
saved=$(grep -o '"id":"' "$folder/state_v1.json" 2>/dev/null | wc -l)
echo "ok: $rounds kills while typing, $saved calculations kept, every start drew its first frame"
