/*
 * Turns an irrigation run into a job line and back again. Saving keeps the typed texts beside a
 * summary for the sheet, whose result, formula and steps come from the record of the same
 * calculation. Reopening rebuilds the drafts from those texts without converting units; the view
 * model does that afterwards, from the units it noted in the line's fields. Both directions must
 * agree on the keys, because a key that is not found falls back to a default.
 */
#include "ui/irrigation_job_line.h"

#include <utility>

#include "storage/job_totals.h"
#include "ui/job_link.h"

namespace plotwright::ui {

storage::JobLine irrigationJobLine(const QString& pressureText, const QString& flowText,
                                   const std::vector<PartDraft>& drafts,
                                   const calculators::IrrigationRunResult& run,
                                   const storage::RecordedCalculation& record) {
    storage::JobLine line;
    line.calculatorKey = storage::irrigationRunKey;
    line.fields = {{"pressure", pressureText.toStdString()}, {"flow", flowText.toStdString()}};
    for (const PartDraft& draft : drafts) {
        // Types and kinds are stored as keys rather than enum numbers, and reopening looks them up
        // with the matching FromKey functions.
        line.parts.push_back({
            {"type", calculators::irrigationPartTypeKey(draft.type)},
            {"jointKind", calculators::irrigationJointKindKey(draft.jointKind)},
            {"diameter", draft.diameterText},
            {"length", draft.lengthText},
            {"c", draft.cText},
            {"k", draft.kText},
            {"elevation", draft.elevationText},
            {"outlet", draft.outletText},
        });
    }
    storage::JobLineSummary& s = line.summary;
    s.result = record.result;
    // These figures stay in psi even when the screen is metric; the result text keeps the record's
    // units.
    s.quantity = run.finalPressurePsi;
    s.unit = "psi";
    s.endPressurePsi = run.finalPressurePsi;
    s.warning = irrigationVelocityWarnings(run).join(QStringLiteral(" ")).toStdString();
    s.inputs = record.inputs;
    // The joint kinds, which the recorded part lines leave out.
    for (std::size_t i = 0; i < drafts.size(); ++i) {
        if (drafts[i].type == calculators::IrrigationPartType::joint) {
            // Counts from 1 like the recorded part lines and is added after them, so record.inputs
            // has to be assigned first.
            s.inputs.push_back("Part " + std::to_string(i + 1) + " joint kind: " +
                               calculators::irrigationJointKindLabel(drafts[i].jointKind));
        }
    }
    s.formula = record.formula;
    s.steps = record.steps;
    return line;
}

ReopenedRun reopenIrrigationJobLine(const storage::JobLine& line) {
    ReopenedRun reopened;
    reopened.pressureText = QString::fromStdString(keyedText(line.fields, "pressure").value_or("55"));
    reopened.flowText = QString::fromStdString(keyedText(line.fields, "flow").value_or("12"));
    for (std::size_t i = 0; i < line.parts.size(); ++i) {
        const storage::KeyedTexts& part = line.parts[i];
        PartDraft draft;
        // A part without a type is looked up as an empty name, while a missing jointKind is passed
        // over without a report.
        const auto typeName = keyedText(part, "type").value_or("");
        if (const auto type = calculators::irrigationPartTypeFromKey(typeName)) {
            draft.type = *type;
        } else {
            reopened.unread.append(QStringLiteral("part %1 type %2")
                                       .arg(i + 1)
                                       .arg(QString::fromStdString(typeName)));
        }
        if (const auto key = keyedText(part, "jointKind")) {
            if (const auto kind = calculators::irrigationJointKindFromKey(*key)) {
                draft.jointKind = *kind;
            } else {
                reopened.unread.append(QStringLiteral("part %1 joint kind %2")
                                           .arg(i + 1)
                                           .arg(QString::fromStdString(*key)));
            }
        }
        // A text the line lacks leaves the draft's own default in place.
        const auto fill = [&](const char* key, std::string& text) {
            if (const auto typed = keyedText(part, key)) {
                text = *typed;
            }
        };
        fill("diameter", draft.diameterText);
        fill("length", draft.lengthText);
        fill("c", draft.cText);
        fill("k", draft.kText);
        fill("elevation", draft.elevationText);
        fill("outlet", draft.outletText);
        reopened.drafts.push_back(std::move(draft));
    }
    // The screen gets at least one part, even from a line that holds none.
    if (reopened.drafts.empty()) {
        reopened.drafts.emplace_back();
    }
    return reopened;
}

}  // namespace plotwright::ui
