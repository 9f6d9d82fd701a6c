// The running application, offscreen, fed a document whose names and texts are HTML, rich-text
// tags and URLs (to a local listener and to a named pipe): every page, drop-down, tool tip and
// saved calculation shows them literally, every text item of the module is plain text, the PDF
// report reads them back literally, the window's CSV is the command line's, and nothing connects
// to the listener or opens the pipe.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <memory>

#include "quick_items.h"

namespace {

using plotwright::ui::testing::findItem;
using plotwright::ui::testing::settle;

// Items whose `property` equals `value`, under root.
void findByProperty(QQuickItem* root, const char* property, const QString& value,
                    QList<QQuickItem*>& found) {
    // Lets a caller pass on a failed findItem. The walk is depth first, a parent before its
    // children. An item that lacks the property reads as an empty text, so searching for an empty
    // value would match all of those too.
    if (root == nullptr) {
        return;
    }
    if (root->property(property).toString() == value) {
        found.append(root);
    }
    const auto children = root->childItems();
    for (QQuickItem* child : children) {
        findByProperty(child, property, value, found);
    }
}

// For texts the screens extend, such as a component name followed by its figures in brackets.
bool startsOne(const QStringList& texts, const QString& start) {
    return std::any_of(texts.begin(), texts.end(),
                       [&](const QString& text) { return text.startsWith(start); });
}

// Joins the object names from the outermost ancestor down to the item, skipping unnamed ones, so
// that a reported problem can be found in the QML.
QString placeOf(const QQuickItem* item) {
    QStringList names;
    for (const QQuickItem* it = item; it != nullptr; it = it->parentItem()) {
        if (!it->objectName().isEmpty()) {
            names.prepend(it->objectName());
        }
    }
    return names.join(QLatin1Char('/'));
}

}  // namespace

