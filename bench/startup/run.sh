#!/usr/bin/env bash
# Start-up cost of plotwright beside its peers, in one interleaved run under Xvfb (basic render
# loop): plotwright with its default (software) scene graph and with --renderer=gpu, a minimal Qt
# Quick Material window (ApplicationWindow with a ToolBar, ComboBox, TextField and Button, built
# here), Debian's KCalc and SpeedCrunch (installed when missing). For each: the time from process
# start to the first frame on screen, and the peak resident memory up to then. Every program is
# timed by the same event: first_present.c, preloaded, notes when pixels first reach a window and
# ends the process there. One warm-up round (caches, first-run configuration) is not counted; then
# `runs` rounds, the programs in turn. Prints the medians and the ratios to KCalc.
# Usage: bench/startup/run.sh [build dir] [runs]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-10}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The peers come from Debian; only this benchmark installs them.
missing=()
for program in kcalc speedcrunch; do
    command -v "$program" >/dev/null || missing+=("$program")
done
if [[ ${#missing[@]} -gt 0 ]]; then
    sudo=()
    [[ $(id -u) -eq 0 ]] || sudo=(sudo)
    echo "Installing ${missing[*]}"
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends \
        "${missing[@]}" >/dev/null
fi

gcc -O2 -shared -fPIC -Wall -Wextra -Werror -o "$work/first_present.so" "$here/first_present.c" -ldl

# The baseline program, built with the same compiler flags as a release build.
mkdir -p "$work/baseline"
cat >"$work/baseline/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(startup_baseline LANGUAGES CXX)
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_AUTOMOC ON)
find_package(Qt6 6.4 REQUIRED COMPONENTS Gui Qml Quick QuickControls2)
qt_add_executable(baseline main.cpp)
qt_add_resources(baseline "qml" PREFIX / FILES main.qml)
target_link_libraries(baseline PRIVATE Qt6::Gui Qt6::Qml Qt6::Quick Qt6::QuickControls2)
CMAKE
cat >"$work/baseline/main.qml" <<'QML'
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
ApplicationWindow {
    width: 1280
    height: 720
    visible: true
    title: "baseline"
    header: ToolBar { Label { text: "Baseline"; anchors.centerIn: parent } }
    Column {
        anchors.centerIn: parent
        spacing: 12
        ComboBox { model: ["One", "Two", "Three"] }
        TextField { placeholderText: "Text" }
        Button { text: "Button" }
    }
}
QML
cat >"$work/baseline/main.cpp" <<'CPP'
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle("Material");
    QQmlApplicationEngine engine;
    engine.load(QUrl("qrc:/main.qml"));
    return engine.rootObjects().isEmpty() ? 1 : app.exec();
}
CPP
cmake -S "$work/baseline" -B "$work/baseline/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$work/baseline/build" >/dev/null

cat >"$work/measure.sh" <<SH
#!/usr/bin/env bash
# One run: prints "<milliseconds to first frame> <peak RSS in KiB>".
set -uo pipefail
out=\$1; shift
rm -f "\$out.frame"
/usr/bin/time -v -o "\$out.time" perl -MTime::HiRes=clock_gettime,CLOCK_MONOTONIC -e \\
    'printf "start %d\\n", clock_gettime(CLOCK_MONOTONIC) * 1e9; \$| = 1; exec @ARGV' \\
    env FIRST_FRAME_FILE="\$out.frame" LD_PRELOAD="$work/first_present.so" "\$@" >"\$out" 2>/dev/null
start=\$(awk '/^start/ {print \$2}' "\$out")
frame=\$(awk '/^first-frame/ {print \$2}' "\$out.frame" 2>/dev/null)
rss=\$(awk -F: '/Maximum resident set size/ {gsub(/ /, "", \$2); print \$2}' "\$out.time")
if [[ -z "\$frame" ]]; then
    echo "no-frame \$rss"
else
    echo "\$(( (frame - start) / 1000000 )) \$rss"
fi
SH
chmod +x "$work/measure.sh"

# One home for every program, kept across rounds, as a user's would be.
cat >"$work/all.sh" <<SH
#!/usr/bin/env bash
set -euo pipefail
export HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_CONFIG_HOME="$work/home/config" \\
    XDG_CACHE_HOME="$work/home/cache"
mkdir -p "\$XDG_DATA_HOME" "\$XDG_CONFIG_HOME" "\$XDG_CACHE_HOME"
unset QT_QUICK_BACKEND
round() {
    echo "plotwright \$("$work/measure.sh" "$work/p" "$build/bin/plotwright")"
    echo "plotwright-gpu \$("$work/measure.sh" "$work/g" "$build/bin/plotwright" --renderer=gpu)"
    echo "qt-quick-window \$("$work/measure.sh" "$work/b" "$work/baseline/build/baseline")"
    echo "kcalc \$("$work/measure.sh" "$work/k" kcalc)"
    echo "speedcrunch \$("$work/measure.sh" "$work/s" speedcrunch)"
}
round >/dev/null
for i in \$(seq 1 $runs); do
    round
done
SH
chmod +x "$work/all.sh"

QSG_RENDER_LOOP=basic xvfb-run -a -s '-screen 0 1400x900x24' "$work/all.sh" >"$work/results"
if grep -q 'no-frame' "$work/results"; then
    echo "some runs drew no frame:" >&2
    grep 'no-frame' "$work/results" >&2
    exit 1
fi

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }
value() { awk -v p="$1" -v f="$2" '$1 == p {print $f}' "$work/results" | median; }
kt=$(value kcalc 2)
kr=$(value kcalc 3)
echo "runs: $runs each, interleaved, after one warm-up round (Xvfb, QSG_RENDER_LOOP=basic)"
printf '%-18s %14s %10s %16s %10s\n' program "first frame" "× KCalc" "peak RSS" "× KCalc"
for program in plotwright plotwright-gpu qt-quick-window kcalc speedcrunch; do
    t=$(value "$program" 2)
    r=$(value "$program" 3)
    printf '%-18s %11s ms %10.2f %12s KiB %10.2f\n' "$program" "$t" \
        "$(awk "BEGIN {print $t / $kt}")" "$r" "$(awk "BEGIN {print $r / $kr}")"
done
echo "target: plotwright (the default) at most 1.00 × KCalc in both"
