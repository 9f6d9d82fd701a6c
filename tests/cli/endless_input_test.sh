#!/usr/bin/env bash
# The real program against endless and unwritable streams: /dev/zero, as a file and as standard
# input, is refused with exit 65 and its message, within a 256 MB address space (skipped where a
# sanitizer needs its shadow memory), and output to a full device exits 74.
# Usage: endless_input_test.sh <plotwright-calc> [limit-memory: 1 or 0]
set -uo pipefail
calc=$1
limitMemory=${2:-1}
area="Landscape/Rectangle area"
failures=0

check() {
    local expected=$1 message=$2 command=$3
    local err status
    err=$( (if [[ $limitMemory == 1 ]]; then ulimit -v 262144; fi; eval "$command") 2>&1 >/dev/null)
    status=$?
    if [[ $status -ne $expected || $err != *"$message"* ]]; then
        echo "FAIL: $command: exit $status (expected $expected), stderr: ${err:0:300}" >&2
        failures=$((failures + 1))
    else
        echo "ok: $command -> $status"
    fi
}

check 65 "line 1 of standard input is longer than 1 MiB" '"$calc" expr - </dev/zero'
check 65 'the CSV row at line 1 of "/dev/zero" is longer than 1 MiB' '"$calc" run "$area" --each /dev/zero'
check 65 "the CSV row at line 1 of standard input" '"$calc" run "$area" --each - </dev/zero'
check 65 "standard input is larger than 4 MiB" '"$calc" irrigation-run - </dev/zero'
check 65 "standard input is larger than 4 MiB" '"$calc" irrigation-run - --json </dev/zero'
check 74 "cannot write the output" '"$calc" list >/dev/full'
check 74 "cannot write the output" 'printf "1+1\n" | "$calc" expr - >/dev/full'
exit $((failures > 0))
