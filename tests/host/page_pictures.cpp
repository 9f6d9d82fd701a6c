// The program's pages drawn by either scene graph, and how long its frames take.
//   plotwright-page-pictures render <software|gpu> <program dir> <output dir>
//       PNGs of every page (and an open drop-down) at 1280×720 and 700×900; fails when the scene
//       graph asked for is not the one that drew.
//   plotwright-page-pictures compare <dir A> <dir B>
//       Fails unless each pair of pictures differs only in antialiasing (see `compare`).
//   plotwright-page-pictures frames <software|gpu> <program dir> <width> <height> [rounds]
//       Milliseconds from an input to the frame that shows it, for typing into a field, opening and
//       closing a drop-down, resizing and scrolling a 200-entry history.
// Run under Xvfb (bench/frames/run.sh, tests/host/page_pictures_test.sh), with XDG_DATA_HOME set
// to a folder of its own: the tool writes the history it shows there.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QRect>
#include <QStandardPaths>
#include <QStyleHints>
#include <QtTest/QTest>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/host_window.h"
#include "host/scene_graph_choice.h"
#include "host/screenshot_support.h"

namespace {

using plotwright::host::SceneGraph;
using plotwright::screenshots::findItem;
using plotwright::screenshots::settle;

// A document with `count` saved calculations at fixed times, so both runs show the same texts.
bool writeHistory(int count) {
    const QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty()) {
        std::fprintf(stderr, "XDG_DATA_HOME must name a folder of the tool's own\n");
        return false;
    }
    const QString folder = base + "/plotwright/plotwright";
    QDir().mkpath(folder);
    QString history;
    for (int i = 0; i < count; ++i) {
        const int length = 20 + i;
        history += QStringLiteral(
                       "%1{\"id\":\"17413563091%2_0\",\"when\":\"2025-03-07T14:%3:09.120Z\","
                       "\"section\":\"Landscape Design\",\"calculator\":\"Rectangle area\","
                       "\"inputs\":[\"Length: %4 ft\",\"Width: 9 ft\"],\"result\":\"%5.000 ft²\","
                       "\"formula\":\"A = length × width\",\"steps\":[\"%4.0000 ft × 9.0000 ft\","
                       "\"Area = %5.0000 ft²\"]}")
                       .arg(i == 0 ? "" : ",")
                       .arg(100000 - i, 5, 10, QChar('0'))
                       .arg(59 - i % 60, 2, 10, QChar('0'))
                       .arg(length)
                       .arg(length * 9);
    }
    QFile file(folder + "/state_v1.json");
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    file.write(("{\"version\":1,\"decimals\":3,\"themeName\":\"Green\",\"hiddenCalculators\":[],"
                "\"irrigationPresets\":{},\"history\":[" +
                history + "],\"materialPresets\":{}}")
                   .toUtf8());
    return true;
}

std::optional<SceneGraph> sceneGraphArgument(const char* name) {
    return plotwright::host::chooseSceneGraph({std::string("--renderer=") + name}, "");
}

struct Started {
    QQuickWindow* window = nullptr;
    QQuickItem* home = nullptr;
};

Started start(QQmlEngine& engine, const char* programDir) {
    QQuickStyle::setStyle(QStringLiteral("Material"));
    // A blinking cursor would differ between two pictures taken at different moments.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    const auto started = plotwright::screenshots::startHome(engine, programDir);
    return {started.window, started.home};
}

void show(QQuickItem* home, int index) {
    home->setProperty("selectedIndex", index);
    settle(150);
}

bool save(QQuickWindow& window, const QString& path) {
    return plotwright::screenshots::save(window, path);
}

