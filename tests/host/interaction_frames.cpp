// Milliseconds from a user's action to the frame that shows it, for the interactions that grow with
// the user's data: a page's first visit, opening the saved calculations, typing a search over them,
// opening a card, and opening the material drop-down; with the peak memory of the process.
//   plotwright-interaction-frames <program dir> <presets> <entries> <interaction> [rounds]
// interaction: settings | keypad | history | search | card | materials | database
//   settings, keypad   the page's first visit (one measurement: start a new process per round)
//   history            opening the saved calculations for the first time (one measurement)
//   search             each key typed into the search of the open saved calculations, `rounds` keys
//   card               opening or closing a card of the open saved calculations, `rounds` times
//   materials          opening the material drop-down of the material estimate, `rounds` times
//   database           opening the material database in Settings (one measurement)
// Prints one line per measurement: "<interaction> <ms>", then "peak-kb <VmHWM>" and "rss-kb
// <VmRSS>" of the whole process. Draws with the scene graph the program chooses (its default, or
// QT_QUICK_BACKEND / PLOTWRIGHT_RENDERER=software|gpu). With PLOTWRIGHT_FRAME_BREAKDOWN set, each
// line also says where the time went: "act" (the input handled, up to its return), "polish"
// (layouts and bindings until the frame starts), "sync", "render" and "swap" (the frame itself). Run under Xvfb (bench/frames/interactions.sh) with XDG_DATA_HOME
// set to a folder of its own: the tool writes the document it shows there.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QStyleHints>
#include <QtTest/QTest>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "host/heap_pages.h"
#include "host/host_window.h"
#include "host/scene_graph_choice.h"
#include "host/screenshot_support.h"

namespace {

using plotwright::screenshots::findItem;
using plotwright::screenshots::settle;

// A document with `presets` custom materials and `entries` saved calculations.
bool writeDocument(int presets, int entries) {
    const QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty()) {
        std::fprintf(stderr, "XDG_DATA_HOME must name a folder of the tool's own\n");
        return false;
    }
    const QString folder = base + "/plotwright/plotwright";
    QDir().mkpath(folder);
    QByteArray text =
        "{\"version\":1,\"decimals\":3,\"themeName\":\"Green\",\"hiddenCalculators\":[],"
        "\"irrigationPresets\":{},\"history\":[";
    const char* sections[] = {"Landscape Design", "Irrigation", "Fertilizer & Nutrients"};
    for (int i = 0; i < entries; ++i) {
        const int length = 20 + i % 500;
        text += QStringLiteral(
                    "%1{\"id\":\"1741356309%2_0\",\"when\":\"2025-03-07T14:%3:09.120Z\","
                    "\"section\":\"%6\",\"calculator\":\"Rectangle area\","
                    "\"inputs\":[\"Length: %4 ft\",\"Width: 9 ft\"],\"result\":\"%5.000 ft²\","
                    "\"formula\":\"A = length × width\",\"steps\":[\"%4.0000 ft × 9.0000 ft\","
                    "\"Area = %5.0000 ft²\"]}")
                    .arg(i == 0 ? "" : ",")
                    .arg(9999999 - i, 7, 10, QChar('0'))
                    .arg(59 - i % 60, 2, 10, QChar('0'))
                    .arg(length)
                    .arg(length * 9)
                    .arg(QString::fromUtf8(sections[i % 3]))
                    .toUtf8();
    }
    text += "],\"materialPresets\":{";
    for (int i = 0; i < presets; ++i) {
        text += QStringLiteral(
                    "%1\"custom:Material %2\":{\"pricePerCubicYard\":45.0,"
                    "\"poundsPerCubicYard\":2800.0,\"packageWeight\":null,"
                    "\"packageVolume\":0.5,\"packageCoverage\":null,"
                    "\"packagePrice\":4.25}")
                    .arg(i == 0 ? "" : ",")
                    .arg(i)
                    .toUtf8();
    }
    text += "}}";
    QFile file(folder + "/state_v1.json");
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

long statusKb(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field)) {
            return line.mid(static_cast<int>(qstrlen(field))).trimmed().split(' ').first().toLong();
        }
    }
    return -1;
}

// Where a frame's time went, in ms from the action: the input handled, then the last frame's
// synchronisation, rendering and swap.
struct Breakdown {
    double acted = 0;
    double syncStart = 0;
    double renderStart = 0;
    double renderEnd = 0;
    double swapped = 0;
};

Breakdown lastBreakdown;

