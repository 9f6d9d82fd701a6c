#pragma once

#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>
#include <string>
#include <vector>

#include "calculators/catalog.h"
#include "core/calculation_result.h"
#include "storage/job.h"
#include "ui/form_fields_model.h"
#include "ui/job_link.h"
#include "ui/local_data_model.h"
#include "ui/screen_errors.h"
#include "ui/session_recorder.h"

namespace plotwright::ui {

// The page of one catalog section (all but Basic): pick a visible entry, fill its fields,
// calculate, show the result and record it. The QML view only lays this out.
class CalculatorWorkbenchViewModel : public plotwright::ui::ScopedViewModel,
                                     public SessionParticipant {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString sectionKey READ sectionKey WRITE setSectionKey NOTIFY sectionChanged)
    Q_PROPERTY(int sectionIndex READ sectionIndex WRITE setSectionIndex NOTIFY sectionChanged)
    Q_PROPERTY(QString title READ title NOTIFY sectionChanged)
    Q_PROPERTY(QString description READ description NOTIFY sectionChanged)
    Q_PROPERTY(QString allHiddenText READ allHiddenText NOTIFY sectionChanged)
    Q_PROPERTY(int selectedCalculator READ selectedCalculator NOTIFY calculatorChanged)
    Q_PROPERTY(QString selectedTitle READ selectedTitle NOTIFY calculatorChanged)
    Q_PROPERTY(QString selectedKey READ selectedKey NOTIFY calculatorChanged)
    Q_PROPERTY(Screen screen READ screen NOTIFY calculatorChanged)
    Q_PROPERTY(plotwright::ui::FormFieldsModel* fields READ fields CONSTANT)
    Q_PROPERTY(QList<int> visibleIndexes READ visibleIndexes NOTIFY visibilityChanged)
    Q_PROPERTY(QStringList visibleTitles READ visibleTitles NOTIFY visibilityChanged)
    Q_PROPERTY(bool allHidden READ allHidden NOTIFY visibilityChanged)
    Q_PROPERTY(int pickerIndex READ pickerIndex NOTIFY pickerChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY storageChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY storageChanged)
    Q_PROPERTY(int decimals READ decimals NOTIFY decimalsChanged)
    Q_PROPERTY(int decimalsIndex READ decimalsIndex NOTIFY decimalsChanged)
    Q_PROPERTY(QStringList decimalsLabels READ decimalsLabels CONSTANT)
    Q_PROPERTY(QString errorText READ errorText NOTIFY outcomeChanged)
    Q_PROPERTY(bool hasResult READ hasResult NOTIFY outcomeChanged)
    Q_PROPERTY(QString resultTitle READ resultTitle NOTIFY outcomeChanged)
    Q_PROPERTY(QString resultText READ resultText NOTIFY resultTextChanged)
    Q_PROPERTY(QString errorField READ errorField NOTIFY outcomeChanged)
    Q_PROPERTY(QString formula READ formula NOTIFY outcomeChanged)
    Q_PROPERTY(QStringList steps READ steps NOTIFY outcomeChanged)
    Q_PROPERTY(QStringList assumptions READ assumptions NOTIFY outcomeChanged)
    Q_PROPERTY(bool metric READ metric NOTIFY unitsChanged)
    // The current job this form adds its results to.
    Q_PROPERTY(plotwright::ui::JobLink* job READ job CONSTANT)

public:
    // What the page shows below the status line for the chosen entry.
    enum Screen { Form, IrrigationRun, MaterialEstimate };
    Q_ENUM(Screen)

    explicit CalculatorWorkbenchViewModel(QObject* parent = nullptr);

    // The catalog key of the section ("landscape"); empty before one is bound.
    QString sectionKey() const;
    // Binds the workbench to the section of that key: loads entry 0, then runs the visibility
    // pass. An unknown key binds none.
    void setSectionKey(const QString& key);
    int sectionIndex() const { return sectionIndex_; }
    void setSectionIndex(int index);

    QString title() const;
    QString description() const;
    QString allHiddenText() const;
    int selectedCalculator() const { return selectedCalculator_; }
    QString selectedTitle() const;
    // The catalog key of the chosen entry ("landscape.slope").
    QString selectedKey() const;
    Screen screen() const;
    // One row per input of the chosen entry.
    FormFieldsModel* fields() { return &fields_; }
    QList<int> visibleIndexes() const { return visibleIndexes_; }
    QStringList visibleTitles() const;
    bool allHidden() const { return visibleIndexes_.isEmpty(); }
    // Position of the chosen entry in the picker, -1 when it is not visible.
    int pickerIndex() const {
        return static_cast<int>(visibleIndexes_.indexOf(selectedCalculator_));
    }

