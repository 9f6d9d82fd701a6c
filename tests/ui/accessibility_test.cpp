// Walks the running application, offscreen, page by page (the catalog sections, Settings and the
// saved calculations page): every visible interactive element of the accessibility tree must have
// a name, and Tab must reach every visible, enabled control that takes Tab focus, with Shift+Tab
// going back the same way. The failure messages list each offending element by type, objectName,
// text and the objectNames of the items around it.
#include <QAccessible>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QGuiApplication>
#include <QMetaEnum>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

#include "quick_items.h"

namespace {

// The roles of elements the user operates; each needs a name.
bool isInteractive(QAccessible::Role role) {
    // Roles that are not listed, such as plain text and containers, count as not interactive, so
    // they may go without a name.
    switch (role) {
        case QAccessible::Button:
        case QAccessible::CheckBox:
        case QAccessible::RadioButton:
        case QAccessible::ComboBox:
        case QAccessible::EditableText:
        case QAccessible::Slider:
        case QAccessible::SpinBox:
        case QAccessible::Dial:
        case QAccessible::PageTab:
        case QAccessible::MenuItem:
        case QAccessible::Link:
        case QAccessible::ButtonMenu:
        case QAccessible::ButtonDropDown:
        case QAccessible::ButtonDropGrid:
        case QAccessible::HotkeyField:
            return true;
        default:
            return false;
    }
}

// The enum's key, such as "CheckBox"; a role without a key gives a null pointer and is shown as
// its number.
QString roleName(QAccessible::Role role) {
    const char* key = QMetaEnum::fromType<QAccessible::Role>().valueToKey(role);
    return key != nullptr ? QString::fromLatin1(key) : QString::number(role);
}

// "ButtonBase_QMLTYPE_12" -> "ButtonBase".
QString typeName(const QObject* object) {
    QString name = QString::fromLatin1(object->metaObject()->className());
    const qsizetype cut = name.indexOf(QLatin1String("_QML"));
    // indexOf gives -1 when the marker is missing, so a plain C++ class such as QQuickText keeps
    // its whole name.
    return cut > 0 ? name.left(cut) : name;
}

// Returns the first of these properties that holds text, together with its name: a button whose
// text is Save gives text="Save". Asking an object for a property it lacks gives an invalid
// QVariant, so this works for objects of every type.
QString textOf(const QObject* object) {
    for (const char* property : {"text", "label", "title", "tooltip", "displayText"}) {
        const QVariant value = object->property(property);
        if (value.isValid() && !value.toString().isEmpty()) {
            return QString::fromLatin1(property) + "=\"" + value.toString() + "\"";
        }
    }
    return QStringLiteral("no text");
}

// The objectNames of the item's ancestors, innermost last.
QString placeOf(const QQuickItem* item) {
    // The walk starts at the parent, so the item's own name is not part of the result, and
    // prepending puts the outermost ancestor first. Ancestors without a name are skipped, and a
    // null item gives an empty string.
    QStringList names;
    for (const QQuickItem* it = item != nullptr ? item->parentItem() : nullptr; it != nullptr;
         it = it->parentItem()) {
        if (!it->objectName().isEmpty()) {
            names.prepend(it->objectName());
        }
    }
    return names.join(QLatin1Char('/'));
}

// Also accepts objects that are not items: the cast then gives null and the place stays empty.
QString describe(const QObject* object) {
    const auto* item = qobject_cast<const QQuickItem*>(object);
    // The four texts go into one arg() call, which fills all places at once; chained calls would
    // treat a %1 inside an element's own text as another place to fill.
    return QStringLiteral("%1 objectName=\"%2\" %3 in %4")
        .arg(typeName(object), object->objectName(), textOf(object), placeOf(item));
}

using plotwright::ui::testing::findItem;
using plotwright::ui::testing::settle;

// An item counts as inside itself. checkTabOrder relies on this, because the focus can land either
// on a Tab stop or on an item within it.
bool isInside(const QQuickItem* item, const QQuickItem* ancestor) {
    for (const QQuickItem* it = item; it != nullptr; it = it->parentItem()) {
        if (it == ancestor) {
            return true;
        }
    }
    return false;
}

// Visible, enabled items under `root` that Tab should reach.
void collectTabStops(QQuickItem* root, QList<QQuickItem*>& stops) {
    // A hidden or disabled item ends the search for its whole subtree, and a null root leaves the
    // list as it is.
    if (root == nullptr || !root->isVisible() || !root->isEnabled()) {
        return;
    }
    // The children of a stop are still visited, so a stop inside another one is listed too, after
    // its parent.
    if (root->activeFocusOnTab()) {
        stops.append(root);
    }
    const auto children = root->childItems();
    for (QQuickItem* child : children) {
        collectTabStops(child, stops);
    }
}

// The CollapsibleSections under `root`.
void collectSections(QQuickItem* root, QList<QQuickItem*>& sections) {
    if (root == nullptr) {
        return;
    }
    // A section is recognised by having both properties, not by its type name. The search goes on
    // below a match, so nested sections are found as well.
    if (root->property("expanded").isValid() && root->property("title").isValid()) {
        sections.append(root);
    }
    const auto children = root->childItems();
    for (QQuickItem* child : children) {
        collectSections(child, sections);
    }
}

}  // namespace