int render(SceneGraph sceneGraph, const char* programDir, const QString& outDir) {
    QDir().mkpath(outDir);
    QQmlEngine engine;
    const Started started = start(engine, programDir);
    if (started.home == nullptr) {
        return 1;
    }
    QQuickWindow& window = *started.window;
    const std::string drawnBy = plotwright::host::sceneGraphName(window);
    const bool software = drawnBy == "software";
    std::printf("drawn by %s\n", drawnBy.c_str());
    if (software != (sceneGraph == SceneGraph::software)) {
        std::fprintf(stderr, "asked for %s, drawn by %s\n",
                     sceneGraph == SceneGraph::software ? "software" : "a GPU API",
                     drawnBy.c_str());
        return 1;
    }
    const QStringList pages = {"irrigation", "landscape", "fertilizer", "basic", "settings"};
    bool ok = true;
    for (const QSize size : {QSize(1280, 720), QSize(700, 900)}) {
        window.resize(size);
        const QString suffix = QStringLiteral("-%1x%2.png").arg(size.width()).arg(size.height());
        for (int index = 0; index < pages.size(); ++index) {
            show(started.home, index);
            ok &= save(window, outDir + "/" + pages[index] + suffix);
        }
        show(started.home, 1);
        QQuickItem* landscape = findItem(started.home, QStringLiteral("page-Landscape Design"));
        QQuickItem* picker = findItem(landscape, QStringLiteral("calculatorPicker"));
        if (picker == nullptr) {
            std::fprintf(stderr, "no calculator picker on the Landscape page\n");
            return 1;
        }
        QMetaObject::invokeMethod(picker->property("popup").value<QObject*>(), "open");
        ok &= save(window, outDir + "/landscape-dropdown" + suffix);
        QMetaObject::invokeMethod(picker->property("popup").value<QObject*>(), "close");
        show(started.home, 0);
        QMetaObject::invokeMethod(started.home, "openHistory");
        ok &= save(window, outDir + "/history" + suffix);
        if (auto* history = window.findChild<QQuickItem*>(QStringLiteral("historyScreen"))) {
            QMetaObject::invokeMethod(history, "back");
        }
        settle(300);
    }
    return ok ? 0 : 1;
}

// Two pictures match within antialiasing when they agree once each is averaged over 5×5 pixels
// (and, more closely, over 15×15 pixels): an edge or glyph drawn a little softer, harder or shifted
// by part of a pixel keeps its ink and passes, while a missing shadow, glyph, line or fill, or a
// changed colour, does not.
struct Difference {
    double changedShare = 0;  // pixels that differ at all
    int unexplained = 0;      // pixels whose averages differ by more than the tolerances
    int largest = 0;          // the largest difference of 5×5 averages, per channel (0–255)
    int largestWide = 0;      // the same over 15×15
    QRect where;              // around the pixels beyond antialiasing
};

// Per channel sums over a (2r+1)² window, by summed-area tables.
class BoxAverage {
public:
    BoxAverage(const QImage& image, int radius)
        : width_(image.width()), height_(image.height()), radius_(radius) {
        for (int channel = 0; channel < 3; ++channel) {
            auto& table = sums_[channel];
            table.assign(static_cast<std::size_t>((width_ + 1) * (height_ + 1)), 0);
            for (int y = 0; y < height_; ++y) {
                long long row = 0;
                for (int x = 0; x < width_; ++x) {
                    const QRgb pixel = image.pixel(x, y);
                    row += channel == 0 ? qRed(pixel) : channel == 1 ? qGreen(pixel) : qBlue(pixel);
                    at(table, x + 1, y + 1) = at(table, x + 1, y) + row;
                }
            }
        }
    }

    double average(int channel, int x, int y) const {
        const int x0 = std::max(0, x - radius_);
        const int y0 = std::max(0, y - radius_);
        const int x1 = std::min(width_, x + radius_ + 1);
        const int y1 = std::min(height_, y + radius_ + 1);
        const auto& table = sums_[channel];
        const long long sum =
            at(table, x1, y1) - at(table, x0, y1) - at(table, x1, y0) + at(table, x0, y0);
        return static_cast<double>(sum) / ((x1 - x0) * (y1 - y0));
    }

private:
    long long& at(std::vector<long long>& table, int x, int y) const {
        return table[static_cast<std::size_t>(y * (width_ + 1) + x)];
    }
    long long at(const std::vector<long long>& table, int x, int y) const {
        return table[static_cast<std::size_t>(y * (width_ + 1) + x)];
    }

