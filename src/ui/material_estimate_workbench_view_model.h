#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QStringList>
#include <array>
#include <utility>
#include <optional>
#include <string>

#include "calculators/material_estimate.h"
#include "calculators/material_estimate_text.h"
#include "storage/material_names.h"
#include "storage/material_preset.h"
#include "storage/recorded_calculation.h"
#include "ui/dedicated_screen.h"
#include "storage/job.h"
#include "ui/form_fields_model.h"
#include "ui/job_link.h"
#include "ui/local_data_model.h"
#include "ui/screen_errors.h"
#include "ui/session_recorder.h"

namespace plotwright::ui {

// The material estimate: volume, weight and cost of one material from the user's own per-yard
// figures, or a count of whole packages from its stored preset. The price and weight fields
// follow the selected material's preset; the QML view only lays this out.
class MaterialEstimateWorkbenchViewModel : public plotwright::ui::ScopedViewModel,
                                           public SessionParticipant {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QStringList materialNames READ materialNames NOTIFY materialsChanged)
    Q_PROPERTY(int materialIndex READ materialIndex NOTIFY materialChanged)
    Q_PROPERTY(QString selectedKey READ selectedKey NOTIFY materialChanged)
    Q_PROPERTY(QStringList modeNames READ modeNames NOTIFY unitsChanged)
    // Fields, results and records in metric units (the Settings' unit system).
    Q_PROPERTY(bool metric READ metric NOTIFY unitsChanged)
    Q_PROPERTY(int modeIndex READ modeIndex NOTIFY modeChanged)
    Q_PROPERTY(QStringList shownFields READ shownFields NOTIFY modeChanged)
    Q_PROPERTY(plotwright::ui::FormFieldsModel* fields READ fields CONSTANT)
    Q_PROPERTY(bool ready READ ready NOTIFY storageChanged)
    Q_PROPERTY(bool wholePackages READ wholePackages WRITE setWholePackages NOTIFY packagesChanged)
    Q_PROPERTY(bool useCoverage READ useCoverage WRITE setUseCoverage NOTIFY packagesChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY outcomeChanged)
    Q_PROPERTY(QString errorField READ errorField NOTIFY outcomeChanged)
    Q_PROPERTY(bool hasEstimate READ hasEstimate NOTIFY outcomeChanged)
    Q_PROPERTY(QString estimateTitle READ estimateTitle NOTIFY outcomeChanged)
    Q_PROPERTY(QString areaLine READ areaLine NOTIFY outcomeChanged)
    Q_PROPERTY(QString volumeLine READ volumeLine NOTIFY outcomeChanged)
    Q_PROPERTY(QString wasteLine READ wasteLine NOTIFY outcomeChanged)
    Q_PROPERTY(bool packageMode READ packageMode NOTIFY outcomeChanged)
    Q_PROPERTY(QStringList figureLines READ figureLines NOTIFY outcomeChanged)
    Q_PROPERTY(QStringList steps READ steps NOTIFY outcomeChanged)
    Q_PROPERTY(QString assumptions READ assumptions NOTIFY unitsChanged)
    // The current job this screen adds its estimates to.
    Q_PROPERTY(plotwright::ui::JobLink* job READ job CONSTANT)

public:
    enum class MeasureMode { rectangle, areaDepth, volume };

    // The rows of `fields`, by key: length, width, area, depth, volume, price, weight, waste.
    explicit MaterialEstimateWorkbenchViewModel(QObject* parent = nullptr);

    static QString title() {
        return dedicatedScreenTitle(calculators::DedicatedScreen::materialEstimate);
    }
    QStringList materialNames() const;
    int materialIndex() const;
    QString selectedKey() const { return QString::fromStdString(selectedKey_); }
    QStringList modeNames() const;
    bool metric() const { return units_ == core::UnitSystem::metric; }
    core::UnitSystem units() const { return units_; }
    int modeIndex() const { return static_cast<int>(mode_); }
    MeasureMode mode() const { return mode_; }
    // The keys of the fields the current method shows, in display order.
    QStringList shownFields() const;
    FormFieldsModel* fields() { return &fields_; }
    Q_INVOKABLE QString fieldText(const QString& key) const;
    Q_INVOKABLE void setFieldText(const QString& key, const QString& text);
    bool ready() const;
    bool wholePackages() const { return wholePackages_; }
    void setWholePackages(bool on);
    bool useCoverage() const { return useCoverage_; }
    void setUseCoverage(bool on);

    QString errorText() const { return error_ ? *error_ : QString(); }
    // The key of the field the error names; empty when it names none.
    QString errorField() const { return error_ ? errorField_ : QString(); }
    bool hasEstimate() const { return shown_.has_value(); }
    QString estimateTitle() const;
    // Empty when the estimate has no area.
    QString areaLine() const;
    QString volumeLine() const;
    // "With {p}% waste: …" when a waste allowance was entered; otherwise empty.
    QString wasteLine() const;
    bool packageMode() const { return shown_ && shown_->packageSummary.has_value(); }
    // The package summary and its note, or the weight and cost lines.
    QStringList figureLines() const;
    // The lines under "Formula and steps"; none in package mode.
    QStringList steps() const;
    QString assumptions() const;
    // The shown card as plain text, for handing on; empty without an estimate.
    QString estimateText() const;