// Qt Test runs initTestCase first, then each test slot, then cleanupTestCase. The tests share one
// application window and go through it with forEachPage, which has to leave the home screen as the
// next walk expects it. They gather their problems in a list and fail only at the end, so one run
// reports the problems of all pages.
class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        dataHome_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dataHome_->isValid());
        // Set before the application is created, so that a data folder looked up through this
        // variable is the temporary one and not the user's own.
        qputenv("XDG_DATA_HOME", dataHome_->path().toLocal8Bit());
        // The style has to be chosen before any QML that imports Qt Quick Controls is loaded; a
        // later call has no effect.
        QQuickStyle::setStyle(QStringLiteral("Material"));
        // Qt Quick controls give themselves roles and names only while accessibility is active.
        QAccessible::setActive(true);

        engine_ = std::make_unique<QQmlEngine>();
        engine_->addImportPath(QStringLiteral(PLOTWRIGHT_QML_IMPORT_DIR));
        QQmlComponent component(engine_.get());
        component.setData("import Plotwright\nPlotwrightApp { width: 1280; height: 720 }\n",
                          QUrl());
        QObject* created = component.create();
        QVERIFY2(created != nullptr, qPrintable(component.errorString()));
        // The cast gives null when the root object is not a window, and the next check then ends
        // the setup.
        window_.reset(qobject_cast<QQuickWindow*>(created));
        QVERIFY(window_ != nullptr);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        auto* local = window_->property("local").value<QObject*>();
        QVERIFY(local != nullptr);
        // The local data becomes ready some time after the window is created, so this polls for up
        // to ten seconds before the pages are used.
        QTRY_VERIFY_WITH_TIMEOUT(local->property("ready").toBool(), 10000);
        home_ = findItem(window_->contentItem(), QStringLiteral("home"));
        QVERIFY(home_ != nullptr);
        // Settings is a destination but not one of the sections, hence the 1: four sections make
        // five destinations, with indexes 0 to 4, and Settings is always the last.
        destinationCount_ = static_cast<int>(home_->property("sections").toList().size()) + 1;
        QCOMPARE(destinationCount_, 5);
        // A saved calculation, so that the saved calculations page shows a card.
        home_->setProperty("selectedIndex", 1);
        settle(100);
        QQuickItem* landscape = findItem(findItem(home_, QStringLiteral("page-Landscape Design")),
                                         QStringLiteral("calculateButton"));
        QVERIFY(landscape != nullptr);
        // Invoking the signal by name runs the button's handlers without a mouse event, so the
        // button need not be scrolled into view.
        QMetaObject::invokeMethod(landscape, "clicked");
        QTRY_VERIFY(local->property("historyCount").toInt() > 0);
        // A custom material, so that the material database shows a row with a delete button
        // (Settings is built on its first visit).
        home_->setProperty("selectedIndex", destinationCount_ - 1);
        settle(100);
        QVERIFY(findItem(home_, QStringLiteral("materialSettings")) != nullptr);
        auto* materials = findItem(home_, QStringLiteral("materialSettings"))
                              ->property("viewModel")
                              .value<QObject*>();
        QVERIFY(materials != nullptr);
        QString saved;
        // The returned text is the reason for a refusal, so an empty one means that the material
        // was saved. The method is found by its name and argument types at run time, so a change
        // of its signature shows up here as a failure and not as a compile error.
        QMetaObject::invokeMethod(materials, "save", Q_RETURN_ARG(QString, saved),
                                  Q_ARG(QString, QString()), Q_ARG(QString, "Red lava"),
                                  Q_ARG(QStringList, QStringList(6, QString())));
        QCOMPARE(saved, QString());
    }

    void cleanupTestCase() {
        // The window goes before the engine, because the engine has to outlive the QML objects
        // made with it.
        window_.reset();
        engine_.reset();
    }

    // Every visible interactive element of every page has a name.
    void everyInteractiveElementIsNamed() {
        QStringList problems;
        forEachPage([&](const QString& page) {
            QAccessible::setActive(true);
            QAccessibleInterface* root = QAccessible::queryAccessibleInterface(window_.get());
            if (root == nullptr) {
                problems << page + ": the window has no accessibility interface";
                return;
            }
            int interactive = 0;
            walk(root, page, problems, interactive, 0);
            // A page without interactive elements would pass the name check with nothing looked
            // at, so it counts as a problem itself.
            if (interactive == 0) {
                problems << page + ": no interactive element found at all";
            }
        });
        for (const QString& problem : std::as_const(problems)) {
            qWarning("without a name: %s", qPrintable(problem));
        }
        QVERIFY2(problems.isEmpty(),
                 qPrintable(QString::number(problems.size()) +
                            " visible interactive elements have no name (listed above)"));
    }

    // Tab reaches every visible, enabled control of the page, the top bar and the navigation, and
    // Shift+Tab goes back through them in the reverse order.
    void tabReachesEveryControl() {
        QStringList problems;
        forEachPage([&](const QString& page) { checkTabOrder(page, problems); });
        for (const QString& problem : std::as_const(problems)) {
            qWarning("tab order: %s", qPrintable(problem));
        }
        QVERIFY2(problems.isEmpty(), qPrintable(QString::number(problems.size()) +
                                                " Tab order problems (listed above)"));
    }

    // Every text of every page is drawn in the embedded Roboto (or the icon font), under their own
    // family names, never the system's copies: a family the font database does not hold falls
    // back to whatever the system has.
    void everyTextUsesTheEmbeddedFonts() {
        // A text laid out before its font binding applies (a navigation label's height is read
        // while the destination is built) takes the application font for that moment.
        QCOMPARE(QFontInfo(QGuiApplication::font()).family(), QStringLiteral("Plotwright Roboto"));
        QStringList problems;
        forEachPage([&](const QString& page) {
            // Visits hidden items too, so parts of the window that are built but not shown are
            // checked under the name of the current page.
            std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
                const QVariant font = item->property("font");
                // Controls have a font property as well, but the drawing is done by text items
                // inside them, so only those three types and types derived from them are examined.
                if (font.isValid() && font.canConvert<QFont>() &&
                    (item->inherits("QQuickText") || item->inherits("QQuickTextInput") ||
                     item->inherits("QQuickTextEdit"))) {
                    // QFontInfo tells which family the font was resolved to, while QFont::family()
                    // would only repeat the one asked for and hide a fallback.
                    const QString family = QFontInfo(font.value<QFont>()).family();
                    if (family != QLatin1String("Plotwright Roboto") &&
                        family != QLatin1String("Plotwright Material Icons")) {
                        problems << page + ": " + family + " for " + describe(item);
                    }
                }
                const auto children = item->childItems();
                for (QQuickItem* child : children) {
                    visit(child);
                }
            };
            visit(window_->contentItem());
            // Menus, dialogs and tooltips live in the window's overlay, outside the content.
            if (QQuickItem* overlay = window_->property("overlay").value<QQuickItem*>()) {
                visit(overlay);
            }
        });
        // Repeated items with the same text and place give identical lines; one of each is enough.
        problems.removeDuplicates();
        for (const QString& problem : std::as_const(problems)) {
            qWarning("fallback font: %s", qPrintable(problem));
        }
        QVERIFY2(problems.isEmpty(), qPrintable(QString::number(problems.size()) +
                                                " texts are not in the embedded fonts (above)"));
    }

