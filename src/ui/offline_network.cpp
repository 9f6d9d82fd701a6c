#include "ui/offline_network.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlEngine>
#include <QQmlNetworkAccessManagerFactory>
#include <memory>

namespace plotwright::ui {
namespace {

// A reply that has failed before anything was sent.
class RefusedReply final : public QNetworkReply {
public:
    RefusedReply(QNetworkAccessManager::Operation operation, const QNetworkRequest& request,
                 QObject* parent)
        : QNetworkReply(parent) {
        setRequest(request);
        setUrl(request.url());
        setOperation(operation);
        setError(ContentAccessDenied,
                 QStringLiteral("Plotwright works offline and opens no network address."));
        open(QIODevice::ReadOnly);
        // Callers connect to the signals after the reply is returned.
        QMetaObject::invokeMethod(
            this,
            [this] {
                setFinished(true);
                emit errorOccurred(error());
                emit finished();
            },
            Qt::QueuedConnection);
    }

    void abort() override {}

protected:
    qint64 readData(char*, qint64) override { return -1; }
};

class OfflineAccessManager final : public QNetworkAccessManager {
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request,
                                 QIODevice*) override {
        // Owned by this manager, as every reply is.
        return std::make_unique<RefusedReply>(operation, request, this).release();
    }
};

class OfflineFactory final : public QQmlNetworkAccessManagerFactory {
public:
    QNetworkAccessManager* create(QObject* parent) override {
        // The engine's parent object owns it.
        return std::make_unique<OfflineAccessManager>(parent).release();
    }
};

}  // namespace

void keepOffline(QQmlEngine& engine) {
    // Stateless and shared by every engine of the process; the engine does not own it.
    static OfflineFactory factory;
    engine.setNetworkAccessManagerFactory(&factory);
}

}  // namespace plotwright::ui
