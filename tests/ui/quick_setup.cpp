// Qt Quick Test entry: the module from the build's qml folder, the Material style, and a
// throw-away data folder per test that the QML tests can reset or damage through `testData`.
#include <QDesktopServices>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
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
    ~TestData() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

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

    // Storage lost while the program runs: the main file cannot be read and there is no backup,
    // so the next load (Retry) fails.
    Q_INVOKABLE void damageEveryFile() {
        QFile::remove(dataFolder() + "/state_v1.backup.json");
        damageMainFile();
    }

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
        writeMainDocument(entries.join(QLatin1Char(',')), QString());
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
        writeMainDocument(QString(), presets.join(QLatin1Char(',')));
    }

    // A main document of the defaults with these material presets (the JSON object's text).
    Q_INVOKABLE void storeMaterialPresets(const QString& presets) {
        writeMainDocument(QString(), presets.mid(1, presets.size() - 2));
    }

    // A file's bytes as text (Latin-1, so every byte compares).
    Q_INVOKABLE QString fileBytes(const QString& path) const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }

    Q_INVOKABLE QString tempFile(const QString& name) const { return folder_->filePath(name); }

    // A file in the data folder holding exactly this text (UTF-8), as a previous run or damage
    // left it.
    Q_INVOKABLE void writeDataFile(const QString& name, const QString& text) const {
        QDir().mkpath(dataFolder());
        QFile file(dataFolder() + QLatin1Char('/') + name);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(text.toUtf8());
        }
    }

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

    // A file's text, read as UTF-8.
    Q_INVOKABLE QString fileText(const QString& path) const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // The text of a PDF as pdftotext reads it.
    Q_INVOKABLE QString pdfText(const QString& path) const {
        QProcess tool;
        tool.start(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), path, QStringLiteral("-")});
        tool.waitForFinished(10000);
        return QString::fromUtf8(tool.readAllStandardOutput());
    }

    // A fresh home with a Documents folder, which the save dialogs open in; returns that folder.
    Q_INVOKABLE QString freshHome() {
        home_ = std::make_unique<QTemporaryDir>();
        const QString documents = home_->filePath(QStringLiteral("Documents"));
        QDir().mkpath(documents);
        QDir().mkpath(home_->filePath(QStringLiteral("other")));
        qputenv("HOME", home_->path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", home_->filePath(QStringLiteral(".config")).toLocal8Bit());
        return QDir::cleanPath(documents);
    }

    // What the program asked the desktop to open (QDesktopServices::openUrl), newest last.
    Q_INVOKABLE QStringList openedUrls() const { return openedUrls_; }
    Q_INVOKABLE void catchOpenedUrls() {
        openedUrls_.clear();
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "urlOpened");
    }

    Q_INVOKABLE bool fileExists(const QString& path) const { return QFile::exists(path); }

    // The names of the trimmed copies in the data folder.
    Q_INVOKABLE QStringList trimmedCopies() const {
        return QDir(dataFolder()).entryList({QStringLiteral("state_v1_trimmed_*.json")});
    }

    // What the program does when another one holds the data folder: the reason, as the
    // application property the LocalDataModels made afterwards read; empty for none.
    Q_INVOKABLE void setReadOnlyReason(const QString& reason) {
        QCoreApplication::instance()->setProperty("plotwrightReadOnlyReason", reason);
    }

    Q_INVOKABLE QString dataFolder() const {
        return QDir::cleanPath(folder_->filePath("plotwright/plotwright"));
    }

public slots:
    void urlOpened(const QUrl& url) { openedUrls_.append(url.toString()); }

private:
    // The main document with the given history entries and material presets (JSON members' text).
    void writeMainDocument(const QString& history, const QString& materialPresets) const {
        QDir().mkpath(dataFolder());
        QFile file(dataFolder() + "/state_v1.json");
        if (file.open(QIODevice::WriteOnly)) {
            file.write(QStringLiteral("{\"version\":1,\"decimals\":3,\"themeName\":\"Green\","
                                      "\"hiddenCalculators\":[],\"irrigationPresets\":{},"
                                      "\"history\":[%1],\"materialPresets\":{%2}}")
                           .arg(history, materialPresets)
                           .toUtf8());
        }
    }

    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<QTemporaryDir> home_;
    QStringList openedUrls_;
};

// Qt's QML modules as an import folder of links, without the module at `hidden` (a path such as
// "Qt/labs/folderlistmodel"): a machine where that module's package is not installed.
static void linkAllBut(const QString& from, const QString& to, const QStringList& hidden) {
    QDir().mkpath(to);
    for (const QFileInfo& entry : QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (entry.fileName() == hidden.first()) {
            if (hidden.size() > 1) {
                linkAllBut(entry.filePath(), to + QLatin1Char('/') + entry.fileName(), hidden.mid(1));
            }
            continue;
        }
        QFile::link(entry.filePath(), to + QLatin1Char('/') + entry.fileName());
    }
}

class Setup : public QObject {
    Q_OBJECT

public slots:
    void applicationAvailable() {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        data_.freshFolder();
    }
    void qmlEngineAvailable(QQmlEngine* engine) {
        const QString hidden = qEnvironmentVariable("PLOTWRIGHT_TEST_HIDE_QML_MODULE");
        if (!hidden.isEmpty()) {
            const QString farm = qtModules_.filePath(QStringLiteral("qml"));
            linkAllBut(QLibraryInfo::path(QLibraryInfo::QmlImportsPath), farm,
                       hidden.split(QLatin1Char('/')));
            engine->setImportPathList({QStringLiteral("qrc:/qt-project.org/imports"), farm});
        }
        engine->addImportPath(QStringLiteral(PLOTWRIGHT_QML_IMPORT_DIR));
        engine->rootContext()->setContextProperty(QStringLiteral("testData"), &data_);
    }

private:
    TestData data_;
    QTemporaryDir qtModules_;
};

QUICK_TEST_MAIN_WITH_SETUP(plotwright_quick, Setup)
#include "quick_setup.moc"