private:
    // Shows each destination of the home in turn, then the saved calculations page (collapsed,
    // then with its first card open), and runs `check` with the page's name.
    void forEachPage(const std::function<void(const QString&)>& check) {
        // The order matters: the irrigation check ends on Settings, and the saved calculations
        // page is opened last, from the home screen, and closed again. Each check leaves its form,
        // groups and cards closed or reset for the following one.
        for (int index = 0; index < destinationCount_; ++index) {
            home_->setProperty("selectedIndex", index);
            settle(150);
            const QVariantList sections = home_->property("sections").toList();
            // With four sections, indexes 0 to 3 take the title of their section and index 4 falls
            // through to Settings.
            const QString name = index < sections.size()
                                     ? sections[index].toMap().value("title").toString()
                                     : QStringLiteral("Settings");
            check(QStringLiteral("page ") + name);
            if (name == QLatin1String("Landscape Design")) {
                // Runs here because the Landscape page has to be the selected one while its
                // estimate is checked.
                checkMaterialEstimate(check);
            }
            if (index == destinationCount_ - 1) {
                // Settings again with every collapsible group open.
                QList<QQuickItem*> groups;
                collectSections(findItem(home_, QStringLiteral("page-Settings")), groups);
                for (QQuickItem* group : std::as_const(groups)) {
                    group->setProperty("expanded", true);
                }
                settle(100);
                check(QStringLiteral("page Settings, groups open"));
                // Closed again so that the later checks meet Settings in its collapsed form.
                for (QQuickItem* group : std::as_const(groups)) {
                    group->setProperty("expanded", false);
                }
            }
        }
        checkIrrigationRun(check);
        QQuickItem* historyButton = findItem(home_, QStringLiteral("historyButton"));
        QVERIFY(historyButton != nullptr);
        QMetaObject::invokeMethod(historyButton, "clicked");
        QQuickItem* stack = findItem(window_->contentItem(), QStringLiteral("appStack"));
        QVERIFY(stack != nullptr);
        // Two waits are needed: the screen can be found while the stack is still busy changing
        // over to it, and only a settled stack shows the page as the user gets it.
        QTRY_VERIFY(findItem(stack, QStringLiteral("historyScreen")) != nullptr);
        QTRY_VERIFY(!stack->property("busy").toBool());
        settle(150);
        check(QStringLiteral("saved calculations"));
        QQuickItem* history = findItem(stack, QStringLiteral("historyScreen"));
        auto* model = history->property("viewModel").value<QObject*>();
        QVERIFY(model != nullptr);
        // Card 0 exists because initTestCase saved a calculation. The same call after the check
        // closes the card again.
        QMetaObject::invokeMethod(model, "toggle", Q_ARG(int, 0));
        settle(150);
        check(QStringLiteral("saved calculations, first card open"));
        QMetaObject::invokeMethod(model, "toggle", Q_ARG(int, 0));
        QQuickItem* back = findItem(history, QStringLiteral("back"));
        QVERIFY(back != nullptr);
        QMetaObject::invokeMethod(back, "clicked");
        // The home screen has to be visible again before returning, since the next test starts its
        // walk there.
        QTRY_VERIFY(!stack->property("busy").toBool());
        QTRY_VERIFY(home_->isVisible());
        settle(100);
    }

    // The irrigation run screen with three parts (one offering a saved component) and a result,
    // then Settings with the irrigation component database open and holding that component.
    void checkIrrigationRun(const std::function<void(const QString&)>& check) {
        // The Settings page can be looked up although another page may be selected, because
        // initTestCase has already visited it and so had it built.
        QQuickItem* settingsPage = findItem(home_, QStringLiteral("page-Settings"));
        QQuickItem* panel = findItem(settingsPage, QStringLiteral("irrigationSettings"));
        QVERIFY(panel != nullptr);
        auto* settings = panel->property("settings").value<QObject*>();
        QString refused;
        // The component is saved before the run is set up, so that a part can load it further
        // down. It gets the id "1", by which it is deleted at the end; an empty returned text
        // means that it was accepted.
        QMetaObject::invokeMethod(
            settings, "saveIrrigationPreset", Q_RETURN_ARG(QString, refused),
            Q_ARG(QString, QStringLiteral("1")),
            Q_ARG(
                QVariantMap,
                (QVariantMap{{"name", "Tee"}, {"kind", "joint"}, {"diameter", 1.0}, {"k", 0.9}})));
        QVERIFY2(refused.isEmpty(), qPrintable(refused));

        home_->setProperty("selectedIndex", 0);
        // The named page is a holder; the screen with the view model is the object in its "item"
        // property. The dedicated screen below is reached in the same way.
        auto* irrigation = qvariant_cast<QQuickItem*>(
            findItem(home_, QStringLiteral("page-Irrigation"))->property("item"));
        auto* workbench = irrigation->property("viewModel").value<QObject*>();
        // Calculator 3 brings up the dedicated run screen, and the pause lets it be built before
        // it is looked up. Calculator 0 is loaded again at the end.
        QMetaObject::invokeMethod(workbench, "loadCalculator", Q_ARG(int, 3));
        settle(150);
        auto* screen = qvariant_cast<QQuickItem*>(
            findItem(irrigation, QStringLiteral("dedicatedScreen"))->property("item"));
        QVERIFY(screen != nullptr);
        auto* run = screen->property("viewModel").value<QObject*>();
        // The run begins with one part, so two more make three, with indexes 0 to 2. Part 0 keeps
        // its type, part 1 gets type 1 and then entry 0 of the saved components, and part 2 gets
        // type 2. The type is chosen before the component is loaded.
        QMetaObject::invokeMethod(run, "addPart");
        QMetaObject::invokeMethod(run, "addPart");
        QMetaObject::invokeMethod(run, "chooseType", Q_ARG(int, 1), Q_ARG(int, 1));
        QMetaObject::invokeMethod(run, "loadComponent", Q_ARG(int, 1), Q_ARG(int, 0));
        QMetaObject::invokeMethod(run, "chooseType", Q_ARG(int, 2), Q_ARG(int, 2));
        run->setProperty("flowText", QStringLiteral("20"));
        QMetaObject::invokeMethod(run, "calculate");
        QVERIFY(run->property("hasResult").toBool());
        settle(150);
        check(QStringLiteral("page Irrigation, a run of three parts with its worksheet"));

        home_->setProperty("selectedIndex", destinationCount_ - 1);
        panel->setProperty("expanded", true);
        settle(150);
        check(QStringLiteral("page Settings, irrigation components open"));
        panel->setProperty("expanded", false);
        // Removes the saved component, so that every walk over the pages starts without it and can
        // save it under the same id again.
        QMetaObject::invokeMethod(settings, "deleteIrrigationPreset",
                                  Q_RETURN_ARG(QString, refused),
                                  Q_ARG(QString, QStringLiteral("1")));
        QMetaObject::invokeMethod(workbench, "loadCalculator", Q_ARG(int, 0));
        settle(100);
    }

    // The Landscape workbench's material estimate with whole packages and a result card, then
    // back to the form the other checks expect.
    void checkMaterialEstimate(const std::function<void(const QString&)>& check) {
        QQuickItem* landscape = findItem(home_, QStringLiteral("page-Landscape Design"))
                                    ->property("item")
                                    .value<QQuickItem*>();
        auto* workbench = landscape->property("viewModel").value<QObject*>();
        const QStringList titles = workbench->property("visibleTitles").toStringList();
        // The entry is found by its title among the visible ones, so the check does not depend on
        // its position in the picker.
        QMetaObject::invokeMethod(
            workbench, "choosePickerEntry",
            Q_ARG(int, static_cast<int>(titles.indexOf("Material quantity, weight & cost"))));
        settle(150);
        QQuickItem* page = findItem(landscape, QStringLiteral("dedicatedScreen"))
                               ->property("item")
                               .value<QQuickItem*>();
        QVERIFY(page != nullptr);
        auto* estimate = page->property("viewModel").value<QObject*>();
        // The first calculation, with whole packages on, is checked as the error state. Turning
        // them off and calculating again gives the estimate for the second check; the waste of 10
        // stays in place for both.
        estimate->setProperty("wholePackages", true);
        QMetaObject::invokeMethod(estimate, "setFieldText", Q_ARG(QString, "waste"),
                                  Q_ARG(QString, "10"));
        QMetaObject::invokeMethod(estimate, "calculate");
        settle(100);
        check(QStringLiteral("page Landscape Design, material estimate (error)"));
        estimate->setProperty("wholePackages", false);
        QMetaObject::invokeMethod(estimate, "calculate");
        QVERIFY(estimate->property("hasEstimate").toBool());
        settle(100);
        check(QStringLiteral("page Landscape Design, material estimate"));
        // Entry 0 brings the usual form back.
        QMetaObject::invokeMethod(workbench, "choosePickerEntry", Q_ARG(int, 0));
        settle(100);
    }

    // Goes through the accessibility tree depth first, adding to the caller's count and list. The
    // depth limit of 100 ends the recursion should the tree ever lead back into itself.
    void walk(QAccessibleInterface* node, const QString& page, QStringList& problems,
              int& interactive, int depth) {
        if (node == nullptr || !node->isValid() || depth > 100) {
            return;
        }
        // An invisible node hides its whole subtree from the check, so the controls of pages that
        // are not shown need no name here.
        if (node->state().invisible) {
            return;
        }
        if (isInteractive(node->role())) {
            ++interactive;
            // A name made only of spaces counts as missing, since a screen reader would have
            // nothing to say.
            if (node->text(QAccessible::Name).trimmed().isEmpty()) {
                // An accessible element need not have a QObject behind it; the role is then all
                // that can be reported.
                const QObject* object = node->object();
                problems << page + ": " + roleName(node->role()) + " " +
                                (object != nullptr ? describe(object)
                                                   : QStringLiteral("(no object)"));
            }
        }
        for (int i = 0; i < node->childCount(); ++i) {
            walk(node->child(i), page, problems, interactive, depth + 1);
        }
    }

    // The top bar, the navigation and the page shown: where Tab must reach every stop.
    QList<QQuickItem*> shownAreas() const {
        QList<QQuickItem*> areas;
        QQuickItem* stack = findItem(window_->contentItem(), QStringLiteral("appStack"));
        QQuickItem* history = findItem(stack, QStringLiteral("historyScreen"));
        // While the saved calculations are shown, they are the only area: the bars and pages
        // belong to the home screen, which is not visible then.
        if (history != nullptr && history->isVisible()) {
            areas << history;
            return areas;
        }
        const auto children = home_->childItems();
        for (QQuickItem* child : children) {
            // The container of the pages is left out here and its visible pages are added below,
            // so the stops of the bars come before those of the page.
            if (child->isVisible() && child->objectName() != QLatin1String("pages")) {
                areas << child;  // the top bar, the rail or the bar
            }
        }
        QQuickItem* pages = findItem(home_, QStringLiteral("pages"));
        const auto pageItems = pages->childItems();
        for (QQuickItem* page : pageItems) {
            if (page->isVisible()) {
                areas << page;
            }
        }
        return areas;
    }

    // Collects the expected stops from the item tree, then presses Tab from the first one until
    // the focus returns to it and compares the two lists. Real key events are sent, so the result
    // follows the application's own focus handling.
    void checkTabOrder(const QString& page, QStringList& problems) {
        QList<QQuickItem*> stops;
        const QList<QQuickItem*> areas = shownAreas();
        for (QQuickItem* area : areas) {
            collectTabStops(area, stops);
        }
        if (stops.isEmpty()) {
            problems << page + ": no Tab stop at all";
            return;
        }
        QQuickItem* first = stops.first();
        first->forceActiveFocus(Qt::TabFocusReason);
        // Without the focus on the first stop there is no starting point to recognise the end of
        // the round by, so the page is given up here.
        if (window_->activeFocusItem() != first) {
            problems << page + ": the first Tab stop cannot take the focus: " + describe(first);
            return;
        }
        // Forward until the focus comes back to the first stop.
        QList<QQuickItem*> forward{first};
        // Ten stops allow 80 presses. The surplus leaves room for focus items that are not among
        // the stops, and the limit ends a round that circles without ever coming back to the first
        // one.
        const int limit = 4 * static_cast<int>(stops.size()) + 40;
        bool cycled = false;
        for (int press = 0; press < limit; ++press) {
            QQuickItem* before = window_->activeFocusItem();
            QTest::keyClick(window_.get(), Qt::Key_Tab);
            QQuickItem* now = window_->activeFocusItem();
            if (now == first) {
                cycled = true;
                break;
            }
            if (now == nullptr || now == before) {
                problems << page + ": Tab leaves the focus stuck on " +
                                (before != nullptr ? describe(before) : QStringLiteral("nothing"));
                break;
            }
            forward << now;
        }
        // Keeps a stuck focus from being reported twice. It recognises the earlier report by its
        // wording, so the text "Tab leaves" has to stay the same in both places.
        if (!cycled && !problems.isEmpty() && problems.last().startsWith(page + ": Tab leaves")) {
            // Reported above.
        } else if (!cycled) {
            problems << page + ": Tab never came back to " + describe(first);
        }
        // Runs even when the round was not completed, so the report also names the stops that were
        // missed.
        for (QQuickItem* stop : std::as_const(stops)) {
            bool reached = false;
            for (QQuickItem* focused : std::as_const(forward)) {
                if (isInside(focused, stop)) {
                    reached = true;
                    break;
                }
            }
            if (!reached) {
                problems << page + ": Tab never reaches " + describe(stop);
            }
        }
        // Being set is enough, even to an empty value, to print the route of Tab for each page.
        if (qEnvironmentVariableIsSet("PLOTWRIGHT_TAB_TRACE")) {
            qInfo("%s: %d stops, Tab visits %d", qPrintable(page), int(stops.size()),
                  int(forward.size()));
            for (QQuickItem* focused : std::as_const(forward)) {
                qInfo("  %s", qPrintable(describe(focused)));
            }
        }
        // An incomplete round gives no order that Shift+Tab could be compared with.
        if (!cycled) {
            return;
        }
        // Backward: the same stops in the reverse order.
        first->forceActiveFocus(Qt::TabFocusReason);
        // With a forward list A, B, C and the focus on A, the first press must give C (i = 2) and
        // the second B (i = 1). Index 0 is the starting point, so the loop ends before it.
        for (qsizetype i = forward.size() - 1; i >= 1; --i) {
            // Qt reports Shift+Tab as the key Backtab with the Shift modifier, not as Tab.
            QTest::keyClick(window_.get(), Qt::Key_Backtab, Qt::ShiftModifier);
            QQuickItem* now = window_->activeFocusItem();
            if (now != forward[i]) {
                problems << page + ": Shift+Tab from " +
                                describe(i + 1 < forward.size() ? forward[i + 1] : first) +
                                " goes to " +
                                (now != nullptr ? describe(now) : QStringLiteral("nothing")) +
                                ", not back to " + describe(forward[i]);
                // After one wrong step the later ones would be compared from the wrong place, so
                // only the first is reported.
                break;
            }
        }
    }

    // Members are destroyed in reverse order, so even without cleanupTestCase the window goes
    // first, then the engine, and the data folder is removed last.
    std::unique_ptr<QTemporaryDir> dataHome_;
    std::unique_ptr<QQmlEngine> engine_;
    std::unique_ptr<QQuickWindow> window_;
    // Belongs to the window's item tree; not to be used once window_ has been reset.
    QQuickItem* home_ = nullptr;
    // The number of sections plus one for Settings, set in initTestCase; the last index is always
    // this minus one.
    int destinationCount_ = 0;
};

// Supplies main(). The include after it brings in the moc code that a Q_OBJECT class declared in a
// .cpp file needs.
QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
