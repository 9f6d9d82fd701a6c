#include "host/single_instance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>
#include <QWindow>
#include <algorithm>
#include <cstring>
#include <utility>
#include <system_error>

#include "platform/platform.h"
#include "storage/app_paths.h"
#include "storage/file_system.h"

namespace plotwright::host {

namespace {

// Opens every request, so a stray connection is not taken for a start.
constexpr quint32 requestTag = 0x506c7477;  // "Pltw"
// Arguments come from one command line (at most 32767 UTF-16 units on Windows).
constexpr qint64 maxRequestBytes = 1 << 20;
constexpr char answerByte = 'k';

// The holder listens right after taking the lock, so a holder without a socket for this long is
// not a program of this computer that is starting.
constexpr int serverWaitMs = 3000;
// A holder that took the connection but is still building its window answers once its event
// loop runs; one that stays silent for this long hangs.
constexpr int answerWaitMs = 20000;

QString qtPath(const std::filesystem::path& path) {
    return QString::fromStdU16String(path.u16string());
}

}  // namespace

namespace {

// The lock of a data folder, which it makes first: the lock lives there, so the folder is made
// now rather than at the first save.
std::unique_ptr<QLockFile> folderLock(const std::filesystem::path& folder) {
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    auto lock = std::make_unique<QLockFile>(qtPath(folder / lockFileName));
    // Held for the whole run: only a holder that is gone makes it stale, never its age.
    lock->setStaleLockTime(0);
    return lock;
}

}  // namespace

FirstLockTry::FirstLockTry(const char* programPath, std::function<void()> afterTry) {
#ifdef Q_OS_WIN
    Q_UNUSED(programPath)
    Q_UNUSED(afterTry)
#else
    if (programPath == nullptr || QCoreApplication::instance() != nullptr) {
        return;
    }
    const char* name = std::strrchr(programPath, '/');
    QCoreApplication::setApplicationName(QString::fromLocal8Bit(name != nullptr ? name + 1
                                                                                : programPath));
    // Qt takes the first thread that makes a Qt object for the program's main thread, and the
    // try makes one (the file of a stale lock). Claimed here first: otherwise the application
    // would live on a thread that is gone, and its end would free that thread's data again.
    QThread::currentThread();
    thread_ = std::thread([this, afterTry = std::move(afterTry)] {
        Outcome outcome;
        try {
            outcome.folder = storage::appDataFolder();
        } catch (const storage::FileError&) {
            outcome_ = std::move(outcome);
            return;
        }
        outcome.lock = folderLock(outcome.folder);
        outcome.taken = outcome.lock->tryLock(0);
        outcome_ = std::move(outcome);
        if (afterTry) {
            afterTry();
        }
    });
#endif
}

FirstLockTry::~FirstLockTry() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

std::optional<FirstLockTry::Outcome> FirstLockTry::take() {
    if (thread_.joinable()) {
        thread_.join();
    }
    return std::exchange(outcome_, std::nullopt);
}

SingleInstance::SingleInstance(const std::filesystem::path& dataFolder,
                               const QStringList& arguments, QObject* parent,
                               std::optional<FirstLockTry::Outcome> firstTry)
    : QObject(parent), folder_(dataFolder) {
    if (folder_.empty()) {
        return;
    }
    serverName_ = serverName(folder_);
    const bool tried = firstTry && firstTry->lock && firstTry->folder == folder_;
    lock_ = tried ? std::move(firstTry->lock) : folderLock(folder_);

    QElapsedTimer waited;
    waited.start();
    for (bool first = true;; first = false) {
        if ((first && tried) ? firstTry->taken : lock_->tryLock(0)) {
            role_ = Role::primary;
            listen();
            return;
        }
        if (lock_->error() != QLockFile::LockFailedError) {
            // No rights to the folder, or no folder: nothing can be saved there either, and the
            // storage status says why.
            lock_.reset();
            role_ = Role::unguarded;
            return;
        }
        qint64 pid = 0;
        QString hostName;
        QString appName;
        if (lock_->getLockInfo(&pid, &hostName, &appName)) {
            platform::allowForegroundFor(pid);
        }
        const Handover handover = handOver(arguments, answerWaitMs);
        if (handover == Handover::answered) {
            role_ = Role::handedOver;
            return;
        }
        if (handover == Handover::noAnswer || waited.elapsed() > serverWaitMs) {
            break;
        }
        QThread::msleep(50);  // the holder may be between taking the lock and listening
    }

    role_ = Role::readOnly;
    qint64 pid = 0;
    QString hostName;
    QString appName;
    const QString holder =
        lock_->getLockInfo(&pid, &hostName, &appName)
            ? QStringLiteral("another Plotwright (process %1 on %2)")
                  .arg(pid)
                  .arg(hostName.isEmpty() ? QStringLiteral("this computer") : hostName)
            : QStringLiteral("another program");
    readOnlyReason_ = holder + QStringLiteral(
                                   " holds this data folder and does not answer, so "
                                   "nothing is saved. If it is not running any more, "
                                   "delete %1 in the data folder and start Plotwright "
                                   "again.")
                                   .arg(QString::fromLatin1(lockFileName));
    lock_.reset();
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::serverName(const std::filesystem::path& dataFolder) {
    const QString folder = QDir::cleanPath(QFileInfo(qtPath(dataFolder)).absoluteFilePath());
    const QByteArray digest =
        QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    const QString name = QStringLiteral("plotwright-") + QString::fromLatin1(digest);
#ifndef Q_OS_WIN
    // The user's own runtime folder where there is one; Qt's temporary folder otherwise.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir()) {
        return runtime + QLatin1Char('/') + name;
    }
#endif
    return name;
}

void SingleInstance::listen() {
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // Only the lock's holder listens, so a socket still there was left by one that died.
    QLocalServer::removeServer(serverName_);
    if (!server_->listen(serverName_)) {
        qWarning("plotwright: later starts cannot reach this window: %s",
                 qPrintable(server_->errorString()));
        server_.reset();
        return;
    }
    connect(server_.get(), &QLocalServer::newConnection, this, &SingleInstance::answer);
}

void SingleInstance::answer() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto read = [this, socket] {
            QDataStream in(socket);
            in.setVersion(QDataStream::Qt_6_4);
            in.startTransaction();
            quint32 tag = 0;
            QStringList arguments;
            in >> tag >> arguments;
            if (!in.commitTransaction()) {
                if (socket->bytesAvailable() > maxRequestBytes) {
                    socket->abort();
                }
                return;
            }
            if (tag != requestTag) {
                socket->abort();
                return;
            }
            emit activationRequested(arguments);
            socket->write(&answerByte, 1);
            socket->disconnectFromServer();
        };
        connect(socket, &QLocalSocket::readyRead, this, read);
        if (socket->bytesAvailable() > 0) {
            read();
        }
    }
}

