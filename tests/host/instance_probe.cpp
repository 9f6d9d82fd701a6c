// A stand-in for a user of the program, for the two-window test: started like `plotwright` (the
// same data folder guard), it records keypad calculations once its storage is ready, records as
// many again each time a later start hands over to it (the user going on in the raised window),
// and closes its window after the given number of handovers. A start that hands over prints
// "handed-over" and exits 0, as the program does.
//
//   instance_probe <program dir> <entries per round> <handovers to wait for>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "host/screenshot_support.h"
#include "host/single_instance.h"

namespace {

using namespace plotwright::screenshots;

bool waitFor(const std::function<bool()>& condition, int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: instance_probe <program dir> <entries> <handovers>\n");
        return 64;
    }
    QGuiApplication application(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    const int entries = std::atoi(argv[2]);
    const int handovers = std::atoi(argv[3]);
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    const auto instance = plotwright::host::guardDataFolder(arguments);
    if (instance->role() == plotwright::host::SingleInstance::Role::handedOver) {
        std::printf("handed-over\n");
        return 0;
    }
    if (instance->role() == plotwright::host::SingleInstance::Role::readOnly) {
        std::printf("read-only: %s\n", qPrintable(instance->readOnlyReason()));
        return 3;
    }
    if (instance->role() != plotwright::host::SingleInstance::Role::primary) {
        std::fprintf(stderr, "no lock could be taken\n");
        return 4;
    }
    // Handovers may come while the window is still being built.
    int received = 0;
    QObject::connect(instance.get(), &plotwright::host::SingleInstance::activationRequested,
                     &application, [&received] { ++received; });

    int exitCode = 0;
    {
        QQmlEngine engine;
        const StartedHome started = startHome(engine, argv[1]);
        if (started.home == nullptr) {
            return 1;
        }
        auto* local = started.home->property("local").value<QObject*>();
        auto* keypad = findItem(started.window->contentItem(), QStringLiteral("basicKeypad"));
        auto* keypadModel = keypad ? keypad->property("viewModel").value<QObject*>() : nullptr;
        if (local == nullptr || keypadModel == nullptr ||
            !waitFor([local] { return local->property("ready").toBool(); }, 30000)) {
            std::fprintf(stderr, "no keypad or storage not ready\n");
            return 1;
        }
        started.home->setProperty("selectedIndex", 3);
        int recorded = 0;
        const auto recordRound = [&] {
            for (int i = 0; i < entries; ++i, ++recorded) {
                pressKeys(keypadModel,
                          {QStringLiteral("AC"), QString::number(recorded), QStringLiteral("+"),
                           QStringLiteral("1"), QStringLiteral("=")});
            }
            std::printf("recorded %d\n", recorded);
            std::fflush(stdout);
        };
        recordRound();
        int handled = 0;
        const auto handle = [&] {
            while (handled < received && handled < handovers) {
                ++handled;
                recordRound();
            }
            if (handled == handovers) {
                started.window->close();
            }
        };
        QObject::connect(instance.get(), &plotwright::host::SingleInstance::activationRequested,
                         started.window, handle, Qt::QueuedConnection);
        QTimer::singleShot(0, started.window, handle);
        QTimer::singleShot(120000, &application, [&] {
            std::fprintf(stderr, "waited too long for %d handovers\n", handovers);
            exitCode = 2;
            QCoreApplication::quit();
        });
        application.exec();
        // The engine goes with its window, and the application's controller with it, which lets
        // every save already asked for reach the disk.
    }
    return exitCode;
}
