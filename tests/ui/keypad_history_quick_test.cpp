// Qt Quick Tests of the keypad page and the saved calculations page: the real QML module, driven
// with the keyboard and the mouse, offscreen. The controller keeps its document in a throw-away
// data folder for the whole run.
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QTemporaryDir>
#include <QtQuickTest>
#include <memory>

class KeypadHistorySetup : public QObject {
    Q_OBJECT

public slots:
    void applicationAvailable() {
        dataHome_ = std::make_unique<QTemporaryDir>();
        qputenv("XDG_DATA_HOME", dataHome_->path().toLocal8Bit());
        QQuickStyle::setStyle(QStringLiteral("Material"));
    }

    void qmlEngineAvailable(QQmlEngine* engine) {
        engine->addImportPath(QStringLiteral(PLOTWRIGHT_QML_IMPORT_DIR));
    }

private:
    std::unique_ptr<QTemporaryDir> dataHome_;
};

QUICK_TEST_MAIN_WITH_SETUP(keypad_history, KeypadHistorySetup)

#include "keypad_history_quick_test.moc"