    int width_;
    int height_;
    int radius_;
    std::vector<long long> sums_[3];
};

std::optional<Difference> compare(const QString& pathA, const QString& pathB) {
    const QImage a = QImage(pathA).convertToFormat(QImage::Format_RGB32);
    const QImage b = QImage(pathB).convertToFormat(QImage::Format_RGB32);
    if (a.isNull() || b.isNull() || a.size() != b.size()) {
        return std::nullopt;
    }
    // Two scales: a glyph stroke missing from 14 px text moves the 5×5 average by 60 or more,
    // where two rasterisers' antialiasing of the same text stays below 50 (subpixel against grey);
    // a faint shadow or tint (a 15 % black band: 23) moves the 15×15 average, where antialiasing
    // evens out (12 at most, in 24 px headings).
    constexpr double smallTolerance = 56;
    constexpr double wideTolerance = 16;
    const BoxAverage smallA(a, 2);
    const BoxAverage smallB(b, 2);
    const BoxAverage wideA(a, 7);
    const BoxAverage wideB(b, 7);
    Difference difference;
    int changed = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) == b.pixel(x, y)) {
                continue;
            }
            ++changed;
            double small = 0;
            double wide = 0;
            for (int channel = 0; channel < 3; ++channel) {
                small = std::max(
                    small, std::abs(smallA.average(channel, x, y) - smallB.average(channel, x, y)));
                wide = std::max(
                    wide, std::abs(wideA.average(channel, x, y) - wideB.average(channel, x, y)));
            }
            difference.largest = std::max(difference.largest, static_cast<int>(small));
            difference.largestWide = std::max(difference.largestWide, static_cast<int>(wide));
            if (small > smallTolerance || wide > wideTolerance) {
                ++difference.unexplained;
                if (difference.where.isNull()) {
                    difference.where = QRect(x, y, 1, 1);
                }
                difference.where |= QRect(x, y, 1, 1);
            }
        }
    }
    difference.changedShare = static_cast<double>(changed) / (a.width() * a.height());
    return difference;
}

int compareFolders(const QString& dirA, const QString& dirB) {
    const QStringList names = QDir(dirA).entryList({"*.png"}, QDir::Files, QDir::Name);
    if (names.isEmpty()) {
        std::fprintf(stderr, "no pictures in %s\n", qPrintable(dirA));
        return 1;
    }
    bool ok = true;
    for (const QString& name : names) {
        const auto difference = compare(dirA + "/" + name, dirB + "/" + name);
        if (!difference) {
            std::printf("%-32s missing or of another size\n", qPrintable(name));
            ok = false;
            continue;
        }
        const bool matches = difference->unexplained == 0;
        std::printf(
            "%-32s %5.2f %% of pixels differ, largest local differences %3d (5×5) %3d "
            "(15×15), %d pixels beyond antialiasing%s\n",
            qPrintable(name), 100 * difference->changedShare, difference->largest,
            difference->largestWide, difference->unexplained, matches ? "" : "  <-- differs");
        if (!matches) {
            const QRect& r = difference->where;
            std::printf("    between (%d, %d) and (%d, %d)\n", r.left(), r.top(), r.right(),
                        r.bottom());
        }
        ok &= matches;
    }
    return ok ? 0 : 1;
}

// Milliseconds from `act` to the end of the frame it caused (the first one for which `shows`
// holds), `rounds` times.
std::vector<double> time(QQuickWindow& window, int rounds, const std::function<void(int)>& act,
                         const std::function<bool(int)>& shows = {}) {
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
        bool swapped = false;
        const auto connection = QObject::connect(
            &window, &QQuickWindow::frameSwapped, &window,
            [&swapped, &shows, round] { swapped = swapped || !shows || shows(round); });
        QElapsedTimer timer;
        timer.start();
        act(round);
        while (!swapped && timer.elapsed() < 2000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        }
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        QObject::disconnect(connection);
        settle(60);
    }
    return times;
}