SingleInstance::Handover SingleInstance::handOver(const QStringList& arguments,
                                                  int answerTimeoutMs) const {
    QLocalSocket socket;
    socket.connectToServer(serverName_);
    if (!socket.waitForConnected(250)) {
        return Handover::noServer;
    }
    QByteArray request;
    QDataStream out(&request, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << requestTag << arguments;
    socket.write(request);
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < answerTimeoutMs) {
        if (socket.bytesAvailable() > 0) {
            char answer = 0;
            return socket.getChar(&answer) && answer == answerByte ? Handover::answered
                                                                   : Handover::noAnswer;
        }
        if (socket.state() != QLocalSocket::ConnectedState) {
            return Handover::noServer;  // closed without an answer: the holder is ending
        }
        socket.waitForReadyRead(static_cast<int>(
            std::max<qint64>(1, std::min<qint64>(200, answerTimeoutMs - waited.elapsed()))));
    }
    return Handover::noAnswer;
}

std::unique_ptr<SingleInstance> guardDataFolder(const QStringList& arguments,
                                                FirstLockTry* firstTry) {
    auto outcome = firstTry != nullptr ? firstTry->take() : std::nullopt;
    std::filesystem::path folder;
    if (outcome) {
        folder = outcome->folder;
    } else {
        try {
            folder = storage::appDataFolder();
        } catch (const storage::FileError&) {
            // No folder to keep data in: the storage status says so, and nothing can be saved.
        }
    }
    auto instance = std::make_unique<SingleInstance>(folder, arguments, nullptr, std::move(outcome));
    if (instance->role() == SingleInstance::Role::readOnly) {
        QCoreApplication::instance()->setProperty(readOnlyReasonProperty,
                                                  instance->readOnlyReason());
    }
    return instance;
}

void raiseWindow(QWindow& window) {
    // A window not shown yet is shown, in front, once its first frame is drawn.
    if (!window.isVisible()) {
        return;
    }
    window.setWindowStates(window.windowStates() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.requestActivate();
}

}  // namespace plotwright::host
