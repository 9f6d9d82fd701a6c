// "Follow system" in the running application: a fake desktop portal on this test's private
// session bus (the test runs under dbus-run-session) answers the colour-scheme question and then
// changes its answer while the application runs; the window's colours follow it.
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "ui/theme/scheme.h"
#include "ui/theme/theme_seeds.h"

namespace theme = plotwright::ui::theme;

namespace {

QColor surfaceOf(bool dark) {
    const theme::Argb seed = theme::seedForTheme("Blue");
    return QColor::fromRgba(dark ? theme::tonalSpotDarkScheme(seed).surface
                                 : theme::tonalSpotScheme(seed).surface);
}

}  // namespace

class FollowSystemTest : public QObject {
    Q_OBJECT

private:
    // The application on a fresh data folder whose document holds this colour scheme choice.
    QQuickWindow* startApp(const QByteArray& colorScheme) {
        dataHome_ = std::make_unique<QTemporaryDir>();
        qputenv("XDG_DATA_HOME", dataHome_->path().toLocal8Bit());
        QDir().mkpath(dataHome_->path() + "/plotwright/plotwright");
        QFile document(dataHome_->path() + "/plotwright/plotwright/state_v1.json");
        if (!document.open(QIODevice::WriteOnly)) {
            return nullptr;
        }
        document.write(R"({"version":1,"decimals":3,"themeName":"Blue","colorScheme":")" +
                       colorScheme + R"(","history":[],"materialPresets":{}})");
        document.close();
        engine_ = std::make_unique<QQmlEngine>();
        engine_->addImportPath(QStringLiteral(PLOTWRIGHT_QML_IMPORT_DIR));
        QQmlComponent component(engine_.get());
        component.setData("import Plotwright\nPlotwrightApp {}\n", QUrl());
        auto* window = qobject_cast<QQuickWindow*>(component.create());
        if (window == nullptr) {
            qWarning() << component.errors();
            return nullptr;
        }
        window->show();
        return window;
    }

    // The fake portal, started with this answer and ready on the bus.
    bool startPortal(int answer) {
        portal_ = std::make_unique<QProcess>();
        portal_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        portal_->start(QStringLiteral(PLOTWRIGHT_FAKE_PORTAL), {QString::number(answer)});
        return portal_->waitForReadyRead(10000) && portal_->readLine().trimmed() == "ready";
    }

    bool tellPortal(int answer) {
        portal_->write(QByteArray::number(answer) + "\n");
        return portal_->waitForReadyRead(10000) &&
               portal_->readLine().trimmed() == "changed " + QByteArray::number(answer);
    }

    void stopPortal() {
        if (portal_) {
            portal_->closeWriteChannel();
            QVERIFY(portal_->waitForFinished(10000));
            portal_.reset();
        }
    }

private slots:
    void initTestCase() {
        QVERIFY2(!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"),
                 "run under dbus-run-session");
    }

    void cleanup() {
        window_.reset();
        engine_.reset();
        stopPortal();
    }

    void followsTheDesktopWhileRunning() {
        QVERIFY(startPortal(1));
        window_.reset(startApp("system"));
        QVERIFY(window_);
        QTRY_COMPARE_WITH_TIMEOUT(window_->color(), surfaceOf(true), 10000);
        QVERIFY(tellPortal(2));  // prefers light
        QTRY_COMPARE_WITH_TIMEOUT(window_->color(), surfaceOf(false), 10000);
        QVERIFY(tellPortal(1));
        QTRY_COMPARE_WITH_TIMEOUT(window_->color(), surfaceOf(true), 10000);
        QVERIFY(tellPortal(0));  // no preference
        QTRY_COMPARE_WITH_TIMEOUT(window_->color(), surfaceOf(false), 10000);
        // The stored choice itself never changes with the desktop.
        QCOMPARE(window_->property("local").value<QObject*>()->property("colorScheme").toString(),
                 QString("system"));
    }

    // A fixed choice ignores the desktop.
    void lightStaysLightOnADarkDesktop() {
        QVERIFY(startPortal(1));
        window_.reset(startApp("light"));
        QVERIFY(window_);
        QTRY_VERIFY(window_->property("local").value<QObject*>()->property("ready").toBool());
        QVERIFY(tellPortal(1));
        QTest::qWait(200);
        QCOMPARE(window_->color(), surfaceOf(false));
    }

    // No portal on the bus: the question fails and the application stays light.
    void noPortalMeansLight() {
        window_.reset(startApp("system"));
        QVERIFY(window_);
        QTRY_VERIFY(window_->property("local").value<QObject*>()->property("ready").toBool());
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        QTest::qWait(300);
        QCOMPARE(window_->color(), surfaceOf(false));
    }

private:
    std::unique_ptr<QTemporaryDir> dataHome_;
    std::unique_ptr<QQmlEngine> engine_;
    std::unique_ptr<QQuickWindow> window_;
    std::unique_ptr<QProcess> portal_;
};

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    FollowSystemTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "follow_system_test.moc"
