#include <QCoreApplication>
#include <QLockFile>
#include <QtGlobal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <latch>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/single_instance.h"

namespace plotwright::host {
namespace {

std::vector<std::string> warnings;

void keepWarning(QtMsgType, const QMessageLogContext&, const QString& message) {
    warnings.push_back(message.toStdString());
}

// The lock is tried before the application exists, on a thread of its own. A lock left by a
// program that is gone makes that thread open the lock file (a Qt object); the application made
// afterwards must still be on the program's main thread.
TEST(FirstLockTry, TheApplicationStaysOnTheMainThread) {
    const auto home = std::filesystem::temp_directory_path() /
                      ("first_lock_try_" + std::to_string(QCoreApplication::applicationPid()));
    const auto folder = home / "plotwright" / "plotwright";
    std::filesystem::create_directories(folder);
    // pid 2^22 + 1 is above Linux's largest: no process holds this lock.
    std::ofstream(folder / lockFileName) << "4194305\nplotwright\n\n";
    ASSERT_EQ(setenv("XDG_DATA_HOME", home.c_str(), 1), 0);

    // The try's thread is held alive, as it may be in the program, while the application is
    // made.
    std::latch tried(1);
    std::latch made(1);
    FirstLockTry firstTry("/usr/bin/plotwright", [&] {
        tried.count_down();
        made.wait();
    });
    tried.wait();

    qInstallMessageHandler(keepWarning);
    int argc = 1;
    char name[] = "plotwright";
    char* argv[] = {name, nullptr};
    std::optional<FirstLockTry::Outcome> outcome;
    {
        QCoreApplication application(argc, argv);
        made.count_down();
        outcome = firstTry.take();
        for (const auto& warning : warnings) {
            EXPECT_EQ(warning.find("main() thread"), std::string::npos) << warning;
        }
        EXPECT_EQ(QCoreApplication::applicationName(), QString("plotwright"));
    }
    qInstallMessageHandler(nullptr);
    ASSERT_TRUE(outcome.has_value());
    EXPECT_TRUE(outcome->taken) << "the stale lock is taken over";
    outcome->lock.reset();
    std::filesystem::remove_all(home);
}

}  // namespace
}  // namespace plotwright::host
