#!/usr/bin/env bash
# Cross-builds the Qt-free parts for Windows with MinGW-w64 and runs them under Wine:
#   windows-test.sh <Windows build dir> <Linux build dir with bin/plotwright-calc>
# 1. configure with the windows-mingw-cross preset (cmake/mingw-w64-x86_64.cmake, Release: without
#    debug information the static .exe files build and link much faster) and build the tests and
#    plotwright-calc.exe;
# 2. every test program under Wine, through ctest;
# 3. the title-bar theme read back after `reg add` / `reg delete` of AppsUseLightTheme;
# 4. plotwright-calc.exe prints the same bytes and exit codes as the Linux build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-build-windows}")
linux_build=$(realpath -m "${2:-build}")
jobs=${JOBS:-4}

wine=""
for candidate in wine64 /usr/lib/wine/wine64 wine; do
    if command -v "$candidate" >/dev/null 2>&1; then
        wine=$(command -v "$candidate")
        break
    fi
done
wineserver=$(dirname "$wine")/wineserver
[[ -x $wineserver ]] || wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)

# The documented preset configures the whole tree (the Qt parts off), in the folder asked for.
(cd "$root" && cmake --preset windows-mingw-cross -B "$build")
cmake --build "$build" -j"$jobs"

if [[ -z $wine ]]; then
    echo "windows-test: Wine (wine64) is not installed; the Windows build was not run" >&2
    exit 1
fi

# Wine's prefix lives in the build folder; Mono/Gecko are never needed; windows are created by
# the null display driver, as there is no X server. UTF-8 locale so Wine reads our UTF-8 argv.
export WINEPREFIX="$build/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8
trap '"$wineserver" -k >/dev/null 2>&1 || true' EXIT
if [[ ! -f $WINEPREFIX/.plotwright-ready ]]; then
    echo "windows-test: creating the Wine prefix (first run only)"
    "$wine" wineboot --init >/dev/null 2>&1
    "$wine" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
    "$wineserver" -w
    touch "$WINEPREFIX/.plotwright-ready"
fi

ctest --test-dir "$build" --output-on-failure --no-tests=error \
    -j"$jobs"

failures=0
check() {  # check <what> <expected> <got>
    if [[ $2 == "$3" ]]; then
        echo "windows-test: ok   $1"
    else
        echo "windows-test: FAIL $1: expected '$2', got '$3'" >&2
        failures=$((failures + 1))
    fi
}

# The title bar follows the registry value written by `reg`, and a missing value changes nothing.
personalize='HKCU\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize'
probe="$build/bin/platform_probe.exe"
"$wine" reg add "$personalize" /v AppsUseLightTheme /t REG_DWORD /d 0 /f >/dev/null 2>&1
check "AppsUseLightTheme=0 gives a dark title bar" dark "$("$wine" "$probe" theme | tr -d '\r')"
"$wine" reg add "$personalize" /v AppsUseLightTheme /t REG_DWORD /d 1 /f >/dev/null 2>&1
check "AppsUseLightTheme=1 gives a light title bar" light "$("$wine" "$probe" theme | tr -d '\r')"
"$wine" reg delete "$personalize" /v AppsUseLightTheme /f >/dev/null 2>&1
check "no AppsUseLightTheme leaves the title bar" unchanged \
    "$("$wine" "$probe" theme | tr -d '\r')"
check "arguments with ü, Ω, ² and – arrive as UTF-8" $'[61726773]\n[c3bccea9c2b2e28093]' \
    "$("$wine" "$probe" args "üΩ²–" | tr -d '\r')"

# plotwright-calc.exe and the Linux tool: same standard output, standard error and exit code,
# byte for byte (the .exe writes in binary mode: "\n", never "\r\n").
linux_calc="$linux_build/bin/plotwright-calc"
if [[ ! -x $linux_calc ]]; then
    echo "windows-test: FAIL no Linux plotwright-calc at $linux_calc to compare with" >&2
    exit 1
