import QtQuick
import QtTest
import Plotwright

// The saved calculations page over a real controller: entries recorded by the keypad appear,
// open, delete, and the history clears only after confirmation.
Item {
    id: root
    width: 900
    height: 1000

    Component {
        id: modelComponent
        LocalDataModel {}
    }
    Component {
        id: historyComponent
        LocalHistoryViewModel {}
    }
    Component {
        id: screenComponent
        LocalHistoryPage {
            anchors.fill: parent
        }
    }
    Component {
        id: scopedKeypad
        LocalDataScope {
            property alias page: keypadPage
            width: 500
            height: 900
            BasicKeypadPage {
                id: keypadPage
                anchors.fill: parent
            }
        }
    }
    SignalSpy {
        id: backSpy
        signalName: "back"
    }

    TestCase {
        name: "LocalHistoryPage"
        when: windowShown

        function loadedModel() {
            const model = createTemporaryObject(modelComponent, root);
            model.initialize();
            tryCompare(model, "ready", true);
            createTemporaryObject(historyComponent, root, { local: model }).clearHistory();
            compare(model.historyCount, 0);
            return model;
        }

        // Evaluates each expression on a keypad bound to the model, so each is recorded.
        function record(model, expressions) {
            const scope = createTemporaryObject(scopedKeypad, root, { controller: model, visible: false });
            for (const expression of expressions) {
                scope.page.viewModel.press("AC");
                for (const character of expression)
                    scope.page.viewModel.press(character);
                scope.page.viewModel.press("=");
            }
            scope.destroy();
        }

        function card(screen, index) {
            const found = findChild(screen, "historyCard-" + index);
            verify(found, "card " + index);
            return found;
        }

        // A card's details are made when it opens and let go when it closes.
        function detailsShown(item) {
            const details = findChild(item, "historyCardDetails");
            return details !== null && details.visible;
        }

        function texts(item, objectName) {
            return findChild(item, objectName).text;
        }

        function test_emptyHistory() {
            const screen = createTemporaryObject(screenComponent, root, { local: loadedModel() });
            compare(texts(screen, "topBarTitle"), "Saved calculations");
            const empty = findChild(screen, "historyEmptyText");
            verify(empty.visible);
            compare(empty.text,
                    "No saved calculations yet. Successful calculations are saved automatically on this device.");
            verify(!findChild(screen, "clearAllButton").visible);
            verify(!findChild(screen, "historyList").visible);
        }

        function test_cardsOpenAndDelete() {
            const model = loadedModel();
            const screen = createTemporaryObject(screenComponent, root, { local: model });
            record(model, ["1+1"]);
            tryVerify(() => !findChild(screen, "historyEmptyText").visible);
            const clearAll = findChild(screen, "clearAllButton");
            verify(clearAll.visible);
            compare(clearAll.text, "Clear all");
            compare(clearAll.iconName, "delete_sweep");

            const first = card(screen, 0);
            compare(texts(first, "historyCardTitle"), "Basic Calculator • Expression");
            verify(/^2 · \d{4}-\d\d-\d\d \d\d:\d\d$/.test(texts(first, "historyCardSubtitle")),
                   texts(first, "historyCardSubtitle"));
            verify(!detailsShown(first));

            waitForRendering(screen);
            mouseClick(first, 40, 20);
            verify(detailsShown(first));
            const details = findChild(first, "historyCardDetails");
            compare(texts(first, "historyCardFormula"), "1+1");
            // In reading order: the inputs, then the formula and steps (beside them in a wide card).
            const lines = [];
            for (const column of [findChild(details, "historyCardInputs"), findChild(details, "historyCardWork")]) {
                for (let i = 0; i < column.children.length; ++i) {
                    const child = column.children[i];
                    if (child.text !== undefined && child.visible)
                        lines.push(child.text);
                }
            }
            compare(lines, ["Recorded inputs", "• 1+1", "Formula", "1+1", "Calculation steps", "• 1+1 = 2"]);
            // Then the card's actions, in their row at the right.
            const reuse = findChild(first, "reuseEntryButton");
            const remove = findChild(first, "deleteEntryButton");
            compare([reuse.text, remove.text], ["Open in calculator", "Delete entry"]);
            verify(reuse.mapToItem(details, 0, 0).x < remove.mapToItem(details, 0, 0).x);
            mouseClick(first, 40, 20);
            verify(!detailsShown(first));

            record(model, ["2*3", "7-1"]);
            tryCompare(model, "historyCount", 3);
            compare(texts(card(screen, 0), "historyCardSubtitle").split(" · ")[0], "6");
            mouseClick(card(screen, 0), 40, 20);
            mouseClick(card(screen, 2), 40, 20);
            waitForRendering(screen);
            verify(!detailsShown(card(screen, 1)));
            mouseClick(card(screen, 1), 40, 20);
            waitForRendering(screen);
            const deleteButton = findChild(card(screen, 1), "deleteEntryButton");
            verify(deleteButton.visible);
            compare(deleteButton.iconName, "delete");
            mouseClick(deleteButton);
            compare(model.historyCount, 2);
            // The card above keeps its state; the one that moved up starts collapsed.
            verify(detailsShown(card(screen, 0)));
            compare(texts(card(screen, 1), "historyCardSubtitle").split(" · ")[0], "2");
            verify(!detailsShown(card(screen, 1)));

            waitForRendering(screen);
            mouseClick(findChild(card(screen, 0), "deleteEntryButton"));
            mouseClick(card(screen, 0), 40, 20);
            waitForRendering(screen);
            mouseClick(findChild(card(screen, 0), "deleteEntryButton"));
            compare(model.historyCount, 0);
            verify(findChild(screen, "historyEmptyText").visible);
            verify(!findChild(screen, "clearAllButton").visible);
        }

        function test_clearAllAsksFirst() {
            const model = loadedModel();
            record(model, ["1+2", "3+4"]);
            const screen = createTemporaryObject(screenComponent, root, { local: model });
            const dialog = findChild(screen, "clearHistoryDialog");
            verify(dialog);

            mouseClick(findChild(screen, "clearAllButton"));
            tryCompare(dialog, "opened", true);
            compare(dialog.title, "Clear calculation history?");
            compare(dialog.contentItem.text,
                    "This removes all locally saved calculations on this device. Material presets and settings remain.");
            const cancel = findChild(dialog.footer, "clearHistoryCancel");
            const confirm = findChild(dialog.footer, "clearHistoryConfirm");
            compare(cancel.text, "Cancel");
            compare(confirm.text, "Clear history");
            compare(confirm.containerColor, Theme.primary);
            mouseClick(cancel);
            tryCompare(dialog, "visible", false);
            compare(model.historyCount, 2);

            mouseClick(findChild(screen, "clearAllButton"));
            tryCompare(dialog, "opened", true);
            keyClick(Qt.Key_Escape);
            tryCompare(dialog, "visible", false);
            compare(model.historyCount, 2);

            mouseClick(findChild(screen, "clearAllButton"));
            tryCompare(dialog, "opened", true);
            mouseClick(confirm);
            tryCompare(dialog, "visible", false);
            compare(model.historyCount, 0);
            verify(findChild(screen, "historyEmptyText").visible);
        }

        function test_backButton() {
            const screen = createTemporaryObject(screenComponent, root, { local: loadedModel() });
            backSpy.clear();
            backSpy.target = screen;
            mouseClick(findChild(screen, "back"));
            compare(backSpy.count, 1);
        }
    }
}
