// Jobs on the screens: lines added and updated from the three calculator screens, the job sheet's
// edits and their row notifications, and the PDF estimate read back with pdftotext.
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "storage/job_totals.h"
#include "ui/calculator_workbench_view_model.h"
#include "ui/irrigation_run_workbench_view_model.h"
#include "ui/job_menu_view_model.h"
#include "ui/job_pdf.h"
#include "ui/job_sheet_view_model.h"
#include "ui/material_estimate_workbench_view_model.h"
#include "ui_test_support.h"

using namespace plotwright;
using namespace plotwright::ui;

namespace {

// Looks the section up by key, so the tests don't depend on the order of the catalogue. An unknown
// key gives -1, which entryOf would use as an index, so the key passed there has to exist.
int sectionOf(const char* key) {
    const auto& all = calculators::sections();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i].key == key) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The index counts within that one section, which is what loadCalculator takes once the same
// section has been chosen with setSectionIndex. Calculator keys carry the section as a prefix, as
// in "landscape.slope".
int entryOf(const char* section, const char* key) {
    const auto& entries = calculators::sections()[static_cast<std::size_t>(sectionOf(section))].calculators;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].key == key) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// -layout keeps the columns of a table row on one text line, which the row pattern in the PDF test
// relies on, and "-" sends the text to standard output. If the tool can't be started the text is
// empty and the checks on it fail.
QString pdfText(const QString& path) {
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    tool.waitForFinished(20000);
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// Every line carries the same figures, so totals are the line count times one line: 5 lines give
// 2.5 yd³, 35 packages and $150; 80 lines give 40 yd³, 560 packages and $2,400.
storage::Job bigJob(int lines) {
    storage::Job job;
    job.id = "j1";
    job.name = "Smith backyard";
    job.client = "Pat Smith";
    job.site = "12 Elm Street";
    for (int i = 0; i < lines; ++i) {
        storage::JobLine line;
        // Ids count from 0 and labels from 1: row 0 has id "l0" and label "Bed 1".
        line.id = "l" + std::to_string(i);
        line.calculatorKey = "landscape.material-estimate";
        line.label = "Bed " + std::to_string(i + 1);
        line.summary.material = "Mulch";
        line.summary.quantity = 0.5;
        line.summary.unit = "yd³";
        line.summary.packages = 7;
        line.summary.costUsd = 30;
        line.summary.inputs = {"Material: Mulch", "Method: areaDepth", "Area: 54 ft²"};
        // The PDF test searches for this step text under each appendix heading.
        line.summary.steps = {"Volume: 0.500 yd³"};
        job.lines.push_back(line);
    }
    return job;
}

}  // namespace

// Qt Test calls init() before each test function, so each one starts with a fresh controller and
// an empty current job, and line counts begin at zero.
class JobTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testing::ControllerHarness> h;

    // A loaded controller with the job "Smith backyard" current.
    void startJob() {
        // The new harness is built before the assignment destroys the one left by the previous
        // test.
        h = std::make_unique<testing::ControllerHarness>();
        h->load();
        JobMenuViewModel menu;
        menu.setController(h->model.get());
        QCOMPARE(menu.currentName(), QStringLiteral("No job"));
        // An empty string means success. The spaces around the name are trimmed, and the new job
        // becomes the current one at once.
        QCOMPARE(menu.createJob(QStringLiteral("  Smith backyard "), QStringLiteral("Pat"),
                                QString(), QString()),
                 QString());
        QCOMPARE(menu.currentName(), QStringLiteral("Smith backyard"));
        // A name of spaces alone is refused, and the message to show comes back as the return
        // value.
        QCOMPARE(menu.createJob(QStringLiteral("   "), {}, {}, {}),
                 QStringLiteral("Enter a name for the job."));
    }

    // Dereferences without a check, so it may only be called while a job is current;
    // nothingIsAddedWithoutAJob asks the model directly for that reason.
    const storage::Job& current() { return *h->model->currentJob(); }

