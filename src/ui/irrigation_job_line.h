#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "calculators/irrigation_run.h"
#include "storage/job.h"
#include "storage/recorded_calculation.h"
#include "ui/irrigation_run_workbench_view_model.h"

namespace plotwright::ui {

// A run as a job line: A and B as typed, each part in order with its type and joint kind keys
// and all six texts (hidden ones too), and the end pressure and velocity warnings for the sheet.
storage::JobLine irrigationJobLine(const QString& pressureText, const QString& flowText,
                                   const std::vector<PartDraft>& drafts,
                                   const calculators::IrrigationRunResult& run,
                                   const storage::RecordedCalculation& record);

// What a run's job line gives back to the screen.
struct ReopenedRun {
    QString pressureText;
    QString flowText;
    std::vector<PartDraft> drafts;
    // Parts whose type or joint kind this version does not know (left at the default).
    QStringList unread;
};
ReopenedRun reopenIrrigationJobLine(const storage::JobLine& line);

}  // namespace plotwright::ui
