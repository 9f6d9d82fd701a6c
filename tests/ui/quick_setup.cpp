// Qt Quick Test entry: the module from the build's qml folder, the Material style, and a
// throw-away data folder per test that the QML tests can reset or damage through `testData`.
#include <QDir>
#include <QFile>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QTemporaryDir>
#include <QtQuickTest>
#include <memory>

class TestData : public QObject {
    Q_OBJECT

public:
    // A new, empty application-support folder for the next controller.
    Q_INVOKABLE void freshFolder() {
        folder_ = std::make_unique<QTemporaryDir>();
        qputenv("XDG_DATA_HOME", folder_->path().toLocal8Bit());
    }

    // A main document file that cannot be read, and no backup.
    Q_INVOKABLE void damageMainFile() {
        const QString dataFolder = folder_->filePath("plotwright/plotwright");
        QDir().mkpath(dataFolder);
        QFile file(dataFolder + "/state_v1.json");
        if (file.open(QIODevice::WriteOnly)) {
            file.write("{ \"history\": [");
        }
    }

    // A main document as a previous run would have left it: the defaults, with these decimals.
    Q_INVOKABLE void storeDecimals(int decimals) {
        const QString dataFolder = folder_->filePath("plotwright/plotwright");
        QDir().mkpath(dataFolder);
        QFile file(dataFolder + "/state_v1.json");
        if (file.open(QIODevice::WriteOnly)) {
            file.write(QStringLiteral("{\"version\":1,\"decimals\":%1,\"themeName\":\"Green\","
                                      "\"hiddenCalculators\":[],\"irrigationPresets\":{},"
                                      "\"history\":[],\"materialPresets\":{}}")
                           .arg(decimals)
                           .toUtf8());
        }
    }

private:
    std::unique_ptr<QTemporaryDir> folder_;
};

class Setup : public QObject {
    Q_OBJECT

public slots:
    void applicationAvailable() {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        data_.freshFolder();
    }
    void qmlEngineAvailable(QQmlEngine* engine) {
        engine->addImportPath(QStringLiteral(PLOTWRIGHT_QML_IMPORT_DIR));
        engine->rootContext()->setContextProperty(QStringLiteral("testData"), &data_);
    }

private:
    TestData data_;
};

QUICK_TEST_MAIN_WITH_SETUP(plotwright_quick, Setup)
#include "quick_setup.moc"
