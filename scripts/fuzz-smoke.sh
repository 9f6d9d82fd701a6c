#!/usr/bin/env bash
# Runs every fuzz target briefly from its seeds: usage fuzz-smoke.sh <fuzz build dir> [seconds]
set -euo pipefail
build=$1
seconds=${2:-5}
root=$(cd "$(dirname "$0")/.." && pwd)
shopt -s nullglob
targets=("$build"/bin/*_fuzz)
if [[ ${#targets[@]} -eq 0 ]]; then
    echo "no fuzz targets in $build/bin" >&2
    exit 1
fi
for target in "${targets[@]}"; do
    name=$(basename "$target")
    work=$(mktemp -d)
    seeds=()
    [[ -d "$root/fuzz/corpus/$name" ]] && seeds=("$root/fuzz/corpus/$name")
    echo "== $name: ${seconds}s"
    "$target" -max_total_time="$seconds" -print_final_stats=1 "$work" "${seeds[@]}" 2>&1 | grep -E 'stat::number_of_executed_units|ERROR|SUMMARY' || true
    status=${PIPESTATUS[0]}
    rm -rf "$work"
    if [[ $status -ne 0 ]]; then
        echo "$name failed" >&2
        exit 1
    fi
done
