#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

class QLocalServer;
class QLockFile;
class QWindow;

namespace plotwright::host {

// The lock file in the data folder that the running program holds.
inline constexpr const char* lockFileName = "plotwright.lock";

// The application property through which the program tells the application library that the
// data folder is read-only and why (the library's LocalDataModel reads it under this name).
inline constexpr const char* readOnlyReasonProperty = "plotwrightReadOnlyReason";

// One program per data folder, so two windows never overwrite each other's saves. The program
// holds a lock file in the data folder for its run (the system releases it if the program dies)
// and listens on a local socket named after the folder, open to the same user only. A second
// start hands its arguments to that socket; the running program raises its window and answers,
// and the second one exits. When the lock is held but nobody answers (a program on another
// machine sharing a network folder, a lock left behind there), the program runs read-only.
// The first try at the data folder's lock, made on a thread of its own while the application
// starts: taking the lock writes the lock file through to the disk, a wait of up to tens of
// milliseconds that the application's own start then covers. Made before the Qt application
// exists, so the application name Qt writes into the lock (and later starts compare with the
// holder's process name) is set first, as Qt sets it from argv[0]. Joined when taken or
// destroyed.
class FirstLockTry {
public:
    struct Outcome {
        std::filesystem::path folder;  // empty when there is no data folder
        std::unique_ptr<QLockFile> lock;
        bool taken = false;
    };

    // `afterTry` runs on the try's thread once the try is made (tests hold the thread there).
    explicit FirstLockTry(const char* programPath, std::function<void()> afterTry = {});
    ~FirstLockTry();
    FirstLockTry(const FirstLockTry&) = delete;
    FirstLockTry& operator=(const FirstLockTry&) = delete;

    // Waits for the try; none when no try was made (on Windows, where Qt names the program
    // otherwise, the guard tries itself).
    std::optional<Outcome> take();

private:
    std::thread thread_;
    std::optional<Outcome> outcome_;
};

class SingleInstance : public QObject {
    Q_OBJECT

public:
    enum class Role {
        primary,     // holds the lock and listens for later starts
        handedOver,  // the running program took the arguments: exit
        readOnly,    // the lock is held by a program that does not answer
        unguarded,   // the folder cannot take a lock (no folder, no rights): storage says why
    };

    // Needs a Qt application object. Waits at most a few seconds for a program that holds the
    // lock to appear on its socket, and longer for one that is connected but busy starting.
    // `firstTry` is FirstLockTry's outcome for this folder, which stands for the first tryLock.
    SingleInstance(const std::filesystem::path& dataFolder, const QStringList& arguments,
                   QObject* parent = nullptr,
                   std::optional<FirstLockTry::Outcome> firstTry = std::nullopt);
    ~SingleInstance() override;

    Role role() const { return role_; }
    // Why the folder is read-only, as a sentence for the storage status; empty unless readOnly.
    const QString& readOnlyReason() const { return readOnlyReason_; }
    // The local socket's name for a data folder: the same for every start of the same user on
    // the same folder.
    static QString serverName(const std::filesystem::path& dataFolder);

signals:
    // A later start handed over its arguments (the application ignores them).
    void activationRequested(const QStringList& arguments);

private:
    void listen();
    void answer();
    // Hands the arguments to the program holding the lock. True once it answered.
    enum class Handover { answered, noServer, noAnswer };
    Handover handOver(const QStringList& arguments, int answerTimeoutMs) const;

    std::filesystem::path folder_;
    QString serverName_;
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<QLocalServer> server_;
    Role role_ = Role::unguarded;
    QString readOnlyReason_;
};

// The program's guard for its own data folder: primary, read-only (the reason set as the
// application property readOnlyReasonProperty) or handed over. Unguarded when the folder
// cannot be found.
std::unique_ptr<SingleInstance> guardDataFolder(const QStringList& arguments,
                                                FirstLockTry* firstTry = nullptr);

// Brings the window to the front: out of the minimised state, shown, raised and activated.
void raiseWindow(QWindow& window);

}  // namespace plotwright::host
