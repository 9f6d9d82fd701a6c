#!/usr/bin/env bash
# Builds the Debian package of a build folder, checks it with lintian, installs it with apt-get,
# starts plotwright-calc and the program from the system, opens both save dialogs of the installed
# application, and removes the package again.
#   package-test.sh [build dir]
set -euo pipefail
build=$(realpath "${1:-build}")
sudo=()
if [[ $(id -u) -ne 0 ]]; then
    sudo=(sudo)
fi

rm -f "$build"/plotwright_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
debs=("$build"/plotwright_*.deb)
deb=${debs[0]}
echo "package-test: $(basename "$deb")"
echo "package-test: Depends: $(dpkg-deb -f "$deb" Depends)"

# Errors fail the run; warnings are shown.
lintian --fail-on error --tag-display-limit 0 "$deb"

if dpkg-query -W -f='${Status}' plotwright 2>/dev/null | grep -q "install ok installed"; then
    echo "package-test: plotwright is already installed on this machine; not touching it" >&2
    exit 1
fi
data=$(mktemp -d)
remove() {
    rm -rf "$data"
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get purge -y plotwright >/dev/null 2>&1 || true
}
trap remove EXIT
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "$deb" \
    >"$data/apt.log" 2>&1 || {
    cat "$data/apt.log" >&2
    exit 1
}

/usr/bin/plotwright-calc list >"$data/list"
grep -q "Landscape/Rectangle area" "$data/list"
echo "package-test: $(/usr/bin/plotwright-calc --version) lists the catalog"
QT_QPA_PLATFORM=offscreen XDG_DATA_HOME="$data" PLOTWRIGHT_QUIT_AFTER_FIRST_FRAME=1 \
    PLOTWRIGHT_FIRST_FRAME_CLOCK=1 timeout 60 /usr/bin/plotwright >"$data/out"
grep -q '^first-frame ' "$data/out"
echo "package-test: the installed program drew its first frame and exited 0"

# Both save dialogs of the installed application, with only this machine's QML modules: the
# saved calculations' "Export…" and a result card's "Export PDF" open, and nothing crashes.
home=$data/home
mkdir -p "$home/Documents" "$data/plotwright/plotwright"
cat >"$data/plotwright/plotwright/state_v1.json" <<'JSON'
{"version":1,"decimals":3,"themeName":"Green","hiddenCalculators":[],"irrigationPresets":{},"history":[{"id":"1741356309000000_0","when":"2025-03-07T14:05:00.000000Z","section":"Landscape Design","calculator":"Rectangle area","inputs":["Length: 20 ft","Width: 9.5 ft"],"result":"190 ft²","formula":"A = L × W","steps":["20 × 9.5 = 190"]}],"materialPresets":{}}
JSON
root=$(cd "$(dirname "$0")" && pwd)
if ! QT_QPA_PLATFORM=offscreen QT_QUICK_CONTROLS_STYLE=Material HOME="$home" XDG_CONFIG_HOME="$home/.config" \
    XDG_DATA_HOME="$data" timeout 120 /usr/lib/qt6/bin/qmltestrunner \
    -import /usr/lib/plotwright/data/qml -input "$root/package-test/tst_installed_export_dialogs.qml" \
    >"$data/dialogs.log" 2>&1; then
    cat "$data/dialogs.log" >&2
    echo "package-test: FAIL the installed application did not open both save dialogs" >&2
    exit 1
fi
grep -q "saved calculations' save dialog is open" "$data/dialogs.log"
grep -q "the result card's save dialog is open" "$data/dialogs.log"
echo "package-test: the installed application opened both save dialogs and carried on"
remove
trap - EXIT
if dpkg-query -W -f='${Status}' plotwright 2>/dev/null | grep -q "install ok installed"; then
    echo "package-test: FAIL plotwright is still installed after apt-get purge" >&2
    exit 1
fi
echo "package-test: removed again; all checks passed"
