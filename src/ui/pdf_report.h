#pragma once

#include <QDateTime>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <vector>

namespace plotwright::ui {

// One calculation in a printable report.
struct ReportBlock {
    QString title;
    QString when;  // empty for a result not yet saved
    QStringList inputs;
    QString result;
    QString formula;
    QStringList steps;
    QStringList assumptions;
};

// The formats an export offers, in the order of the save dialog's file types.
enum class ExportFormat { csv, pdfA4, pdfLetter };

// Writes the blocks as a PDF at path, on pages of the given size, each page's footer naming the
// program, the date of `now` and the page. False when the file cannot be written.
bool writePdfReport(const QString& path, const QString& heading,
                    const std::vector<ReportBlock>& blocks, QPageSize::PageSizeId size,
                    const QDateTime& now);

}  // namespace plotwright::ui