fi
compare_dir=$(mktemp -d)
trap 'rm -rf "$compare_dir"; "$wineserver" -k >/dev/null 2>&1 || true' EXIT
compare() {
    local code_linux=0 code_windows=0
    # Standard input for both from $compare_input when set.
    "$linux_calc" "$@" <"${compare_input:-/dev/null}" >"$compare_dir/linux.out" \
        2>"$compare_dir/linux.err" || code_linux=$?
    "$wine" "$build/bin/plotwright-calc.exe" "$@" <"${compare_input:-/dev/null}" \
        >"$compare_dir/windows.out" 2>"$compare_dir/windows.err" || code_windows=$?
    local what="plotwright-calc $*"
    if [[ $code_linux != "$code_windows" ]]; then
        check "$what: exit code" "$code_linux" "$code_windows"
    elif ! cmp -s "$compare_dir/linux.out" "$compare_dir/windows.out"; then
        # cmp names the first byte that differs, wherever it is.
        check "$what: standard output" "the same bytes" \
            "$(cmp "$compare_dir/linux.out" "$compare_dir/windows.out" 2>&1 | head -1)"
    elif ! cmp -s "$compare_dir/linux.err" "$compare_dir/windows.err"; then
        check "$what: standard error" "$(cat "$compare_dir/linux.err")" \
            "$(cat "$compare_dir/windows.err")"
    elif [[ ! -s $compare_dir/linux.out && ! -s $compare_dir/linux.err ]]; then
        check "$what: some output" "output" "nothing"
    else
        check "$what (exit $code_linux, $(wc -c <"$compare_dir/linux.out") bytes)" same same
    fi
}
compare list
compare run "Landscape/Rectangle area"
compare run "Landscape/Slope / grade" rise=2.5 --decimals 2 --json
compare run "Landscape/Slope / grade" run=0
compare run "Landscape/Slope / grade" "rise=2,5"
compare run "Fertilizer/Nutrient application per 1000 ft²"
compare run "Fertilizer/Nutrient application per 1000 ft²" --json
compare run "Irrigation/Hazen–Williams friction loss"
compare run "Irrigation/Hazen–Williams friction loss" --decimals 4 --json
compare run "Landscape/Grün Ω"
compare expr "cos(90)" --json
compare expr "sin(30)+tan(45)*2^0.5"
compare expr "1/0"
compare material --rectangle 20 10 3 --price 45 --json
compare material --rectangle 6,5 12ft6in 75mm --price 60 --weight 1500 --units metric
compare material --volume 2 --package-volume 56,6 --package-weight 18 --units metric --json
compare nonsense
# The streamed inputs: CSV rows and expression lines from standard input and from a file, a row
# past its size limit.
printf 'width, length\r\n9.5,20\n4,abc\n"1,5",2\n' >"$compare_dir/beds.csv"
printf '2^3^2\r\n1/0\n\n0.1+0.2\nsqrt(16)' >"$compare_dir/lines.txt"
{ printf 'length\n'; head -c 1100000 /dev/zero | tr '\0' 1; } >"$compare_dir/long.csv"
compare_input="$compare_dir/beds.csv" compare run "Landscape/Rectangle area" --each - --json
compare run "Landscape/Rectangle area" --each "$compare_dir/beds.csv"
compare_input="$compare_dir/lines.txt" compare expr -
compare_input="$compare_dir/long.csv" compare run "Landscape/Rectangle area" --each -

# The job verbs read one document with jobs, placed in both tools' data folders.
mkdir -p "$compare_dir/xdg/plotwright/plotwright"
cp "$root/tests/storage/data/with_jobs.json" "$compare_dir/xdg/plotwright/plotwright/state_v1.json"
wine_appdata=$("$wine" cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')
wine_data=$("$wine" winepath -u "$wine_appdata" 2>/dev/null | tr -d '\r')
if [[ -n $wine_data && $wine_appdata != "%APPDATA%" ]]; then
    wine_data="$wine_data/Plotwright/plotwright/plotwright"
    mkdir -p "$wine_data"
    cp "$root/tests/storage/data/with_jobs.json" "$wine_data/state_v1.json"
    export XDG_DATA_HOME="$compare_dir/xdg"
    compare job list
    compare job show "Job 1"
    compare job show " job 0" --json
    compare job show "Nobody"
    compare job export "Job 0" --csv -
    unset XDG_DATA_HOME
    rm -f "$wine_data/state_v1.json"
else
    check "Wine's application data folder" "a folder" "'$wine_appdata' -> '$wine_data'"
fi

if ((failures > 0)); then
    echo "windows-test: $failures check(s) failed" >&2
    exit 1
fi
echo "windows-test: all checks passed"
