#!/usr/bin/env bash
# Peak memory of plotwright-calc's streamed inputs: `run --each` over generated CSVs of 100 MB and
# 1 GB (the peak should not grow with the file), endless /dev/zero inputs (refused with exit 65),
# and `expr -` lines per second with every other line failing.
# Usage: bench/cli/each_memory.sh [build dir] [sizes in MB, default "100 1000"]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
sizes=${2:-100 1000}
calc="$build/bin/plotwright-calc"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
area="Landscape/Rectangle area"

# Peak resident set in kB and the exit code of one call; output goes to /dev/null.
measure() {
    local status=0
    /usr/bin/time -f '%M' -o "$work/time" "$@" >/dev/null 2>"$work/err" || status=$?
    echo "$(tail -n 1 "$work/time") $status"
}

# A 1 MB block of rows, repeated.
awk 'BEGIN { print "length,width"; while (n < 1048576) { line = (i % 97 + 1) "," (i % 13 + 0.5); print line; n += length(line) + 1; i++ } }' >"$work/block"
tail -n +2 "$work/block" >"$work/rows"
for mb in $sizes; do
    { head -n 1 "$work/block"; for ((i = 0; i < mb; i++)); do cat "$work/rows"; done; } >"$work/each.csv"
    read -r kb status < <(measure "$calc" run "$area" --each "$work/each.csv")
    echo "run --each, $mb MB CSV: peak ${kb} kB, exit $status"
    rm "$work/each.csv"
done
read -r kb status < <(measure "$calc" run "$area" --each /dev/zero)
echo "run --each /dev/zero: peak ${kb} kB, exit $status"
read -r kb status < <(measure sh -c "exec \"$calc\" run \"$area\" --each - </dev/zero")
echo "run --each - </dev/zero: peak ${kb} kB, exit $status"
read -r kb status < <(measure sh -c "exec \"$calc\" expr - </dev/zero")
echo "expr - </dev/zero: peak ${kb} kB, exit $status"
read -r kb status < <(measure sh -c "exec \"$calc\" irrigation-run - </dev/zero")
echo "irrigation-run - </dev/zero: peak ${kb} kB, exit $status"

for ((i = 0; i < 50000; i++)); do echo "1/0"; echo "12*4.5+3"; done >"$work/lines"
start=$(date +%s%N)
"$calc" expr - <"$work/lines" >"$work/out" 2>"$work/errors" || true
end=$(date +%s%N)
[[ $(wc -l <"$work/out") -eq 100000 ]] || { echo "expected 100000 answers" >&2; exit 1; }
echo "expr -, half the lines failing: $(awk "BEGIN {printf \"%.0f\", 100000 / (($end - $start) / 1e9)}") lines/s"
