#!/usr/bin/env bash
# Installs the build into a temporary prefix (DESTDIR) and starts the installed programs there. An
# installed program finds its application relative to itself and never needs the build folder.
#   install_test.sh <build dir> <version text>
set -euo pipefail
build=$(realpath "$1")
version=$2
stage=$(mktemp -d)
data=$(mktemp -d)
trap 'rm -rf "$stage" "$data"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

DESTDIR="$stage" cmake --install "$build" --prefix /opt/plotwright >/dev/null
root=$stage/opt/plotwright

module=lib/plotwright/data/qml/Plotwright
expected=(
    bin/plotwright-calc lib/plotwright/plotwright
    "$module/app.so" "$module/libappplugin.so" "$module/qmldir" "$module/app.qmltypes"
    share/applications/org.plotwright.Plotwright.desktop
    share/metainfo/org.plotwright.Plotwright.metainfo.xml
    share/icons/hicolor/scalable/apps/plotwright.svg
    share/doc/plotwright/fonts/Roboto-LICENSE.txt share/doc/plotwright/fonts/MaterialIcons-LICENSE.txt
    share/doc/plotwright/copyright share/doc/plotwright/changelog.gz
)
for file in "${expected[@]}"; do
    [[ -f $root/$file ]] || fail "$file is not installed"
done
[[ $(readlink "$root/bin/plotwright") == ../lib/plotwright/plotwright ]] ||
    fail "bin/plotwright does not link to lib/plotwright/plotwright"
for size in 16 24 32 48 64 128 256 512; do
    png=$root/share/icons/hicolor/${size}x${size}/apps/plotwright.png
    [[ -f $png ]] || fail "no ${size} px icon"
    file -b "$png" | grep -q "PNG image data, $size x $size," || fail "$png: $(file -b "$png")"
done

# Nothing installed may look for libraries in the build folder.
while IFS= read -r -d '' elf; do
    if readelf -d "$elf" 2>/dev/null | grep -E 'R(UN)?PATH' | grep -qF "$build"; then
        fail "${elf#"$root"/} searches the build folder: $(readelf -d "$elf" | grep PATH)"
    fi
done < <(find "$root" -type f \( -name '*.so' -o -perm -u+x \) -print0)

[[ $("$root/bin/plotwright" --version) == "plotwright $version" ]] || fail "plotwright --version"
[[ $("$root/bin/plotwright-calc" --version) == "plotwright-calc $version" ]] ||
    fail "plotwright-calc --version"
"$root/bin/plotwright-calc" list >"$data/list" || fail "plotwright-calc list exited $?"
grep -q "Landscape/Rectangle area" "$data/list" || fail "plotwright-calc list printed no catalog"

# The program from the prefix, to its first frame; its own data folder stays empty of the build.
QT_QPA_PLATFORM=offscreen XDG_DATA_HOME="$data" PLOTWRIGHT_QUIT_AFTER_FIRST_FRAME=1 \
    PLOTWRIGHT_FIRST_FRAME_CLOCK=1 timeout 60 "$root/bin/plotwright" >"$data/out" 2>"$data/err" ||
    fail "the installed program exited $?: $(cat "$data/err")"
grep -q '^first-frame ' "$data/out" || fail "the installed program drew no frame"
echo ok
