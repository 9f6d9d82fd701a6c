#!/usr/bin/env bash
# Start-up cost of plotwright against a minimal Qt Quick Material window (ApplicationWindow with a
# ToolBar, ComboBox, TextField and Button, built here): time from process start to the first
# drawn frame and peak resident memory, under Xvfb with the basic render loop, 10 runs each,
# alternating. Prints the medians and their ratios. Usage: bench/startup/run.sh [build dir] [runs]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-10}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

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
#include <QQuickWindow>
#include <chrono>
#include <cstdio>
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle("Material");
    QQmlApplicationEngine engine;
    engine.load(QUrl("qrc:/main.qml"));
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    if (!window) return 1;
    bool done = false;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        if (done) return;
        done = true;
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        std::printf("first-frame %lld\n", static_cast<long long>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
        std::fflush(stdout);
        window->close();
    }, Qt::QueuedConnection);
    window->show();
    return app.exec();
}
CPP
cmake -S "$work/baseline" -B "$work/baseline/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$work/baseline/build" >/dev/null

cat >"$work/measure.sh" <<'SH'
#!/usr/bin/env bash
# One run: prints "<milliseconds to first frame> <peak RSS in KiB>".
set -euo pipefail
out=$1; shift
/usr/bin/time -v -o "$out.time" perl -MTime::HiRes=clock_gettime,CLOCK_MONOTONIC -e \
    'printf "start %d\n", clock_gettime(CLOCK_MONOTONIC) * 1e9; $| = 1; exec @ARGV' "$@" >"$out" 2>/dev/null
start=$(awk '/^start/ {print $2}' "$out")
frame=$(awk '/^first-frame/ {print $2}' "$out")
rss=$(awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}' "$out.time")
echo "$(( (frame - start) / 1000000 )) $rss"
SH
chmod +x "$work/measure.sh"

cat >"$work/all.sh" <<SH
#!/usr/bin/env bash
set -euo pipefail
for i in \$(seq 1 $runs); do
    rm -rf "$work/data" && mkdir -p "$work/data"
    echo "plotwright \$(XDG_DATA_HOME=$work/data PLOTWRIGHT_FIRST_FRAME_CLOCK=1 PLOTWRIGHT_QUIT_AFTER_FIRST_FRAME=1 \
        "$work/measure.sh" "$work/p" "$build/bin/plotwright")"
    echo "baseline \$("$work/measure.sh" "$work/b" "$work/baseline/build/baseline")"
done
SH
chmod +x "$work/all.sh"

QSG_RENDER_LOOP=basic xvfb-run -a -s '-screen 0 1400x900x24' "$work/all.sh" >"$work/results"

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }
pt=$(awk '$1 == "plotwright" {print $2}' "$work/results" | median)
pr=$(awk '$1 == "plotwright" {print $3}' "$work/results" | median)
bt=$(awk '$1 == "baseline" {print $2}' "$work/results" | median)
br=$(awk '$1 == "baseline" {print $3}' "$work/results" | median)
echo "runs: $runs each, alternating (Xvfb, QSG_RENDER_LOOP=basic)"
echo "first frame  plotwright ${pt} ms   baseline ${bt} ms   ratio $(awk "BEGIN {printf \"%.2f\", $pt / $bt}")"
echo "peak RSS     plotwright ${pr} KiB  baseline ${br} KiB  ratio $(awk "BEGIN {printf \"%.2f\", $pr / $br}")"
echo "target: both ratios <= 1.5"
