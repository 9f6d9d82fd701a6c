#!/usr/bin/env bash
# Whole plotwright-calc calls: 100,000 keypad expressions through `expr -` (lines per second), and
# one calculation per process against `bc -l` doing the same sum, 300 calls each, alternating in
# blocks. Usage: bench/cli/run.sh [build dir]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
calc="$build/bin/plotwright-calc"
command -v bc >/dev/null || { echo "bc is not installed (apt-get install bc)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

expressions=("12*4.5+3" "(20+9.5)*2" "sqrt(144)/3" "250*15%" "2^10-1" "1/3+1/6" "sin(30)*100"
    "45.5*12.25-7" "(3+4)*(5-2)/7" "0.1+0.2" "pi*2.5^2" "1e3/8")
for ((i = 0; i < 100000; i++)); do
    echo "${expressions[i % ${#expressions[@]}]}"
done >"$work/lines"

now() { date +%s%N; }
start=$(now)
"$calc" expr - <"$work/lines" >"$work/out"
end=$(now)
[[ $(wc -l <"$work/out") -eq 100000 ]] || { echo "expected 100000 answers" >&2; exit 1; }
ns=$((end - start))
echo "expr -: 100000 lines in $((ns / 1000000)) ms, $(awk "BEGIN {printf \"%.2f\", $ns / 100000 / 1000}") µs a line, $(awk "BEGIN {printf \"%.0f\", 100000 / ($ns / 1e9)}") lines/s"

calls=300
calcTotal=0
bcTotal=0
for block in 1 2 3; do
    start=$(now)
    for ((i = 0; i < calls / 3; i++)); do "$calc" expr "12*4.5+3" >/dev/null; done
    calcTotal=$((calcTotal + $(now) - start))
    start=$(now)
    for ((i = 0; i < calls / 3; i++)); do bc -l <<<"12*4.5+3" >/dev/null; done
    bcTotal=$((bcTotal + $(now) - start))
done
echo "one call: plotwright-calc $(awk "BEGIN {printf \"%.2f\", $calcTotal / $calls / 1e6}") ms, bc -l $(awk "BEGIN {printf \"%.2f\", $bcTotal / $calls / 1e6}") ms, ratio $(awk "BEGIN {printf \"%.2f\", $calcTotal / $bcTotal}") (target <= 1.2)"
