// Qt Quick Test entry: the module from the build's qml folder, the Material style, and a
// throw-away data folder per test that the QML tests can reset or damage through `testData`.
#include <QDir>
#include <QFile>
#include <QProcess>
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

    // A damaged main file beside a readable backup: the next load recovers from the backup.
    Q_INVOKABLE void damageMainFileWithBackup() {
        storeDecimals(4);
        QDir folder(dataFolder());
        folder.remove("state_v1.backup.json");
        folder.rename("state_v1.json", "state_v1.backup.json");
        damageMainFile();
    }

    // Saves fail while a folder sits at the temporary file's name (a save may not remove it,
    // whatever the user's rights, so this works as root too).
    Q_INVOKABLE void blockSaves() { QDir().mkpath(dataFolder() + "/state_v1.tmp/held"); }
    Q_INVOKABLE void unblockSaves() { QDir(dataFolder() + "/state_v1.tmp").removeRecursively(); }

    Q_INVOKABLE bool mainFileExists() const {
        return QFile::exists(dataFolder() + "/state_v1.json");
    }

    // The saved document exactly as it is on disk; empty when there is none.
    Q_INVOKABLE QString mainFileText() const {
        QFile file(dataFolder() + "/state_v1.json");
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // A main document holding `count` history entries, newest first, spread over the four
    // sections in turn: entry i is "Calc {i % 7}" of section i % 4 with the result "R{i}", the
    // input "Length: {i} ft" and the formula "f{i}".
    Q_INVOKABLE void storeHistory(int count) {
        static const char* const sections[] = {"Irrigation", "Landscape Design",
                                               "Fertilizer & Nutrients", "Basic Calculator"};
        QStringList entries;
        for (int i = 0; i < count; ++i) {
            entries.append(
                QStringLiteral("{\"id\":\"%1_0\",\"when\":\"2025-03-07T14:%2:00.000000Z\","
                               "\"section\":\"%3\",\"calculator\":\"Calc %4\","
                               "\"inputs\":[\"Length: %5 ft\"],\"result\":\"R%5\","
                               "\"formula\":\"f%5\",\"steps\":[\"s%5\"]}")
                    .arg(1741356309000000LL - i)
                    .arg(59 - i % 60, 2, 10, QLatin1Char('0'))
                    .arg(QString::fromUtf8(sections[i % 4]))
                    .arg(i % 7)
                    .arg(i));
        }
        QDir().mkpath(dataFolder());
        QFile file(dataFolder() + "/state_v1.json");
        if (file.open(QIODevice::WriteOnly)) {
            file.write(QStringLiteral("{\"version\":1,\"decimals\":3,\"themeName\":\"Green\","
                                      "\"hiddenCalculators\":[],\"irrigationPresets\":{},"
                                      "\"history\":[%1],\"materialPresets\":{}}")
                           .arg(entries.join(QLatin1Char(',')))
                           .toUtf8());
        }
    }

    // A main document holding `count` custom materials "Material {i}", each with a price.
    Q_INVOKABLE void storeMaterials(int count) {
        QStringList presets;
        for (int i = 0; i < count; ++i) {
            presets.append(QStringLiteral("\"custom:Material %1\":{\"pricePerCubicYard\":%1.0,"
                                          "\"poundsPerCubicYard\":null,\"packageWeight\":null,"
                                          "\"packageVolume\":null,\"packageCoverage\":null,"
                                          "\"packagePrice\":null}")
                               .arg(i));
        }
        QDir().mkpath(dataFolder());
        QFile file(dataFolder() + "/state_v1.json");
        if (file.open(QIODevice::WriteOnly)) {
            file.write(QStringLiteral("{\"version\":1,\"decimals\":3,\"themeName\":\"Green\","
                                      "\"hiddenCalculators\":[],\"irrigationPresets\":{},"
                                      "\"history\":[],\"materialPresets\":{%1}}")
                           .arg(presets.join(QLatin1Char(',')))
                           .toUtf8());
        }
    }

    // A file's bytes as text (Latin-1, so every byte compares).
    Q_INVOKABLE QString fileBytes(const QString& path) const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }

    Q_INVOKABLE QString tempFile(const QString& name) const { return folder_->filePath(name); }

#ifdef PLOTWRIGHT_CLI
    // What `plotwright-calc history --csv` prints for the current data folder, as bytes.
    Q_INVOKABLE QString cliHistoryCsv() const {
        QProcess cli;
        cli.start(QStringLiteral(PLOTWRIGHT_CLI),
                  {QStringLiteral("history"), QStringLiteral("--csv")});
        cli.waitForFinished(10000);
        return QString::fromLatin1(cli.readAllStandardOutput());
    }
#endif

    // The text of a PDF as pdftotext reads it.
    Q_INVOKABLE QString pdfText(const QString& path) const {
        QProcess tool;
        tool.start(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), path, QStringLiteral("-")});
        tool.waitForFinished(10000);
        return QString::fromUtf8(tool.readAllStandardOutput());
    }

    Q_INVOKABLE QString dataFolder() const {
        return QDir::cleanPath(folder_->filePath("plotwright/plotwright"));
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
