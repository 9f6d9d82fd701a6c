#pragma once

#include <QDateTime>
#include <QPageSize>
#include <QString>

#include "core/unit_system.h"
#include "storage/job.h"

namespace plotwright::ui {

// Writes a job as a printable estimate: a header with the job, client, site and date, the table
// of lines, the totals, then each line's inputs and steps as an appendix. No table row or
// appendix entry is split across pages (unless it is taller than a page by itself), the table's
// column titles repeat on every page it spans, and each page's footer carries the job and
// "Page n of N". Figures are shown in `units`. False when the file cannot be written.
bool writeJobEstimatePdf(const QString& path, const storage::Job& job, QPageSize::PageSizeId size,
                         const QDateTime& now,
                         core::UnitSystem units = core::UnitSystem::usCustomary);

}  // namespace plotwright::ui
