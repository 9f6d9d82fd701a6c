#!/usr/bin/env bash
# One program per data folder. Two started at once end with every calculation recorded: the
# later one hands over to the running one and exits 0, and the user goes on in the raised window.
# A second start of the real program does the same. A lock left by a killed program is taken
# over; one held by a program elsewhere that does not answer makes the start read-only, and its
# lock file is left alone.
set -u
bin=$1
probe=$2
work=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null; done; rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen HOME="$work/home" XDG_DATA_HOME="$work/data"
mkdir -p "$HOME"
folder="$work/data/plotwright/plotwright"
fail() { echo "FAIL: $*"; for f in "$work"/*.out "$work"/*.err; do [ -s "$f" ] && { echo "--- $f"; cat "$f"; }; done; exit 1; }
now_ms() { date +%s%3N; }
entries() { grep -o '"id":"' "$folder/state_v1.json" 2>/dev/null | wc -l; }
distinct_results() { grep -o '"result":"[^"]*"' "$folder/state_v1.json" | sort -u | wc -l; }

# Runs a program in the background; NAME.rc gets "exit code, milliseconds" when it ends.
start() {
    local name=$1
    shift
    (
        begin=$(now_ms)
        timeout 150 "$@" >"$work/$name.out" 2>"$work/$name.err"
        echo "$? $(($(now_ms) - begin))" >"$work/$name.rc"
    ) &
    pids+=($!)
}
await() {  # waits for NAME.rc, at most $2 seconds
    for _ in $(seq $(($2 * 10))); do [ -s "$work/$1.rc" ] && return 0; sleep 0.1; done
    fail "$1 did not end"
}
await_line() {  # waits for a line in NAME.out
    for _ in $(seq $(($3 * 10))); do grep -q "$2" "$work/$1.out" 2>/dev/null && return 0; sleep 0.1; done
    fail "$1 did not print '$2'"
}

# 1. Two at once, five calculations in each window: all ten are recorded.
start a "$probe" "$bin" 5 1
start b "$probe" "$bin" 5 1
await a 150
await b 150
read -r a_code a_ms <"$work/a.rc"
read -r b_code b_ms <"$work/b.rc"
[ "$a_code" -eq 0 ] || fail "first start exited $a_code"
[ "$b_code" -eq 0 ] || fail "second start exited $b_code"
handed=$(cat "$work/a.out" "$work/b.out" | grep -c '^handed-over$')
[ "$handed" -eq 1 ] || fail "$handed starts handed over, expected 1"
grep -q '^handed-over$' "$work/a.out" && quick_ms=$a_ms || quick_ms=$b_ms
[ "$(entries)" -eq 10 ] || fail "$(entries) entries on disk after two windows of 5, expected 10"
[ "$(distinct_results)" -eq 10 ] || fail "entries repeat"
echo "two at once: 10 of 10 entries kept; the handed-over start ended with 0 after ${quick_ms} ms"
[ -e "$folder/plotwright.lock" ] && fail "the lock file stayed after the program ended"

# 2. The real program started while one runs hands over to it and exits 0.
start c "$probe" "$bin" 5 1
await_line c '^recorded 5$' 120
start real "$bin/plotwright" --some-argument
await real 60
read -r real_code real_ms <"$work/real.rc"
[ "$real_code" -eq 0 ] || fail "a second plotwright exited $real_code"
await c 60
read -r c_code _ <"$work/c.rc"
[ "$c_code" -eq 0 ] || fail "the running window never got the handover (exit $c_code)"
[ "$(entries)" -eq 20 ] || fail "$(entries) entries on disk, expected 20"
echo "second plotwright start: exit 0 after ${real_ms} ms; 20 of 20 entries kept"

# 3. The real program as the running one: a later start hands over; killed, it leaves its lock,
#    which the next start takes over because its holder is gone.
start running env PLOTWRIGHT_FIRST_FRAME_CLOCK=1 "$bin/plotwright"
await_line running '^first-frame' 120
start d "$probe" "$bin" 5 0
await d 60
grep -q '^handed-over$' "$work/d.out" || fail "a start did not hand over to the running plotwright"
[ -e "$folder/plotwright.lock" ] || fail "no lock file while plotwright runs"
pkill -9 -f -x "$bin/plotwright" || fail "no running plotwright to kill"
await running 30
[ -e "$folder/plotwright.lock" ] || fail "the killed program's lock file is gone (the test needs it)"
start e "$probe" "$bin" 5 0
await e 120
read -r e_code _ <"$work/e.rc"
[ "$e_code" -eq 0 ] || fail "a start after a killed program exited $e_code"
[ "$(entries)" -eq 25 ] || fail "$(entries) entries after taking over a dead lock, expected 25"
echo "lock of a killed program: taken over"

# 4. A lock held on another machine that nobody answers for: read-only, the lock left alone.
printf '1\nplotwright\nfield-laptop\n' >"$folder/plotwright.lock"
cp "$folder/state_v1.json" "$work/before.json"
start f "$probe" "$bin" 5 0
await f 60
read -r f_code f_ms <"$work/f.rc"
[ "$f_code" -eq 3 ] || fail "a start with a foreign lock exited $f_code, expected read-only (3)"
grep -q '^read-only: another Plotwright (process 1 on field-laptop) holds this data folder' "$work/f.out" ||
    fail "no read-only reason naming the holder"
grep -q 'plotwright.lock' "$work/f.out" || fail "the reason does not name the lock file"
[ "$(cat "$folder/plotwright.lock")" = "$(printf '1\nplotwright\nfield-laptop')" ] || fail "the foreign lock was changed"
start g env PLOTWRIGHT_QUIT_AFTER_FIRST_FRAME=1 "$bin/plotwright"
await g 120
read -r g_code _ <"$work/g.rc"
[ "$g_code" -eq 0 ] || fail "the read-only program exited $g_code"
cmp -s "$folder/state_v1.json" "$work/before.json" || fail "a read-only run changed the document"
echo "foreign lock: read-only after ${f_ms} ms, lock and document untouched"
echo ok
