#!/usr/bin/env bash
# Builds the Debian package of a build folder, checks it with lintian, installs it with apt-get,
# starts plotwright-calc and the program from the system, and removes the package again.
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
remove
trap - EXIT
if dpkg-query -W -f='${Status}' plotwright 2>/dev/null | grep -q "install ok installed"; then
    echo "package-test: FAIL plotwright is still installed after apt-get purge" >&2
    exit 1
fi
echo "package-test: removed again; all checks passed"