// Milliseconds from `act` to the end of the first frame after which `shows` holds.
double timeFrame(QQuickWindow& window, const std::function<void()>& act,
                 const std::function<bool()>& shows) {
    bool done = false;
    QElapsedTimer timer;
    Breakdown breakdown;
    const auto now = [&timer] { return static_cast<double>(timer.nsecsElapsed()) / 1e6; };
    const QMetaObject::Connection connections[] = {
        QObject::connect(&window, &QQuickWindow::beforeSynchronizing, &window,
                         [&] { breakdown.syncStart = now(); }, Qt::DirectConnection),
        QObject::connect(&window, &QQuickWindow::beforeRendering, &window,
                         [&] { breakdown.renderStart = now(); }, Qt::DirectConnection),
        QObject::connect(&window, &QQuickWindow::afterRendering, &window,
                         [&] { breakdown.renderEnd = now(); }, Qt::DirectConnection),
        QObject::connect(&window, &QQuickWindow::frameSwapped, &window,
                         [&] {
                             if (!done) {
                                 breakdown.swapped = now();
                                 done = shows();
                             }
                         }),
    };
    timer.start();
    act();
    breakdown.acted = now();
    while (!done && timer.elapsed() < 200000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    const double ms = now();
    for (const auto& connection : connections) {
        QObject::disconnect(connection);
    }
    lastBreakdown = breakdown;
    return done ? ms : -1;
}

void print(const char* what, double ms) {
    static const bool detailed = qEnvironmentVariableIsSet("PLOTWRIGHT_FRAME_BREAKDOWN");
    if (detailed) {
        const Breakdown& b = lastBreakdown;
        std::printf("%s %.2f act %.2f polish %.2f sync %.2f render %.2f swap %.2f\n", what, ms,
                    b.acted, b.syncStart - b.acted, b.renderStart - b.syncStart,
                    b.renderEnd - b.renderStart, b.swapped - b.renderEnd);
    } else {
        std::printf("%s %.2f\n", what, ms);
    }
    std::fflush(stdout);
}

QQuickItem* loadedPage(QQuickItem* home, const QString& name) {
    QQuickItem* loader = findItem(home, name);
    return loader != nullptr ? loader->property("item").value<QQuickItem*>() : nullptr;
}

int destination(QQuickItem* home, const QString& title) {
    const QVariantList sections = home->property("sections").toList();
    for (int i = 0; i < sections.size(); ++i) {
        if (sections[i].toMap().value("title").toString() == title) {
            return i;
        }
    }
    return static_cast<int>(sections.size());  // Settings
}

QQuickItem* openHistory(QQuickWindow& window, QQuickItem* home, const char* label) {
    QQuickItem* screen = nullptr;
    const double ms = timeFrame(
        window, [&] { QMetaObject::invokeMethod(home, "openHistory"); },
        [&] {
            screen = findItem(window.contentItem(), QStringLiteral("historyScreen"));
            return screen != nullptr && screen->isVisible();
        });
    if (label != nullptr) {
        print(label, ms);
    }
    settle(800);  // the page's transition
    return screen;
}

int run(const char* programDir, const std::string& interaction, int rounds) {
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    QQmlEngine engine;
    QQuickWindow* window = plotwright::host::createRootWindow(
        engine, QDir(QString::fromLocal8Bit(programDir)).filePath("data/qml"));
    if (window == nullptr) {
        return 1;
    }
    plotwright::host::showAfterFirstFrame(*window);
    QQuickItem* home = nullptr;
    QElapsedTimer waited;
    waited.start();
    // Started as the program starts: nothing visited but the first page, the document loaded.
    while (waited.elapsed() < 60000) {
        settle(50);
        home = window->findChild<QQuickItem*>(QStringLiteral("home"));
        QObject* local = window->property("local").value<QObject*>();
        if (home != nullptr && local != nullptr && local->property("ready").toBool()) {
            break;
        }
    }
    if (home == nullptr) {
        std::fprintf(stderr, "no home\n");
        return 1;
    }
    settle(1500);  // whatever the program builds in idle time after its first frame

    if (interaction == "settings" || interaction == "keypad" || interaction == "database") {
        const int index =
            destination(home, interaction == "keypad" ? QStringLiteral("Basic Calculator")
                                                      : QStringLiteral("Settings"));
        const QString name = interaction == "keypad" ? QStringLiteral("page-Basic Calculator")
                                                     : QStringLiteral("page-Settings");
        const double ms = timeFrame(
            *window, [&] { home->setProperty("selectedIndex", index); },
            [&] {
                QQuickItem* page = loadedPage(home, name);
                return page != nullptr && page->isVisible();
            });
        if (interaction != "database") {
            print(interaction.c_str(), ms);
        } else {
            settle(300);
            QQuickItem* section =
                findItem(loadedPage(home, name), QStringLiteral("materialSettings"));
            if (section == nullptr) {
                std::fprintf(stderr, "no material database\n");
                return 1;
            }
            print("database", timeFrame(
                                  *window, [&] { section->setProperty("expanded", true); },
                                  [] { return true; }));
        }
    } else if (interaction == "history") {
        openHistory(*window, home, "history");
    } else if (interaction == "search" || interaction == "card") {
        QQuickItem* screen = openHistory(*window, home, nullptr);
        QQuickItem* search = findItem(screen, QStringLiteral("historySearch"));
        QObject* model =
            screen != nullptr ? screen->property("viewModel").value<QObject*>() : nullptr;
        if (search == nullptr || model == nullptr) {
            std::fprintf(stderr, "no saved calculations search\n");
            return 1;
        }
        if (interaction == "search") {
            QMetaObject::invokeMethod(screen, "focusSearch");
            settle(200);
            // Typed and taken back again: "length: 2", then Backspace to empty, and so on.
            const QString typed = QStringLiteral("length: 2");
            int at = 0;
            for (int round = 0; round < rounds; ++round) {
                const int cycle = round % (2 * typed.size());
                const bool typing = cycle < typed.size();
                const QString before = model->property("query").toString();
                print("search", timeFrame(
                                    *window,
                                    [&] {
                                        if (typing) {
                                            QTest::keyClick(window, typed.at(at).toLatin1());
                                            ++at;
                                        } else {
                                            QTest::keyClick(window, Qt::Key_Backspace);
                                            --at;
                                        }
                                    },
                                    [&] { return model->property("query").toString() != before; }));
                settle(40);
            }
        } else {
            for (int round = 0; round < rounds; ++round) {
                print(
                    "card",
                    timeFrame(
                        *window, [&] { QMetaObject::invokeMethod(model, "toggle", Q_ARG(int, 0)); },
                        [] { return true; }));
                settle(40);
            }
        }
    } else if (interaction == "materials") {
        home->setProperty("selectedIndex", destination(home, QStringLiteral("Landscape Design")));
        settle(300);
        QQuickItem* landscape = loadedPage(home, QStringLiteral("page-Landscape Design"));
        QObject* workbench =
            landscape != nullptr ? landscape->property("viewModel").value<QObject*>() : nullptr;
        if (workbench == nullptr) {
            std::fprintf(stderr, "no Landscape workbench\n");
            return 1;
        }
        const QStringList titles = workbench->property("visibleTitles").toStringList();
        QMetaObject::invokeMethod(
            workbench, "choosePickerEntry",
            Q_ARG(int, static_cast<int>(titles.indexOf("Material quantity, weight & cost"))));
        settle(500);
        QQuickItem* dropDown = findItem(landscape, QStringLiteral("materialDropDown"));
        QObject* popup =
            dropDown != nullptr ? dropDown->property("popup").value<QObject*>() : nullptr;
        if (popup == nullptr) {
            std::fprintf(stderr, "no material drop-down\n");
            return 1;
        }
        for (int round = 0; round < rounds; ++round) {
            print("materials", timeFrame(
                                   *window, [&] { QMetaObject::invokeMethod(popup, "open"); },
                                   [&] { return popup->property("visible").toBool(); }));
            QMetaObject::invokeMethod(popup, "close");
            settle(300);
        }
    } else {
        std::fprintf(stderr, "unknown interaction %s\n", interaction.c_str());
        return 64;
    }
    settle(100);
    std::printf("peak-kb %ld\nrss-kb %ld\n", statusKb("VmHWM:"), statusKb("VmRSS:"));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5 && argc != 6) {
        std::fprintf(stderr,
                     "usage: plotwright-interaction-frames <program dir> <presets> <entries> "
                     "<settings|keypad|history|search|card|materials|database> [rounds]\n");
        return 64;
    }
    // As the program starts: its heap, and its renderer chosen before any window exists.
    plotwright::host::useLargeHeapPages();
    std::vector<std::string> arguments;
    if (const QByteArray renderer = qgetenv("PLOTWRIGHT_RENDERER"); !renderer.isEmpty()) {
        arguments.push_back("--renderer=" + renderer.toStdString());
    }
    const auto sceneGraph =
        plotwright::host::chooseSceneGraph(arguments, qgetenv("QT_QUICK_BACKEND").toStdString());
    if (!sceneGraph) {
        std::fprintf(stderr, "%s\n", plotwright::host::rendererUsage);
        return 64;
    }
    plotwright::host::applySceneGraph(*sceneGraph);
    plotwright::host::drawFramesWhenIdle();
    QGuiApplication application(argc, argv);
    if (!writeDocument(std::atoi(argv[2]), std::atoi(argv[3]))) {
        return 1;
    }
    return run(argv[1], argv[4], argc == 6 ? std::max(1, std::atoi(argv[5])) : 20);
}