// The functions share one window and run in the order they are declared. The check that nothing
// was fetched has to stay last, because it judges everything done before it.
class PlainTextTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(folder_.isValid());
        // Port 0 lets the system pick a free port, so the URLs below can only be built once the
        // listener is up.
        QVERIFY(listener_.listen(QHostAddress::LocalHost, 0));
        const QString host = QStringLiteral("http://127.0.0.1:%1/").arg(listener_.serverPort());
        pipe_ = folder_.filePath(QStringLiteral("pipe"));
        // A named pipe shows whether anything tried to read it: an ordinary open for reading waits
        // until a writer comes, and the last test looks for such a reader.
        QCOMPARE(mkfifo(QFile::encodeName(pipe_).constData(), 0600), 0);

        // The entity matters as much as the tags: read as markup, "&amp;" would show as "&" and
        // the literal comparison would fail.
        material_ = QStringLiteral("<img src=\"%1material.png\">Mulch <b>deep</b> &amp;").arg(host);
        component_ = QStringLiteral("<img src=\"file://%1\">Tee <i>one</i>").arg(pipe_);
        calculator_ = QStringLiteral("<img src=\"%1calculator.png\">Slope").arg(host);
        // Reading /dev/zero never reaches an end, so loading this image would not go unnoticed.
        input_ = QStringLiteral("Rise: <b>2</b> ft <img src=\"file:///dev/zero\">");
        // The leading "=" would make a spreadsheet take the text for a formula; the CSV check
        // further down depends on it.
        result_ = QStringLiteral("=HYPERLINK(\"%1r\") <h1>6.25 %</h1>").arg(host);
        formula_ = QStringLiteral("<a href=\"%1a\">grade</a> <img src=\"%1formula.png\">").arg(host);
        step_ = QStringLiteral("<img src=\"file://%1\">step &lt;").arg(pipe_);

        const QJsonObject entry{{"id", "1741356309120455_1"},
                                {"when", "2025-03-07T14:05:09.120455Z"},
                                {"section", "Landscape Design"},
                                {"calculator", calculator_},
                                {"inputs", QJsonArray{input_}},
                                {"result", result_},
                                {"formula", formula_},
                                {"steps", QJsonArray{step_}}};
        // Written straight to disk instead of being typed into the application, so the markup also
        // passes through loading. The material's name is part of its key, after "custom:".
        const QJsonObject document{
            {"version", 1},
            {"decimals", 3},
            {"themeName", "Green"},
            {"hiddenCalculators", QJsonArray{}},
            {"irrigationPresets",
             QJsonObject{{"1", QJsonObject{{"name", component_},
                                           {"kind", "joint"},
                                           {"diameter", 1.0},
                                           {"k", 0.9},
                                           {"pressure", QJsonValue::Null},
                                           {"flow", QJsonValue::Null}}}}},
            {"history", QJsonArray{entry}},
            {"materialPresets",
             QJsonObject{{"custom:" + material_,
                          QJsonObject{{"pricePerCubicYard", 30.0},
                                      {"poundsPerCubicYard", QJsonValue::Null},
                                      {"packageWeight", QJsonValue::Null},
                                      {"packageVolume", QJsonValue::Null},
                                      {"packageCoverage", QJsonValue::Null},
                                      {"packagePrice", QJsonValue::Null}}}}}};
        const QString data = folder_.filePath(QStringLiteral("plotwright/plotwright"));
        QVERIFY(QDir().mkpath(data));
        QFile file(data + QStringLiteral("/state_v1.json"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(document).toJson(QJsonDocument::Compact));
        file.close();
        // Must be set before the application is created, which then finds the file above. The
        // command-line process started later inherits the variable and so reads the same data.
        qputenv("XDG_DATA_HOME", folder_.path().toLocal8Bit());

        // Qt Quick Controls takes its style when it is first imported, so this has to come before
        // any QML is loaded.
        QQuickStyle::setStyle(QStringLiteral("Material"));
        engine_ = std::make_unique<QQmlEngine>();
        engine_->addImportPath(QStringLiteral(PLOTWRIGHT_QML_IMPORT_DIR));
        QQmlComponent component(engine_.get());
        component.setData("import Plotwright\nPlotwrightApp { width: 1280; height: 720 }\n",
                          QUrl());
        QObject* created = component.create();
        QVERIFY2(created != nullptr, qPrintable(component.errorString()));
        // The window takes ownership of the created object. The cast gives null if the root is not
        // a window, which the next check reports.
        window_.reset(qobject_cast<QQuickWindow*>(created));
        QVERIFY(window_ != nullptr);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        auto* local = window_->property("local").value<QObject*>();
        QVERIFY(local != nullptr);
        // Loading may finish after the window is shown, so wait up to ten seconds for it.
        QTRY_VERIFY_WITH_TIMEOUT(local->property("ready").toBool(), 10000);
        // The single entry written above; any other count would mean a different document was
        // read.
        QCOMPARE(local->property("historyCount").toInt(), 1);
        // A plain pointer, because the item belongs to the window.
        home_ = findItem(window_->contentItem(), QStringLiteral("home"));
        QVERIFY(home_ != nullptr);
    }

    // Whatever asks the engine for a URL gets a failure, without a connection.
    void engineRequestsNothingFromTheNetwork() {
        QQmlComponent component(engine_.get());
        component.setData(QStringLiteral("import QtQuick\nImage { source: \"http://127.0.0.1:%1/"
                                         "direct.png\" }\n")
                              .arg(listener_.serverPort())
                              .toUtf8(),
                          QUrl());
        std::unique_ptr<QObject> image(component.create());
        QVERIFY2(image != nullptr, qPrintable(component.errorString()));
        // Image.Error
        QTRY_COMPARE(image->property("status").toInt(), 3);

        // Asks the engine's own manager directly, so a refusal here covers more than images.
        std::unique_ptr<QNetworkReply> reply(engine_->networkAccessManager()->get(
            QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/get")
                                     .arg(listener_.serverPort())))));
        QTRY_VERIFY(reply->isFinished());
        // The exact error matters: a refused connection or a missing page would give a different
        // code and would mean that the request had gone out.
        QCOMPARE(reply->error(), QNetworkReply::ContentAccessDenied);
        QVERIFY(reply->readAll().isEmpty());
        settle(100);
        // The test never accepts a connection, so one that had arrived would still be pending.
        QVERIFY(!listener_.hasPendingConnections());
    }

    // One long walk whose steps build on each other: the estimate calculated on the way is
    // recorded, and the history and export checks count on that second entry.
    void everyPageShowsUserTextLiterally() {
        // Every destination of the home.
        const int destinations = static_cast<int>(home_->property("sections").toList().size()) + 1;
        // The count is the number of sections plus one, so the index after the last section is
        // visited as well. The returned texts are not needed here; collect notes any item that
        // reads markup, and the last test checks those notes.
        for (int index = 0; index < destinations; ++index) {
            home_->setProperty("selectedIndex", index);
            settle(150);
            collect(QStringLiteral("destination %1").arg(index));
        }

        // Settings with its groups open: the material and the component, and the delete
        // buttons' tool tips naming them.
        QQuickItem* settings = findItem(home_, QStringLiteral("page-Settings"));
        for (const char* panel : {"materialSettings", "irrigationSettings"}) {
            QQuickItem* group = findItem(settings, QString::fromLatin1(panel));
            QVERIFY(group != nullptr);
            group->setProperty("expanded", true);
        }
        settle(200);
        QStringList shown = collect(QStringLiteral("Settings"));
        QVERIFY2(shown.contains(material_), qPrintable(shown.join('\n')));
        QVERIFY2(shown.contains(component_), qPrintable(shown.join('\n')));
        // One delete button for each of the two names, found by the full tool tip text.
        for (const QString& name : {material_, component_}) {
            QList<QQuickItem*> buttons;
            findByProperty(settings, "tooltip", QStringLiteral("Delete ") + name, buttons);
            QCOMPARE(buttons.size(), 1);
            QQuickItem* button = buttons.first();
            // Keyboard focus and the pointer are both put on the button, so that its tool tip
            // comes up.
            button->forceActiveFocus(Qt::TabFocusReason);
            QTest::mouseMove(window_.get(),
                             button->mapToScene(QPointF(button->width() / 2, button->height() / 2))
                                 .toPoint());
            // Longer than the other waits, to give the tool tip time to appear.
            settle(700);
            shown = collect(QStringLiteral("Settings, tool tip"));
            QVERIFY2(shown.contains(QStringLiteral("Delete ") + name), qPrintable(shown.join('\n')));
        }
        // Moves the pointer to the bottom left corner of the 1280 × 720 window, away from the
        // button, so its tool tip does not linger over the next pages.
        QTest::mouseMove(window_.get(), QPoint(5, 700));

        // The material estimate with the material chosen in its drop-down, and its result.
        home_->setProperty("selectedIndex", 1);
        settle(100);
        // The page is reached through the "item" property of the named item, so the page's own
        // view model can be read from the result.
        auto* landscape =
            findItem(home_, QStringLiteral("page-Landscape Design"))->property("item").value<QQuickItem*>();
        auto* workbench = landscape->property("viewModel").value<QObject*>();
        // The calculator is looked up by title, so the step does not depend on its position in the
        // list.
        const QStringList titles = workbench->property("visibleTitles").toStringList();
        QMetaObject::invokeMethod(
            workbench, "choosePickerEntry",
            Q_ARG(int, static_cast<int>(titles.indexOf("Material quantity, weight & cost"))));
        settle(150);
        auto* estimatePage =
            findItem(landscape, QStringLiteral("dedicatedScreen"))->property("item").value<QQuickItem*>();
        QVERIFY(estimatePage != nullptr);
        QQuickItem* dropDown = findItem(estimatePage, QStringLiteral("materialDropDown"));
        QVERIFY(dropDown != nullptr);
        // A Qt Quick Controls popup is a plain QObject and not an item, so findItem cannot return
        // it. Once open, its entries are drawn inside the window, where collect sees them.
        auto* popup = dropDown->property("popup").value<QObject*>();
        QVERIFY(popup != nullptr);
        QMetaObject::invokeMethod(popup, "open");
        settle(200);
        shown = collect(QStringLiteral("material drop-down open"));
        QVERIFY2(shown.contains(material_), qPrintable(shown.join('\n')));
        QMetaObject::invokeMethod(popup, "close");
        const int materialIndex = static_cast<int>(
            dropDown->property("model").toStringList().indexOf(material_));
        QVERIFY(materialIndex >= 0);
        // Setting the index from code does not emit "activated", which a ComboBox sends only when
        // the user picks an entry. The signal is therefore raised by hand.
        dropDown->setProperty("currentIndex", materialIndex);
        QMetaObject::invokeMethod(dropDown, "activated", Q_ARG(int, materialIndex));
        auto* estimate = estimatePage->property("viewModel").value<QObject*>();
        // Also records the calculation, which is why the history below holds two entries.
        QMetaObject::invokeMethod(estimate, "calculate");
        settle(150);
        shown = collect(QStringLiteral("material estimate"));
        QVERIFY2(shown.contains(material_), qPrintable(shown.join('\n')));

        // The irrigation run's saved-component menu.
        home_->setProperty("selectedIndex", 0);
        auto* irrigation =
            findItem(home_, QStringLiteral("page-Irrigation"))->property("item").value<QQuickItem*>();
        // Chooses the calculator by its number this time, so a change in that order would open
        // another page here.
        QMetaObject::invokeMethod(irrigation->property("viewModel").value<QObject*>(),
                                  "loadCalculator", Q_ARG(int, 3));
        settle(150);
        auto* runPage =
            findItem(irrigation, QStringLiteral("dedicatedScreen"))->property("item").value<QQuickItem*>();
        QVERIFY(runPage != nullptr);
        auto* run = runPage->property("viewModel").value<QObject*>();
        QMetaObject::invokeMethod(run, "addPart");
        QMetaObject::invokeMethod(run, "chooseType", Q_ARG(int, 1), Q_ARG(int, 1));
        settle(150);
        QList<QQuickItem*> loadButtons;
        findByProperty(runPage, "objectName", QStringLiteral("loadComponent"), loadButtons);
        // Several items may carry this object name, and only a visible one is of use.
        const auto visibleButton = std::find_if(loadButtons.begin(), loadButtons.end(),
                                                [](QQuickItem* b) { return b->isVisible(); });
        QVERIFY(visibleButton != loadButtons.end());
        // The menu is a QObject as well, so it is searched for among the button's QObject children
        // and not among its items.
        auto* menu = (*visibleButton)->findChild<QObject*>(QStringLiteral("componentMenu"));
        QVERIFY(menu != nullptr);
        QMetaObject::invokeMethod(menu, "open");
        // "opened" turns true only once the opening transition is done.
        QTRY_VERIFY(menu->property("opened").toBool());
        settle(100);
        shown = collect(QStringLiteral("irrigation component menu"));
        // The entry adds the component's figures: "… (1.0 in, K 0.9)".
        QVERIFY2(startsOne(shown, component_ + QStringLiteral(" (")), qPrintable(shown.join('\n')));
        // Closes the menu, so its entries are not among the texts collected next.
        QTest::keyClick(window_.get(), Qt::Key_Escape);
        // Loads the component through the view model instead of clicking the entry, so the run is
        // shown with the name applied.
        QMetaObject::invokeMethod(run, "loadComponent", Q_ARG(int, 1), Q_ARG(int, 0));
        settle(150);
        collect(QStringLiteral("irrigation run with the component"));

        // The saved calculation, its card open, and a search for markup.
        QMetaObject::invokeMethod(findItem(home_, QStringLiteral("historyButton")), "clicked");
        // The history screen is pushed onto this stack. It can be found before the transition
        // ends, hence the second wait, until the stack is no longer busy.
        QQuickItem* stack = findItem(window_->contentItem(), QStringLiteral("appStack"));
        QTRY_VERIFY(findItem(stack, QStringLiteral("historyScreen")) != nullptr);
        QTRY_VERIFY(!stack->property("busy").toBool());
        QQuickItem* history = findItem(stack, QStringLiteral("historyScreen"));
        auto* model = history->property("viewModel").value<QObject*>();
        // The estimate above was recorded too, and names the material in its inputs.
        QCOMPARE(model->property("count").toInt(), 2);
        // Opens both cards: the estimate names the material, and the entry from the file holds the
        // other texts.
        QMetaObject::invokeMethod(model, "toggle", Q_ARG(int, 0));
        QMetaObject::invokeMethod(model, "toggle", Q_ARG(int, 1));
        settle(200);
        shown = collect(QStringLiteral("saved calculations, card open"));
        for (const QString& text : {QStringLiteral("• Material: ") + material_,
                                    QStringLiteral("Landscape Design • ") + calculator_,
                                    QStringLiteral("• ") + input_, formula_,
                                    QStringLiteral("• ") + step_}) {
            QVERIFY2(shown.contains(text), qPrintable(text + "\nnot in\n" + shown.join('\n')));
        }
        // The screen adds more after the result, so only the start can be compared.
        QVERIFY2(startsOne(shown, result_ + QStringLiteral(" · ")), qPrintable(shown.join('\n')));
        // The query gets markup of its own, with the listener's address, because the search text
        // is shown on the screen too.
        const QString search = QStringLiteral("<img src=\"http://127.0.0.1:%1/search.png\">")
                                   .arg(listener_.serverPort());
        model->setProperty("query", search);
        settle(200);
        shown = collect(QStringLiteral("saved calculations, searching for markup"));
        QVERIFY2(shown.contains(search), qPrintable(shown.join('\n')));
        // Cleared before the exports, which are expected to cover both calculations.
        model->setProperty("query", QString());
        settle(100);

        // The exports: the window's CSV is the command line's, and the PDF reads back literally.
        const QString csv = folder_.filePath(QStringLiteral("export.csv"));
        QString message;
        // The last argument picks the format: 0 writes the CSV, 1 the PDF.
        QMetaObject::invokeMethod(model, "exportShown", Q_RETURN_ARG(QString, message),
                                  Q_ARG(QUrl, QUrl::fromLocalFile(csv)), Q_ARG(int, 0));
        QCOMPARE(message, QStringLiteral("Exported 2 calculations to export.csv."));
        QFile written(csv);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        QProcess cli;
        // Runs as a separate process on the same data folder, so it can match only if the estimate
        // has already reached the disk.
        cli.start(QStringLiteral(PLOTWRIGHT_CLI), {QStringLiteral("history"), QStringLiteral("--csv")});
        QVERIFY(cli.waitForFinished(10000));
        QCOMPARE(bytes, cli.readAllStandardOutput());
        // In the file the "=" has an apostrophe before it, so a spreadsheet keeps the cell as
        // text, and each inner quote is doubled: =HYPERLINK("http becomes "'=HYPERLINK(""http.
        QVERIFY2(bytes.contains(",\"'=HYPERLINK(\"\"http://127.0.0.1:"), bytes.constData());

        const QString pdf = folder_.filePath(QStringLiteral("export.pdf"));
        QMetaObject::invokeMethod(model, "exportShown", Q_RETURN_ARG(QString, message),
                                  Q_ARG(QUrl, QUrl::fromLocalFile(pdf)), Q_ARG(int, 1));
        QCOMPARE(message, QStringLiteral("Exported 2 calculations to export.pdf."));
        QProcess tool;
        // Needs pdftotext on the path; without it the wait below returns false and the test fails.
        // The "-" sends the text to standard output.
        tool.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(tool.waitForFinished(10000));
        // pdftotext breaks long lines and keeps the font's ligatures ("ﬁ"): compare without
        // spaces, in compatibility form.
        const QString text = QString::fromUtf8(tool.readAllStandardOutput())
                                 .normalized(QString::NormalizationForm_KC)
                                 .simplified()
                                 .remove(QLatin1Char(' '));
        // Spaces are removed from the expected text as well, so a line broken at any point still
        // matches. The component is left out, as neither saved calculation is checked for it.
        for (const QString& literal : {material_, calculator_, input_, result_, formula_, step_}) {
            QVERIFY2(text.contains(QString(literal).remove(QLatin1Char(' '))),
                     qPrintable(literal + "\nnot in\n" + text));
        }
    }

    // Nothing above reached the listener or opened the pipe.
    void nothingWasFetchedOrOpened() {
        // A last pause, so that a late request still counts.
        settle(300);
        QVERIFY(!listener_.waitForNewConnection(200));
        QVERIFY(!listener_.hasPendingConnections());
        // A pipe opens for writing without blocking only while something reads it.
        const int fd = ::open(QFile::encodeName(pipe_).constData(), O_WRONLY | O_NONBLOCK);
        // An open that succeeds means something is reading the pipe. It is closed before the
        // check, which leaves the function on failure.
        if (fd >= 0) {
            ::close(fd);
        }
        QCOMPARE(fd, -1);
        // ENXIO is the error for a pipe without a reader. Another code, such as that for a missing
        // file, would prove nothing.
        QCOMPARE(errno, ENXIO);
        // Gathers what every collect call in the earlier tests noted, so one item that reads
        // markup fails the run here, with its place and text.
        QVERIFY2(problems_.isEmpty(), qPrintable(problems_.join('\n')));
    }

    void cleanupTestCase() {
        // The window was created by the engine and its bindings still use it, so it goes first.
        // home_ points into the window and must not be used afterwards.
        window_.reset();
        engine_.reset();
    }

