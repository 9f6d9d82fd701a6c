#!/usr/bin/env bash
# Long crash-consistency run: a child process saves a growing document and is killed at random
# moments ROUNDS times (default 10000); after every kill the store must load a complete
# document, one of the two newest saved. Add --fsync to keep real flushes to the disk.
# Usage: scripts/storage-kill-soak.sh [build dir] [rounds] [--fsync]
set -euo pipefail
build=${1:-build}
rounds=${2:-10000}
if [[ "${3:-}" == "--fsync" ]]; then
    export PLOTWRIGHT_KILL_FSYNC=1
fi
binary="$build/bin/storage_tests"
if [[ ! -x "$binary" ]]; then
    echo "no $binary: build first (cmake --build $build)" >&2
    exit 2
fi
PLOTWRIGHT_KILL_ROUNDS=$rounds "$binary" --gtest_filter='LocalStoreTest.RandomKillsNeverLoseACompleteDocument'