    bool ready() const;
    // The status line; empty when nothing is to be shown.
    QString statusText() const;
    int decimals() const;
    // The unit system fields are typed in and results shown in.
    core::UnitSystem units() const;
    bool metric() const { return units() == core::UnitSystem::metric; }
    int decimalsIndex() const;
    static QStringList decimalsLabels();

    QString errorText() const { return error_ ? error_->message : QString(); }
    // The key of the input the error is about; empty when it names none.
    QString errorField() const { return error_ ? error_->field : QString(); }
    bool hasResult() const { return result_.has_value(); }
    QString resultTitle() const;
    // The result's formatted text for the document's current decimals.
    QString resultText() const;
    QString formula() const;
    QStringList steps() const;
    QStringList assumptions() const;

    Q_INVOKABLE void loadCalculator(int index);
    // Chooses the entry of that catalog key, when it belongs to this section; false otherwise.
    Q_INVOKABLE bool loadCalculatorByKey(const QString& key);
    // Chooses the entry at this position of the picker.
    Q_INVOKABLE void choosePickerEntry(int position);
    QString fieldText(int input) const { return fields_.text(input); }
    void setFieldText(int input, const QString& text) { fields_.setText(input, text); }
    Q_INVOKABLE void calculate();
    // A saved calculation of this section opened again: chooses the calculator of that key and,
    // for a form, fills each field from the recorded line with its label. `recordedTitle` is the
    // title the record carries, for the message when the key is empty (the catalog no longer
    // has it). Returns what the user should know: fields left at their default, or why nothing
    // was opened; empty when all went well. A dedicated screen's entry is only chosen; its
    // screen reads the lines itself.
    Q_INVOKABLE QString reuse(const QString& calculatorKey, const QString& recordedTitle,
                              const QStringList& inputs);
    // The shown result as plain text: title, value with unit, formula, steps, assumptions and
    // the inputs as they were read; empty without a result.
    Q_INVOKABLE QString resultPlainText() const;
    // Puts resultPlainText on the clipboard; false when there was nothing to copy.
    Q_INVOKABLE bool copyResult() const;
    // "Export PDF" of the result card: format 1 is A4, 2 Letter. Returns the message for the
    // user.
    Q_INVOKABLE QString exportResultPdf(const QUrl& file, int format) const;
    // The decimals drop-down: the precision at this position of decimalsLabels.
    Q_INVOKABLE void chooseDecimals(int position);

    // The chosen calculator of the section and, for a form, its field texts under the
    // calculator's key; the other calculators of the section keep nothing (choosing one starts
    // it afresh). A dedicated screen keeps its own page.
    void writeSession(storage::SessionRecord& record) const override;
    // Chooses the recorded calculator when it is still shown, and fills its fields.
    void readSession(const storage::SessionRecord& record) override;
    JobLink* job() { return &job_; }
    // The shown result as a job line: the calculator's key, every field text as typed by input
    // key, and what the sheet shows; none without a result.
    const std::optional<storage::JobLine>& shownJobLine() const { return shownLine_; }
    // A job line of this section opened again: its calculator and every field text; the next
    // calculation updates that line. Returns what the user should know; empty when all went well.
    Q_INVOKABLE QString openJobLine(const QString& jobId, const QString& lineId);

signals:
    void sectionChanged();
    void calculatorChanged();
    void visibilityChanged();
    void pickerChanged();
    void storageChanged();
    void decimalsChanged();
    void outcomeChanged();
    void resultTextChanged();
    void unitsChanged();

protected:
    void controllerAttached() override;

private:
    const calculators::CalculatorSection* section() const;
    const calculators::CalculatorDefinition* chosen() const;
    void visibilityPass();
    // The fields follow a changed unit system: labels, and each number typed so far converted.
    void followUnits();
    void setOutcome(std::optional<core::CalculationResult> result,
                    std::optional<ScreenError> error);

    int sectionIndex_ = -1;
    int selectedCalculator_ = 0;
    FormFieldsModel fields_;
    std::optional<core::CalculationResult> result_;
    std::optional<ScreenError> error_;
    // The recorded input lines of the shown result, as its fields were read.
    std::vector<std::string> resultInputs_;
    QList<int> visibleIndexes_;
    core::UnitSystem fieldUnits_ = core::UnitSystem::usCustomary;
    JobLink job_;
    std::optional<storage::JobLine> shownLine_;
};

}  // namespace plotwright::ui