private:
    // The texts of every text item now in the window, visible ones returned; a text item that
    // would read markup is a problem, whatever it shows.
    QStringList collect(const QString& where) {
        QStringList shown;
        // Starts at the window's content item, not at the current page, so open menus and tool
        // tips are covered too.
        collectUnder(window_->contentItem(), where, shown);
        return shown;
    }

    void collectUnder(QQuickItem* item, const QString& where, QStringList& shown) {
        if (item == nullptr) {
            return;
        }
        // Compared by class name, as these classes are not in Qt's public headers. Derived types
        // such as Label and TextArea match as well.
        if (item->inherits("QQuickText") || item->inherits("QQuickTextEdit")) {
            // Text.PlainText and TextEdit.PlainText are both 0.
            if (item->property("textFormat").toInt() != 0) {
                const QString problem = QStringLiteral("%1: %2 in %3 reads markup (\"%4\")")
                                            .arg(where, QString::fromLatin1(item->metaObject()->className()),
                                                 placeOf(item), item->property("text").toString());
                // The same item can be met again under the same label; one report is enough.
                if (!problems_.contains(problem)) {
                    problems_.append(problem);
                }
            }
            // Hidden items are still checked for their format above, since they may be shown
            // later, but their text does not count as shown.
            if (item->isVisible()) {
                shown.append(item->property("text").toString());
            }
        }
        // A field never reads markup; what it holds counts as shown.
        if (item->inherits("QQuickTextInput") && item->isVisible()) {
            shown.append(item->property("text").toString());
        }
        const auto children = item->childItems();
        for (QQuickItem* child : children) {
            collectUnder(child, where, shown);
        }
    }

    // Declared first and so destroyed last; it then deletes the folder with the data, the pipe and
    // the exports.
    QTemporaryDir folder_;
    QTcpServer listener_;
    QString pipe_;
    QString material_, component_, calculator_, input_, result_, formula_, step_;
    std::unique_ptr<QQmlEngine> engine_;
    std::unique_ptr<QQuickWindow> window_;
    QQuickItem* home_ = nullptr;
    QStringList problems_;
};

// Unlike the settings test, this one opens a window and therefore needs a GUI application.
QTEST_MAIN(PlainTextTest)
#include "plain_text_test.moc"