    Q_INVOKABLE void chooseMaterial(int position);
    Q_INVOKABLE void chooseMode(int position);
    Q_INVOKABLE void calculate();
    // A saved estimate opened again: its material, method and field texts from the recorded
    // lines. Returns the lines it could not use; empty when all went well.
    Q_INVOKABLE QString reuse(const QStringList& inputs);
    Q_INVOKABLE void savePreset();
    // Puts estimateText() on the clipboard.
    Q_INVOKABLE void copyEstimate();

    // The material (by key), the method, both package switches and every field's text, under
    // the estimate's calculator key.
    void writeSession(storage::SessionRecord& record) const override;
    // The recorded texts win over the chosen material's preset figures.
    void readSession(const storage::SessionRecord& record) override;
    JobLink* job() { return &job_; }
    // The shown estimate as a job line: material key, method, every field text as typed (and
    // "units": "metric" when typed in metric), the package switches, and what the sheet shows
    // (the waste allowance included); none without an estimate.
    std::optional<storage::JobLine> shownJobLine() const;
    // A job line opened again: material, method, switches and every text; the next estimate
    // updates that line. Returns what the user should know; empty when all went well.
    Q_INVOKABLE QString openJobLine(const QString& jobId, const QString& lineId);

signals:
    void materialsChanged();
    void materialChanged();
    void modeChanged();
    void storageChanged();
    void packagesChanged();
    void outcomeChanged();
    void unitsChanged();
    // A transient message for the snackbar.
    void notice(const QString& message);

protected:
    void controllerAttached() override;

private:
    struct Shown {
        QString title;
        calculators::MaterialEstimate estimate;
        // The package figures and switch the count used, when packages were counted.
        std::optional<std::optional<calculators::PackageFigures>> packages = {};
        bool useCoverage = false;
        std::optional<double> waste = {};  // percent
        // The texts below, in the units they were made for; a change of units writes them anew.
        core::UnitSystem units = core::UnitSystem::usCustomary;
        std::optional<std::string> packageSummary = {};
        std::optional<std::string> wasteLine = {};
        calculators::MaterialEstimateCard card = {};
        // What to order, the waste allowance included.
        double orderVolume = 0;  // yd³
        std::optional<double> orderPackages = {};
        std::optional<double> orderWeight = {};  // lb
        std::optional<double> orderCost = {};

        // The card, summary and waste line in `system`'s units.
        void write(core::UnitSystem system);
    };

    storage::LocalData currentData() const;
    std::string label() const;
    std::string text(const char* key) const;
    // A field's number in the unit the field shows; the name is the one messages use.
    std::optional<double> readOptional(const char* key) const;
    double readRequired(const char* key) const;
    // The price or weight field as the calculator takes it: per cubic yard, in lb.
    std::optional<double> perCubicYard(const char* key) const;
    // A field's text as typed under `from`, as the same amount is typed under units_; a text
    // that is not a plain number is kept.
    std::string convertedText(std::string_view key, const std::string& text,
                              core::UnitSystem from) const;
    // A text that is no plain number with its commas written as the units_ system reads them,
    // when that reads as the same amount; otherwise the text as it is.
    std::string withSystemsCommas(std::string_view key, const std::string& text,
                                  core::UnitSystem from) const;
    // The text the preset fills into the price or weight field under `system`.
    static QString presetText(const std::optional<double>& perCubicYard, std::string_view key,
                              core::UnitSystem system);
    void followUnits();
    void relabelFields();
    // The shown estimate as a job line; needs shown_.
    storage::JobLine jobLine() const;
    Shown estimate(storage::RecordedCalculation& record) const;
    // estimate() behind the screens' error boundary; nothing is recorded or shown.
    std::optional<ScreenError> tryEstimate(storage::RecordedCalculation& record,
                                           std::optional<Shown>& shown) const;
    // An estimate's error shown for inputs that have since changed outside the fields (the
    // preset it names, the material, a switch, the method) is worked out again, so a message
    // that no longer holds goes and one that still holds stays.
    void recheckError();
    // The refresh after the shared data changed; `force` refills even when the stored preset
    // looks the same (it was just stored anew).
    void refresh(bool force);
    void applyPreset();
    void clearShown();
    void setError(std::optional<QString> error, QString field = {}, bool fromEstimate = false);

    void setNames(storage::MaterialNames names);

    storage::LocalData namesFrom_;  // the document names_ was made from
    storage::MaterialNames names_;
    QStringList nameTexts_;  // names_' display names, as the drop-down lists them
    MeasureMode mode_ = MeasureMode::rectangle;
    std::string selectedKey_ = "gravel";
    std::optional<storage::MaterialPreset> appliedPreset_;
    std::optional<std::string> appliedKey_;
    bool wholePackages_ = false;
    bool useCoverage_ = false;
    std::optional<Shown> shown_;
    std::optional<QString> error_;
    QString errorField_;
    bool errorFromEstimate_ = false;  // not a refused save
    FormFieldsModel fields_;
    bool fillingFields_ = false;
    JobLink job_;
    // The texts and switches of the shown estimate, as they were when it was made.
    storage::KeyedTexts shownFields_;
    storage::RecordedCalculation shownRecord_;
    std::string shownMaterial_;
    std::optional<storage::JobLine> shownLine_;
    // The unit system the fields are typed in.
    core::UnitSystem units_ = core::UnitSystem::usCustomary;
    // Per field, the text before the last units switch and the text the switch wrote.
    std::array<std::optional<std::pair<std::string, std::string>>, 8> switchedFrom_;
};

}  // namespace plotwright::ui