void report(const char* what, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    const auto at = [&](double share) {
        return times[std::min(times.size() - 1, static_cast<std::size_t>(share * times.size()))];
    };
    std::printf("%-24s median %6.1f ms   p90 %6.1f ms\n", what, at(0.5), at(0.9));
    std::fflush(stdout);
}

int frames(const char* programDir, QSize size, int rounds) {
    if (!writeHistory(200)) {
        return 1;
    }
    QQmlEngine engine;
    const Started started = start(engine, programDir);
    if (started.home == nullptr) {
        return 1;
    }
    QQuickWindow& window = *started.window;
    window.resize(size);
    settle(500);
    std::printf("%s, %dx%d\n", plotwright::host::sceneGraphName(window).c_str(), size.width(),
                size.height());

    QQuickItem* irrigation = findItem(started.home, QStringLiteral("page-Irrigation"));
    QQuickItem* field = findItem(irrigation, QStringLiteral("field-pressure"));
    QQuickItem* picker = findItem(irrigation, QStringLiteral("calculatorPicker"));
    if (field == nullptr || picker == nullptr) {
        std::fprintf(stderr, "no pressure field or calculator picker on the Irrigation page\n");
        return 1;
    }
    field->forceActiveFocus();
    report("typing into a field", time(window, rounds, [&](int round) {
               QTest::keyClick(&window, round % 2 == 0 ? Qt::Key_5 : Qt::Key_Backspace);
           }));

    auto* popup = picker->property("popup").value<QObject*>();
    report("drop-down open/close", time(window, rounds, [&](int round) {
               QMetaObject::invokeMethod(popup, round % 2 == 0 ? "open" : "close");
           }));
    QMetaObject::invokeMethod(popup, "close");
    settle(300);

    const auto resized = [size](int round) {
        return size - (round % 2 == 0 ? QSize(40, 30) : QSize(0, 0));
    };
    report("resizing", time(
                           window, rounds, [&](int round) { window.resize(resized(round)); },
                           [&](int round) { return window.size() == resized(round); }));
    window.resize(size);
    settle(300);

    QMetaObject::invokeMethod(started.home, "openHistory");
    settle(800);
    QQuickItem* list = findItem(window.contentItem(), QStringLiteral("historyList"));
    if (list == nullptr) {
        std::fprintf(stderr, "no history list\n");
        return 1;
    }
    // From the middle, so that no step meets an end of the list.
    list->setProperty("contentY", list->property("contentHeight").toReal() / 2);
    settle(300);
    // The list moved as a wheel or drag moves it, 120 px a step, down five steps and back up.
    report("scrolling 200 entries", time(window, rounds, [&](int round) {
               const qreal step = (round / 5) % 2 == 0 ? 120 : -120;
               list->setProperty("contentY", list->property("contentY").toReal() + step);
           }));
    return 0;
}

int usage() {
    std::fprintf(stderr,
                 "usage: plotwright-page-pictures render <software|gpu> <program dir> <out dir>\n"
                 "       plotwright-page-pictures compare <dir A> <dir B>\n"
                 "       plotwright-page-pictures frames <software|gpu> <program dir> <width> "
                 "<height> [rounds]\n");
    return 64;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "compare" && argc == 4) {
        QGuiApplication application(argc, argv);
        return compareFolders(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    if ((mode != "render" || argc != 5) && (mode != "frames" || (argc != 6 && argc != 7))) {
        return usage();
    }
    const auto sceneGraph = sceneGraphArgument(argv[2]);
    if (!sceneGraph) {
        return usage();
    }
    plotwright::host::applySceneGraph(*sceneGraph);
    QGuiApplication application(argc, argv);
    if (mode == "render") {
        if (!writeHistory(3)) {
            return 1;
        }
        return render(*sceneGraph, argv[3], QString::fromLocal8Bit(argv[4]));
    }
    const int rounds = argc == 7 ? std::atoi(argv[6]) : 40;
    return frames(argv[3], QSize(std::atoi(argv[4]), std::atoi(argv[5])), std::max(rounds, 1));
}