private slots:
    void init() { startJob(); }

    void formLinesAreAddedThenUpdatedWhenReopened() {
        CalculatorWorkbenchViewModel form;
        form.setController(h->model.get());
        // The section comes first, because the index given to loadCalculator counts within it.
        form.setSectionIndex(sectionOf("landscape"));
        form.loadCalculator(entryOf("landscape", "landscape.slope"));
        QCOMPARE(form.selectedTitle(), QStringLiteral("Slope / grade"));
        form.setFieldText(0, QStringLiteral("2.5"));
        // The form is not bound to a line, so two calculations with the same texts make two lines,
        // numbered 1 and 2 in their labels.
        form.calculate();
        form.calculate();
        QCOMPARE(current().lines.size(), 2u);
        // This reference is last read when the line is reopened; the checks after the update fetch
        // the line again through current().
        const storage::JobLine& first = current().lines[0];
        QCOMPARE(first.label, std::string("Slope / grade 1"));
        QCOMPARE(current().lines[1].label, std::string("Slope / grade 2"));
        // The typed text is stored under the field's key, not a parsed number.
        QCOMPARE(first.fields.front(), (std::pair<std::string, std::string>("rise", "2.5")));
        QCOMPARE(first.summary.unit, std::string("%"));

        // Reopened in another workbench of the section, every text comes back; calculating again
        // updates the line in place, and Undo puts the old one back.
        CalculatorWorkbenchViewModel other;
        other.setController(h->model.get());
        other.setSectionIndex(sectionOf("landscape"));
        const QString jobId = QString::fromStdString(current().id);
        // An empty string again means success. Opening also binds the workbench to the line, which
        // makes the next calculation replace it instead of adding one.
        QCOMPARE(other.openJobLine(jobId, QString::fromStdString(first.id)), QString());
        QCOMPARE(other.selectedTitle(), QStringLiteral("Slope / grade"));
        QCOMPARE(other.fieldText(0), QStringLiteral("2.5"));
        QVERIFY(other.job()->bound());
        other.setFieldText(0, QStringLiteral("3"));
        // The spy is set up after the reopening, so the first message it holds comes from the
        // calculation below.
        QSignalSpy recorded(other.job(), &JobLink::recorded);
        other.calculate();
        QCOMPARE(current().lines.size(), 2u);
        QCOMPARE(keyedText(current().lines[0].fields, "rise"), std::optional<std::string>("3"));
        QCOMPARE(recorded.takeFirst().at(0).toString(),
                 QStringLiteral("Updated “Slope / grade 1” in Smith backyard."));
        // Undo restores the stored line only; the form isn't read back here.
        other.job()->undo();
        QCOMPARE(keyedText(current().lines[0].fields, "rise"), std::optional<std::string>("2.5"));

        // "Add as new line" leaves the reopened line and adds a third.
        other.job()->unbind();
        other.calculate();
        QCOMPARE(current().lines.size(), 3u);
        QCOMPARE(current().lines[2].label, std::string("Slope / grade 3"));
    }

    // A line typed in one unit system reopens with the same lengths under the other.
    void linesReopenWithTheirQuantitiesAfterTheUnitsChange() {
        h->model->setUnitSystem(QStringLiteral("metric"));
        CalculatorWorkbenchViewModel form;
        form.setController(h->model.get());
        form.setSectionIndex(sectionOf("landscape"));
        form.loadCalculator(entryOf("landscape", "landscape.slope"));
        form.setFieldText(0, QStringLiteral("0.9144"));  // 3 ft rise, typed in metres
        form.calculate();
        QCOMPARE(current().lines.size(), 1u);
        // The unit system is stored among the line's fields, so the reopening can tell that 0.9144
        // was in metres.
        QCOMPARE(keyedText(current().lines[0].fields, "units"), std::optional<std::string>("metric"));

        h->model->setUnitSystem(QStringLiteral("usCustomary"));
        CalculatorWorkbenchViewModel other;
        other.setController(h->model.get());
        other.setSectionIndex(sectionOf("landscape"));
        QCOMPARE(other.openJobLine(QString::fromStdString(current().id),
                                   QString::fromStdString(current().lines[0].id)),
                 QString());
        // 0.9144 m ÷ 0.3048 = 3 ft, written without trailing zeros.
        QCOMPARE(other.fieldText(0), QStringLiteral("3"));
    }

    void nothingIsAddedWithoutAJob() {
        JobMenuViewModel menu;
        menu.setController(h->model.get());
        // Closing leaves the job stored but no longer current, which is why jobs() still has a
        // first entry below.
        menu.closeJob();
        CalculatorWorkbenchViewModel form;
        form.setController(h->model.get());
        form.setSectionIndex(sectionOf("landscape"));
        form.calculate();
        // Checked first, so that the missing line can't be explained by a calculation that failed.
        QVERIFY(form.hasResult());
        QCOMPARE(h->model->currentJob(), nullptr);
        QCOMPARE(h->model->data().jobs().front()->lines.size(), 0u);
    }

    void estimateLinesKeepWasteSwitchesAndMaterial() {
        // Mulch sold in 2 ft³ bags of 39 lb at $4.65.
        storage::MaterialPreset mulch;
        mulch.packageVolume = 2;
        mulch.packageWeight = 39;
        mulch.packagePrice = 4.65;
        // The preset is stored before the workbench is made. No package field is typed below, so
        // the bag size, weight and price behind the expected figures come from it.
        h->model->controller().setMaterialPreset("mulch", mulch);
        MaterialEstimateWorkbenchViewModel estimate;
        estimate.setController(h->model.get());
        const int mulchIndex = static_cast<int>(estimate.materialNames().indexOf("Mulch"));
        estimate.chooseMaterial(mulchIndex);
        // Mode 1 works from an area and a depth, the two sizes typed next.
        estimate.chooseMode(1);
        estimate.setFieldText(QStringLiteral("area"), QStringLiteral("81"));
        estimate.setFieldText(QStringLiteral("depth"), QStringLiteral("3"));
        estimate.setFieldText(QStringLiteral("waste"), QStringLiteral("10"));
        // Rounds the bags up: 22.275 ft³ ÷ 2 ft³ = 11.14, so 12, and weight and cost are then
        // counted on 12 full bags.
        estimate.setWholePackages(true);
        estimate.calculate();
        QVERIFY2(estimate.hasEstimate(), qPrintable(estimate.errorText()));
        QCOMPARE(current().lines.size(), 1u);
        // Taken as a copy, so its id and figures stay at hand while the job changes.
        const storage::JobLine line = current().lines[0];
        QCOMPARE(line.label, std::string("Material estimate 1"));
        QCOMPARE(line.summary.material, std::string("Mulch"));
        // 81 ft² × 0.25 ft = 20.25 ft³ (0.75 yd³); with 10 % waste 22.275 ft³: 12 bags.
        QCOMPARE(*line.summary.packages, 12.0);
        QCOMPARE(*line.summary.weightLb, 12 * 39.0);
        QCOMPARE(*line.summary.costUsd, 55.8);  // 12 × 4.65, as written
        // The quantity includes the waste but not the rounding to whole bags: 22.275 ÷ 27 = 0.825
        // yd³, not the 24 ft³ that 12 bags hold.
        QCOMPARE(*line.summary.quantity, 0.825);

        // Everything changed, then the line reopened: every input exactly as it was.
        estimate.chooseMaterial(0);
        // Each input is moved off its stored value, so the checks after the reopening can't pass
        // on leftovers.
        estimate.chooseMode(2);
        estimate.setWholePackages(false);
        estimate.setFieldText(QStringLiteral("waste"), QStringLiteral(""));
        estimate.setFieldText(QStringLiteral("area"), QStringLiteral("9"));
        QCOMPARE(estimate.openJobLine(QString::fromStdString(current().id),
                                      QString::fromStdString(line.id)),
                 QString());
        QCOMPARE(estimate.materialIndex(), mulchIndex);
        QCOMPARE(estimate.modeIndex(), 1);
        QVERIFY(estimate.wholePackages());
        QVERIFY(!estimate.useCoverage());
        QCOMPARE(estimate.fieldText(QStringLiteral("area")), QStringLiteral("81"));
        QCOMPARE(estimate.fieldText(QStringLiteral("waste")), QStringLiteral("10"));
        // 20.25 ft³ with 20 % waste is 24.3 ft³, or 12.15 bags, so 13. The count stays at one line
        // because the reopening bound the workbench to it.
        estimate.setFieldText(QStringLiteral("waste"), QStringLiteral("20"));
        estimate.calculate();
        QCOMPARE(current().lines.size(), 1u);
        QCOMPARE(*current().lines[0].summary.packages, 13.0);
    }

    // A material line typed in metric: its texts and summary say metric, its figures stay in US
    // units for the sheet, and it reopens with the same amounts under US customary.
    void metricEstimateLineReopensUnderUsCustomary() {
        h->model->setUnitSystem(QStringLiteral("metric"));
        MaterialEstimateWorkbenchViewModel estimate;
        estimate.setController(h->model.get());
        // A comma is accepted as the decimal separator, and the text is kept as typed.
        estimate.setFieldText(QStringLiteral("length"), QStringLiteral("6,5"));
        estimate.setFieldText(QStringLiteral("width"), QStringLiteral("3,2"));
        // Depth is typed in millimetres here, while length and width are in metres.
        estimate.setFieldText(QStringLiteral("depth"), QStringLiteral("75"));
        estimate.setFieldText(QStringLiteral("price"), QStringLiteral("40"));
        estimate.calculate();
        QVERIFY2(estimate.hasEstimate(), qPrintable(estimate.errorText()));
        QCOMPARE(current().lines.size(), 1u);
        const storage::JobLine line = current().lines[0];
        QCOMPARE(keyedText(line.fields, "units"), std::optional<std::string>("metric"));
        QCOMPARE(keyedText(line.fields, "length"), std::optional<std::string>("6,5"));
        QCOMPARE(QString::fromStdString(line.summary.result), QStringLiteral("Volume: 1.560 m³"));
        // The result text speaks metric but the stored quantity doesn't, so lines typed in either
        // system can be added up on one sheet.
        QCOMPARE(line.summary.unit, std::string("yd³"));
        // 6.5 m × 3.2 m × 0.075 m = 1.56 m³.
        QVERIFY2(qAbs(*line.summary.quantity - 1.56 / 0.764554857984) < 1e-6, qPrintable(QString::number(*line.summary.quantity, 'g', 17)));
        // The price is per cubic metre: 1.56 m³ × 40 = 62.40. Money needs no conversion.
        QVERIFY(qAbs(*line.summary.costUsd - 62.4) < 1e-9);
        QCOMPARE(line.summary.inputs.at(2), std::string("Length: 6,5 m"));

        h->model->setUnitSystem(QStringLiteral("usCustomary"));
        MaterialEstimateWorkbenchViewModel other;
        other.setController(h->model.get());
        QCOMPARE(other.openJobLine(QString::fromStdString(current().id),
                                   QString::fromStdString(line.id)),
                 QString());
        // Converted texts are rounded to four decimals: 6.5 m ÷ 0.3048 = 21.3255 ft, 3.2 m ÷
        // 0.3048 = 10.4987 ft, 75 mm ÷ 25.4 = 2.9528 in. The price goes the other way, 40 ×
        // 0.764555 = 30.5822 per cubic yard.
        QCOMPARE(other.fieldText(QStringLiteral("length")), QStringLiteral("21.3255"));
        QCOMPARE(other.fieldText(QStringLiteral("width")), QStringLiteral("10.4987"));
        QCOMPARE(other.fieldText(QStringLiteral("depth")), QStringLiteral("2.9528"));
        QCOMPARE(other.fieldText(QStringLiteral("price")), QStringLiteral("30.5822"));
        other.calculate();
        // The rounding of the texts doesn't reach the three decimals shown: 1.56 m³ is 2.0404 yd³.
        QCOMPARE(other.volumeLine(), QStringLiteral("Volume: 2.040 yd³"));
        // The reopened line is updated, now without the metric mark.
        QCOMPARE(current().lines.size(), 1u);
        QCOMPARE(keyedText(current().lines[0].fields, "units"), std::optional<std::string>());
    }

    void runLinesKeepJointKindsAndEveryText() {
        IrrigationRunWorkbenchViewModel run;
        run.setController(h->model.get());
        // A run starts with one part, so the first added part has index 1 and the second index 2.
        run.addPart();
        run.chooseType(1, 1);                  // a joint
        run.chooseJointKind(1, 3);             // Tee
        run.setPartText(1, QStringLiteral("k"), QStringLiteral("1.8"));
        run.addPart();
        run.chooseType(2, 4);  // an outlet
        run.setPartText(2, QStringLiteral("outlet"), QStringLiteral("4"));
        run.setPartText(2, QStringLiteral("length"), QStringLiteral("33"));  // hidden, kept
        run.calculate();
        QVERIFY2(run.hasResult(), qPrintable(run.errorText()));
        QCOMPARE(current().lines.size(), 1u);
        const storage::JobLine line = current().lines[0];
        QCOMPARE(line.label, std::string("Irrigation run 1"));
        QCOMPARE(line.parts.size(), 3u);
        // The kind is stored by its word, not by the picker index 3 used above.
        QCOMPARE(keyedText(line.parts[1], "jointKind"), std::optional<std::string>("tee"));
        QVERIFY(line.summary.endPressurePsi);

        IrrigationRunWorkbenchViewModel reopened;
        reopened.setController(h->model.get());
        QCOMPARE(reopened.openJobLine(QString::fromStdString(current().id),
                                      QString::fromStdString(line.id)),
                 QString());
        // The stored parts replace the one a new run starts with; appending them would give four.
        QCOMPARE(reopened.partCount(), 3);
        QCOMPARE(reopened.drafts()->draft(1).jointKind, calculators::IrrigationJointKind::tee);
        QCOMPARE(reopened.drafts()->draft(2).lengthText, std::string("33"));
        reopened.calculate();
        QCOMPARE(current().lines.size(), 1u);
        // Equal totals show that the reopened texts lead to the same calculation, not just to the
        // same drafts.
        QCOMPARE(reopened.totals(), run.totals());
    }

    void sheetEditsAnnounceOnlyTheRowsTheyTouch() {
        // The five-line job takes over the id and name of the current job, so putJob replaces that
        // job and it stays current.
        h->model->putJob([&] {
            storage::Job job = bigJob(5);
            job.id = current().id;
            job.name = current().name;
            return job;
        }());
        JobSheetViewModel sheet;
        sheet.setLocal(h->model.get());
        QCOMPARE(sheet.count(), 5);
        auto* rows = sheet.lines();
        // The spies are attached once the sheet has filled its rows, so they count only the edits
        // below.
        QSignalSpy moved(rows, &QAbstractItemModel::rowsMoved);
        QSignalSpy removed(rows, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(rows, &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(rows, &QAbstractItemModel::modelReset);

        QCOMPARE(sheet.setLabel(2, QStringLiteral("Front bed")), QString());
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 2);
        // A blank label is not an error: the return value is empty as well, and the row keeps
        // "Front bed".
        QCOMPARE(sheet.setLabel(2, QStringLiteral("   ")), QString());  // blank keeps the label
        QCOMPARE(rows->data(rows->index(2), JobLinesModel::LabelRole).toString(),
                 QStringLiteral("Front bed"));

        // The second argument is the row where the line ends up: "Bed 1" goes from 0 to 3 and the
        // three rows between move up by one.
        sheet.moveLine(0, 3);
        QCOMPARE(moved.size(), 1);
        QCOMPARE(rows->data(rows->index(3), JobLinesModel::LabelRole).toString(),
                 QStringLiteral("Bed 1"));
        sheet.removeLine(3);
        QCOMPARE(removed.size(), 1);
        QCOMPARE(sheet.count(), 4);
        // Undo puts the line back in the row it was taken from, announced as one insertion.
        sheet.undo();
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(rows->data(rows->index(3), JobLinesModel::LabelRole).toString(),
                 QStringLiteral("Bed 1"));
        // A reset would make a view rebuild all its rows, so none of the edits may fall back on
        // one.
        QCOMPARE(reset.size(), 0);
        // Lines are added up by material, so the renamed row still counts: 5 × 0.5 yd³, 5 × 7
        // packages and 5 × $30.
        QCOMPARE(sheet.totalLines().first(),
                 QStringLiteral("Mulch · 5 lines · 2.50 yd³ · 35 packages · $150.00"));

        // Deleting the job, asked by the page first, can be taken back: current again.
        sheet.deleteJob();
        QVERIFY(!sheet.hasJob());
        QCOMPARE(h->model->data().jobs().size(), 0u);
        sheet.undo();
        QVERIFY(sheet.hasJob());
        QCOMPARE(sheet.count(), 5);
    }

    void fileStemsAreSafeEverywhere() {
        // The name is lower-cased, each run of spaces and punctuation becomes one hyphen, and none
        // is left at the ends, so path separators vanish. The "job" prefix also keeps reserved
        // device names such as CON from standing alone. Accented letters stay, and an empty name
        // gives the prefix without a hyphen.
        const std::pair<const char*, const char*> cases[] = {
            {"Smith backyard", "job-smith-backyard"},
            {"../../etc/passwd", "job-etc-passwd"},
            {"CON", "job-con"},
            {"Jardín  Pérez: fase 2", "job-jardín-pérez-fase-2"},
            {"", "job"},
        };
        for (const auto& [name, stem] : cases) {
            QCOMPARE(JobSheetViewModel::fileStemOf(QString::fromUtf8(name)), QString::fromUtf8(stem));
        }
    }

    void pdfEstimateHoldsEveryLineWholeOnItsPage() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("estimate.pdf"));
        const storage::Job job = bigJob(80);
        // The date is passed in, so the date printed on the estimate doesn't depend on the day of
        // the run.
        QVERIFY(writeJobEstimatePdf(path, job, QPageSize::A4,
                                    QDateTime(QDate(2026, 12, 18), QTime(9, 0))));
        const QString text = pdfText(path);
        QVERIFY2(text.contains(QStringLiteral("Estimate: Smith backyard")), qPrintable(text.left(400)));
        QVERIFY(text.contains(QStringLiteral("Client: Pat Smith")));
        QVERIFY(text.contains(QStringLiteral("Site: 12 Elm Street")));
        QVERIFY(text.contains(QStringLiteral("Date: 2026-12-18")));
        QVERIFY(text.contains(QStringLiteral("Mulch · 80 lines · 40.00 yd³ · 560 packages · $2,400.00")));
        QVERIFY(text.contains(QStringLiteral("Total cost: $2,400.00")));
        // Pages are split by form feeds: every table row keeps its label and figures together,
        // and every appendix entry its heading and steps.
        const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        // With fewer pages, the search for broken rows and entries would prove little.
        QVERIFY(pages.size() > 2);
        const int count = static_cast<int>(pages.size());
        for (int i = 0; i < count; ++i) {
            // The footer carries the total too, so a wrong count shows on every page. The empty
            // piece after the last form feed was skipped, or it would be counted as a page.
            QVERIFY2(pages[i].contains(QStringLiteral("Page %1 of %2").arg(i + 1).arg(count)),
                     qPrintable(pages[i].right(200)));
        }
        for (int n = 1; n <= 80; ++n) {
            // The .* doesn't cross a line break, so the row's label and quantity must share a
            // line. The space required after "Bed 1" keeps it from matching "Bed 10".
            const QRegularExpression row(QStringLiteral("\\n\\s*%1\\s+Bed %1\\s+Material quantity.*0\\.50 yd³\\s+7\\s+\\$30\\.00").arg(n));
            // Allows one to eight whole lines between the heading and the volume step.
            const QRegularExpression entry(QStringLiteral("%1\\. Bed %1 — Material quantity, weight & cost\\n(?:.*\\n){1,8}.*Volume: 0\\.500 yd³").arg(n));
            bool rowWhole = false;
            bool entryWhole = false;
            // Pages are searched one at a time: a row or entry split over a page break matches on
            // neither page, and its flag stays false.
            for (const QString& page : pages) {
                rowWhole = rowWhole || row.match(page).hasMatch();
                entryWhole = entryWhole || entry.match(page).hasMatch();
            }
            QVERIFY2(rowWhole, qPrintable(QStringLiteral("row %1").arg(n)));
            QVERIFY2(entryWhole, qPrintable(QStringLiteral("appendix entry %1").arg(n)));
        }
    }
};

QTEST_MAIN(JobTest)
#include "job_test.moc"
