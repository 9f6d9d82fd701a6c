pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Plotwright

// The calculator workbench of one catalog section; all logic is in CalculatorWorkbenchViewModel.
Item {
    id: page

    required property string sectionKey
    property real windowWidth: width
    readonly property alias viewModel: vm
    // Expanded and large windows show the result in a supporting pane beside the inputs, so it is
    // in sight the moment it is computed; narrower ones keep one column and scroll to it.
    readonly property bool twoPane: WindowSize.hasSupportingPane(windowWidth)
    // The inputs' pane (margins included): the run's part cards hold two 186 px fields side by
    // side, the estimate's two 200 px fields; the result pane takes the rest, up to a readable
    // width, except the run's, whose worksheet wants every pixel.
    readonly property real mainPaneWidth: {
        if (!twoPane)
            return width;
        if (vm.screen === CalculatorWorkbenchViewModel.IrrigationRun)
            return 460;
        return Math.max(460, Math.min(600, width * 0.42));
    }
    readonly property real supportingPaneWidth: {
        if (!twoPane)
            return 0;
        const room = width - mainPaneWidth;
        if (vm.screen === CalculatorWorkbenchViewModel.IrrigationRun)
            return room;
        return Math.min(room, WindowSize.readableWidth + 2 * supporting.sideMargin);
    }

    // A saved calculation of this section opened again; what could not be restored is said in
    // the snackbar.
    function reuse(entry: var) {
        let notice = vm.reuse(entry.calculatorKey, entry.calculator, entry.inputs);
        if (notice.length === 0 && vm.screen === CalculatorWorkbenchViewModel.IrrigationRun)
            notice = (dedicated.item as IrrigationRunWorkbenchPage).viewModel.reuse(entry.inputs);
        else if (notice.length === 0 && vm.screen === CalculatorWorkbenchViewModel.MaterialEstimate)
            notice = (dedicated.item as MaterialEstimateWorkbenchPage).viewModel.reuse(entry.inputs);
        if (notice.length > 0)
            snackbar.show(notice);
    }

    // A line of the current job opened again: its calculator and every input; calculating then
    // updates that line.
    function openJobLine(line: var) {
        let notice = vm.openJobLine(line.jobId, line.lineId);
        const run = dedicated.item as IrrigationRunWorkbenchPage;
        const material = dedicated.item as MaterialEstimateWorkbenchPage;
        if (notice.length === 0 && vm.screen === CalculatorWorkbenchViewModel.IrrigationRun && run)
            notice = run.viewModel.openJobLine(line.jobId, line.lineId);
        else if (notice.length === 0 && vm.screen === CalculatorWorkbenchViewModel.MaterialEstimate && material)
            notice = material.viewModel.openJobLine(line.jobId, line.lineId);
        if (notice.length > 0)
            snackbar.show(notice);
    }

    // "Add as new line": the reopened line stays as it was and the result becomes a new line.
    function calculateAsNewLine() {
        if (jobBar.link)
            jobBar.link.unbind();
        const run = dedicated.item as IrrigationRunWorkbenchPage;
        const material = dedicated.item as MaterialEstimateWorkbenchPage;
        if (vm.screen === CalculatorWorkbenchViewModel.Form)
            page.calculate();
        else if (vm.screen === CalculatorWorkbenchViewModel.IrrigationRun && run)
            run.calculate();
        else if (material)
            material.calculate();
    }

    // The main action of the form (the button and Enter in any field). A failed calculation takes
    // the focus to the field the error names; the result, or the error, is scrolled into view.
    function calculate() {
        vm.calculate();
        const key = vm.errorField;
        for (let i = 0; key.length > 0 && i < fieldRepeater.count; ++i) {
            const item = fieldRepeater.itemAt(i);
            if (item && item.objectName === "field-" + key) {
                item.forceActiveFocus(Qt.OtherFocusReason);
                scroller.reveal(item, vm.errorText);
                return;
            }
        }
        if (vm.errorText.length > 0)
            page.reveal(errorCard, vm.errorText);
        else if (vm.hasResult)
            page.reveal(resultCard, vm.resultTitle + ": " + vm.resultText);
    }

    // Scrolls whichever pane shows `item` to it; screen readers hear one voice for the page.
    function reveal(item: Item, announcement: string) {
        if (supporting.visible && supporting.holds(item)) {
            supporting.reveal(item, "");
            if (announcement.length > 0)
                scroller.announce(announcement);
        } else {
            scroller.reveal(item, announcement);
        }
    }

    // The dedicated screens bring their own results and new parts into view on this page.
    Connections {
        target: dedicated.item
        ignoreUnknownSignals: true
        function onRevealRequested(item: Item, announcement: string) {
            page.reveal(item, announcement);
        }
        function onNoticeRequested(message: string) {
            snackbar.show(message);
        }
    }

    CalculatorWorkbenchViewModel {
        id: vm
        sectionKey: page.sectionKey
    }

    BodyText {
        objectName: "allHiddenText"
        visible: vm.allHidden
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 40)
        horizontalAlignment: Text.AlignHCenter
        text: vm.allHiddenText
        font: Typography.bodyLarge
    }

    // Centres the two panes together when they do not take the whole width.
    readonly property real paneOffset: twoPane ? Math.max(0, (width - mainPaneWidth - supportingPaneWidth) / 2) : 0

    ScrollingPage {
        id: scroller
        objectName: "workbenchScroll"
        visible: !vm.allHidden
        x: page.paneOffset
        width: page.mainPaneWidth
        height: parent.height
        maxContentWidth: page.twoPane ? width : (page.windowWidth > 900 ? 780 : 640)

        HeadlineText {
            objectName: "sectionTitle"
            Layout.fillWidth: true
            text: vm.title
        }
        BodyText {
            objectName: "sectionDescription"
            Layout.fillWidth: true
            Layout.topMargin: 4
            text: vm.description
        }

        DropDownField {
            objectName: "calculatorPicker"
            Layout.fillWidth: true
            Layout.topMargin: 20
            label: "Calculator"
            model: vm.visibleTitles
            selectedIndex: vm.pickerIndex
            onChosen: position => vm.choosePickerEntry(position)
        }

        Item {
            Layout.preferredHeight: 20
        }
        StorageStatus {
            objectName: "statusLine"
            Layout.fillWidth: true
            Layout.bottomMargin: 10
            local: vm.controller
            text: vm.statusText
        }

        JobLineBar {
            id: jobBar
            Layout.fillWidth: true
            link: vm.screen === CalculatorWorkbenchViewModel.Form ? vm.job
                  : vm.screen === CalculatorWorkbenchViewModel.IrrigationRun
                    ? ((dedicated.item as IrrigationRunWorkbenchPage)?.viewModel.job ?? null)
                    : ((dedicated.item as MaterialEstimateWorkbenchPage)?.viewModel.job ?? null)
            onAddAsNewLine: page.calculateAsNewLine()
        }

        // The dedicated screens of the two screen entries take the place of the form here. Loaded
        // by address: Qt 6.4's Loader cannot create a component of this (bound) file.
        Loader {
            id: dedicated
            objectName: "dedicatedScreen"
            active: vm.screen !== CalculatorWorkbenchViewModel.Form
            visible: active
            Layout.fillWidth: true
            source: vm.screen === CalculatorWorkbenchViewModel.IrrigationRun
                    ? "../irrigation_run/IrrigationRunWorkbenchPage.qml"
                    : "../material/MaterialEstimateWorkbenchPage.qml"
        }

        ColumnLayout {
            id: form
            objectName: "form"
            visible: vm.screen === CalculatorWorkbenchViewModel.Form
            Layout.fillWidth: true
            spacing: 0

            Repeater {
                id: fieldRepeater
                model: vm.fields
                delegate: OutlinedTextField {
                    id: field
                    required property var model

                    objectName: "field-" + model.key
                    Layout.fillWidth: true
                    Layout.bottomMargin: 12
                    label: model.label
                    suffix: model.unit
                    text: model.text
                    inputMethodHints: Qt.ImhPreferNumbers  // numbers first; units and sums are typed too
                    errorText: model.error
                    onTextChanged: model.text = text
                    onAccepted: page.calculate()
                    trailingContent: [
                        SignButton {
                            visible: field.model.signed
                            textController: field
                        }
                    ]
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                FilledButton {
                    objectName: "calculateButton"
                    Layout.fillWidth: true
                    text: "Calculate"
                    iconName: "calculate"
                    onClicked: page.calculate()
                }
                DropDownField {
                    objectName: "decimalsDropDown"
                    Layout.preferredWidth: 120
                    label: ""
                    enabled: vm.ready
                    model: vm.decimalsLabels
                    selectedIndex: vm.decimalsIndex
                    Accessible.name: "Decimal places"
                    onChosen: position => vm.chooseDecimals(position)
                }
            }

            // The error or the result: under the button in one column, in the supporting pane
            // beside the form in two.
            ColumnLayout {
                id: formOutcome
                objectName: "formOutcome"
                parent: page.twoPane ? supporting.column : form
                visible: vm.screen === CalculatorWorkbenchViewModel.Form
                Layout.fillWidth: true
                spacing: 0

                ElevatedCard {
                    id: errorCard
                    objectName: "errorCard"
                    visible: vm.errorText.length > 0
                    Layout.fillWidth: true
                    Layout.topMargin: page.twoPane ? 0 : 16
                    padding: 16
                    ErrorText {
                        objectName: "errorText"
                        anchors.left: parent.left
                        anchors.right: parent.right
                        text: vm.errorText
                        font: Typography.bodyLarge
                    }
                }

                FilledCard {
                    id: resultCard
                    objectName: "resultCard"
                    visible: vm.hasResult
                    Layout.fillWidth: true
                    Layout.topMargin: page.twoPane && !errorCard.visible ? 0 : 16
                    padding: 18

                    ColumnLayout {
                        anchors.left: parent.left
                        anchors.right: parent.right
                        spacing: 0

                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 8
                            Text {
                                textFormat: Text.PlainText
                                objectName: "resultTitle"
                                Layout.fillWidth: true
                                text: vm.resultTitle
                                font: Typography.titleLarge
                                color: Theme.onSurface
                                wrapMode: Text.Wrap
                            }
                            IconButton {
                                objectName: "exportResultButton"
                                Layout.alignment: Qt.AlignTop
                                iconName: "picture_as_pdf"
                                tooltip: "Export PDF"
                                onClicked: resultExportDialog.open()
                            }
                            IconButton {
                                objectName: "copyResultButton"
                                Layout.alignment: Qt.AlignTop
                                iconName: "content_copy"
                                tooltip: "Copy result"
                                onClicked: {
                                    if (vm.copyResult())
                                        snackbar.show("Result copied.");
                                }
                            }
                        }
                        SelectableText {
                            objectName: "resultValue"
                            Layout.fillWidth: true
                            Layout.topMargin: 10
                            text: vm.resultText
                            font: Typography.headlineSmall
                        }
                        Text {
                            textFormat: Text.PlainText
                            Layout.topMargin: 18
                            text: "Formula"
                            font: Typography.strong
                            color: Theme.onSurface
                        }
                        SelectableText {
                            objectName: "resultFormula"
                            Layout.fillWidth: true
                            text: vm.formula
                        }
                        Text {
                            textFormat: Text.PlainText
                            Layout.topMargin: 12
                            text: "Calculation steps"
                            font: Typography.strong
                            color: Theme.onSurface
                        }
                        Repeater {
                            model: vm.steps
                            delegate: SelectableText {
                                required property int index
                                required property string modelData
                                objectName: "step-" + index
                                Layout.fillWidth: true
                                Layout.topMargin: 6
                                text: "• " + modelData
                            }
                        }
                        Text {
                            textFormat: Text.PlainText
                            objectName: "assumptionsHeading"
                            visible: vm.assumptions.length > 0
                            Layout.topMargin: 12
                            text: "Assumptions / limitations"
                            font: Typography.strong
                            color: Theme.onSurface
                        }
                        Repeater {
                            model: vm.assumptions
                            delegate: Text {
                                textFormat: Text.PlainText
                                required property int index
                                required property string modelData
                                objectName: "assumption-" + index
                                Layout.fillWidth: true
                                Layout.topMargin: 6
                                text: "• " + modelData
                                font: Typography.bodyMedium
                                color: Theme.onSurface
                                wrapMode: Text.Wrap
                            }
                        }
                    }
                }
            }
        }
    }

    // The supporting pane of two-pane layouts: the result of the form, the run or the estimate,
    // scrolling on its own, and a hint until there is one.
    ScrollingPage {
        id: supporting
        objectName: "supportingPane"
        visible: page.twoPane && !vm.allHidden
        x: scroller.x + scroller.width
        width: page.supportingPaneWidth
        height: parent.height
        maxContentWidth: width

        BodyText {
            objectName: "supportingHint"
            // Shown while the pane holds nothing else.
            visible: !page.outcomeShown
            Layout.fillWidth: true
            Layout.topMargin: 8
            horizontalAlignment: Text.AlignHCenter
            text: vm.screen === CalculatorWorkbenchViewModel.IrrigationRun
                  ? "The worksheet and the totals of the run appear here."
                  : vm.screen === CalculatorWorkbenchViewModel.MaterialEstimate
                    ? "The estimate appears here."
                    : "The result appears here, with its formula and worked steps."
            font: Typography.bodyLarge
        }
    }
    readonly property bool outcomeShown: {
        if (vm.screen === CalculatorWorkbenchViewModel.Form)
            return vm.hasResult || vm.errorText.length > 0;
        const run = dedicated.item as IrrigationRunWorkbenchPage;
        const estimate = dedicated.item as MaterialEstimateWorkbenchPage;
        return (run !== null && run.outcomeShown) || (estimate !== null && estimate.outcomeShown);
    }
    Binding {
        target: dedicated.item
        when: dedicated.item !== null
        property: "outcomeParent"
        value: page.twoPane ? supporting.column : null
    }
    // The worksheet's rows scroll under its header once it would outgrow the pane it is in,
    // leaving room for its heading and the totals.
    Binding {
        target: dedicated.item
        when: (dedicated.item as IrrigationRunWorkbenchPage) !== null
        property: "worksheetMaxHeight"
        value: Math.max(200, (page.twoPane ? supporting.height : scroller.height) - 200)
    }

    Snackbar {
        id: snackbar
        objectName: "workbenchSnackbar"
    }

    SaveDialog {
        id: resultExportDialog
        objectName: "resultExportDialog"
        title: "Export result as PDF"
        stem: "plotwright-result"
        nameFilters: ["PDF report, A4 (*.pdf)", "PDF report, Letter (*.pdf)"]
        suffixes: ["pdf", "pdf"]
        onChosen: (fileUrl, path, filterIndex) => {
            const message = vm.exportResultPdf(fileUrl, filterIndex + 1);
            exportedBar.folderOf = message.startsWith("Export failed") ? "" : path;
            exportedBar.show(message);
        }
        onFailed: message => {
            exportedBar.folderOf = "";
            exportedBar.show(message);
        }
    }
    // The export's outcome; "Open folder" shows where the file went.
    Snackbar {
        id: exportedBar
        objectName: "exportSnackbar"
        property string folderOf
        actionText: folderOf.length > 0 ? "Open folder" : ""
        onActionTriggered: resultExportDialog.openFolder(folderOf)
    }
}
