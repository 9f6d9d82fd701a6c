/*
 * Builds one HTML text from calculation blocks, lays it out with Qt's rich text engine and paints
 * it page by page into a PDF. writePdfReport drives it: blockHtml supplies each block with its
 * text escaped, then every page gets a slice of the layout and a footer. The order matters,
 * because the layout measures with the writer's metrics and the page count depends on the page
 * size.
 */
#include "ui/pdf_report.h"

#include "ui/fonts.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>
#include <algorithm>

namespace plotwright::ui {
namespace {

// A report shows only its own text: no picture, style sheet or other resource that its HTML could
// name is ever loaded (a file:// picture may be a pipe or a device that never ends).
class SelfContainedDocument final : public QTextDocument {
protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

QString escaped(const QString& text) {
    return text.toHtmlEscaped();
}

// An empty list gives an empty string, so no empty list element reaches the layout.
QString bulletList(const QStringList& items) {
    if (items.isEmpty()) {
        return {};
    }
    QString html = QStringLiteral("<ul>");
    for (const auto& item : items) {
        html += QStringLiteral("<li>") + escaped(item) + QStringLiteral("</li>");
    }
    return html + QStringLiteral("</ul>");
}

// The class names when and result are matched by the style sheet in writePdfReport. Inputs and
// steps keep their headings even when empty; the assumptions heading appears only with its list.
QString blockHtml(const ReportBlock& block) {
    QString html = QStringLiteral("<h2>") + escaped(block.title) + QStringLiteral("</h2>");
    if (!block.when.isEmpty()) {
        html += QStringLiteral("<p class=\"when\">") + escaped(block.when) + QStringLiteral("</p>");
    }
    html += QStringLiteral("<p class=\"result\">") + escaped(block.result) + QStringLiteral("</p>");
    html += QStringLiteral("<h3>Recorded inputs</h3>") + bulletList(block.inputs);
    html += QStringLiteral("<h3>Formula</h3><p>") + escaped(block.formula) + QStringLiteral("</p>");
    html += QStringLiteral("<h3>Calculation steps</h3>") + bulletList(block.steps);
    if (!block.assumptions.isEmpty()) {
        html +=
            QStringLiteral("<h3>Assumptions / limitations</h3>") + bulletList(block.assumptions);
    }
    return html + QStringLiteral("<hr/>");
}

}  // namespace

bool writePdfReport(const QString& path, const QString& heading,
                    const std::vector<ReportBlock>& blocks, QPageSize::PageSizeId size,
                    const QDateTime& now) {
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(size));
    writer.setPageMargins(QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter);
    writer.setResolution(96);
    writer.setTitle(heading);
    writer.setCreator(QStringLiteral("Plotwright"));
    QPainter painter;
    if (!painter.begin(&writer)) {
        return false;
    }

    SelfContainedDocument document;
    document.documentLayout()->setPaintDevice(&writer);
    document.setDefaultFont(QFont(QString::fromLatin1(textFamily), 10));
    // Must precede setHtml: a default style sheet does not affect content already in the document.
    document.setDefaultStyleSheet(QStringLiteral(
        "h1 { font-size: 18pt; } h2 { font-size: 13pt; margin-top: 12px; } "
        "h3 { font-size: 10pt; margin-top: 6px; margin-bottom: 2px; } "
        "p.when { color: #555555; } p.result { font-size: 12pt; font-weight: bold; }"));
    QString html = QStringLiteral("<h1>") + escaped(heading) + QStringLiteral("</h1>");
    for (const auto& block : blocks) {
        html += blockHtml(block);
    }
    document.setHtml(html);

    const QFont footerFont(QString::fromLatin1(textFamily), 8);
    const int footerHeight = QFontMetrics(footerFont, &writer).height() * 2;
    // The footer strip is kept out of the document's pages. With a writable height of 1000 and a
    // footer font height of 12, the text gets 976 and the footer 24.
    const QSizeF area(writer.width(), writer.height() - footerHeight);
    document.setPageSize(area);
    const int pages = std::max(1, document.pageCount());
    const QString footer = QStringLiteral("Plotwright · ") + now.date().toString(Qt::ISODate);
    for (int page = 0; page < pages; ++page) {
        if (page > 0) {
            writer.newPage();
        }
        painter.save();
        // The layout is one tall column. For page index 2 and an area height of 900 it moves up by
        // 1800, and the rectangle from 1800 to 2700 lands on the page's 0 to 900.
        painter.translate(0, -page * area.height());
        document.drawContents(&painter,
                              QRectF(0, page * area.height(), area.width(), area.height()));
        painter.restore();
        // The restore has undone the shift, so the footer is placed in page coordinates, just
        // below the text area.
        painter.setFont(footerFont);
        painter.setPen(QColor(0x55, 0x55, 0x55));
        const QRectF footerRect(0, area.height(), area.width(), footerHeight);
        painter.drawText(footerRect, Qt::AlignLeft | Qt::AlignBottom, footer);
        painter.drawText(footerRect, Qt::AlignRight | Qt::AlignBottom,
                         QStringLiteral("Page %1 of %2").arg(page + 1).arg(pages));
    }
    return painter.end();
}

}  // namespace plotwright::ui
