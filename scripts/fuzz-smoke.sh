#!/usr/bin/env bash
# Runs every fuzz target briefly from its seeds: usage fuzz-smoke.sh <fuzz build dir> [seconds]
# A target that crashes, leaks or trips a sanitizer fails the run; its log and the failing input
# are kept in a temporary folder that the message names.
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
    mkdir "$work/corpus"
    seeds=()
    [[ -d "$root/fuzz/corpus/$name" ]] && seeds=("$root/fuzz/corpus/$name")
    echo "== $name: ${seconds}s"
    status=0
    "$target" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$work/" \
        "$work/corpus" "${seeds[@]}" >"$work/log" 2>&1 || status=$?
    grep -E 'stat::number_of_executed_units|ERROR|SUMMARY' "$work/log" || true
    if [[ $status -ne 0 ]]; then
        tail -n 40 "$work/log" >&2
        echo "$name failed (exit $status); log and input kept in $work" >&2
        exit 1
    fi
    rm -rf "$work"
done
