/*
 * Turns a job into a flat list of pieces in print order, measures each against the page width,
 * splits the tall ones at paragraphs, assigns pages and positions, and only then paints. Measuring
 * must come before placing and drawing, because both read the height stored in the piece. The
 * placed entries point into the list of pieces, so that list must not grow or be reordered once
 * pagination has begun. Measuring and drawing use the same device, widths and text height, which
 * is what keeps the painted text inside the space reserved for it.
 */
#include "ui/job_pdf.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>
#include <algorithm>
#include <vector>

#include "storage/job_totals.h"
#include "ui/fonts.h"

namespace plotwright::ui {

namespace {

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// One paragraph of plain text: drawn as it is, never read as markup.
struct Para {
    QFont font;
    QString text;
    // Counts toward the piece's height even at the top of a page. The fields are filled by
    // position where paragraphs are built, so their order matters.
    qreal spaceBefore = 0;
    qreal indent = 0;
    QColor color = QColor(0x1b, 0x1b, 0x1b);
};

struct Cell {
    QString text;
    QFont font;
    Qt::Alignment align;
};

// What pagination moves as a whole: a block of paragraphs or one row of the lines table.
struct Piece {
    std::vector<Para> paras;
    std::vector<Cell> cells;  // a table row when not empty
    // Both measure and draw choose between cells and paras by this flag, so a piece with cells
    // must set it.
    bool tableRow = false;
    bool headerRow = false;
    // How many of the pieces after this one must start on the same page (a heading and the
    // first thing under it).
    int keepWithNext = 0;
    // Filled by measure; 0 until then.
    qreal height = 0;
};

// Where a piece is painted: a page counted from 0 and a distance from the top of that page's
// content. The piece is borrowed from the list being paginated.
struct Placed {
    const Piece* piece;
    int page;
    qreal y;
};

// The lines table's columns: share of the width, and numbers to the right.
struct Column {
    const char* title;
    qreal share;
    bool number;
};
// The shares add up to 1, so a row fills exactly the page width. Cells are matched to columns by
// position, so the texts handed to rowPiece must follow this order and not outnumber it.
constexpr Column columns[] = {
    {"#", 0.05, true},         {"Line", 0.25, false},    {"Calculator", 0.23, false},
    {"Quantity", 0.14, true},  {"Packages", 0.09, true}, {"Weight (lb)", 0.11, true},
    {"Cost (USD)", 0.13, true},
};
// Kept free on all four sides of a cell; measure and draw must both take it off, or text would
// wrap at one width and be painted at another.
constexpr qreal cellPadding = 4;

class EstimateLayout {
public:
    EstimateLayout(QPaintDevice* device, qreal width) : device_(device), width_(width) {}

    qreal textHeight(const QFont& font, const QString& text, qreal width) const {
        // Empty text still takes one line's height, so an empty paragraph keeps its place.
        if (text.isEmpty()) {
            return QFontMetricsF(font, device_).height();
        }
        // The box is made far taller than any text needs, so only the width decides where lines
        // break.
        return QFontMetricsF(font, device_)
            .boundingRect(QRectF(0, 0, width, 1e7), Qt::TextWordWrap, text)
            .height();
    }

    void measure(Piece& piece) const {
        if (piece.tableRow) {
            qreal tallest = 0;
            qreal x = 0;
            for (std::size_t i = 0; i < piece.cells.size(); ++i) {
                // The width left for text: with a page 700 wide, the "Line" column takes 0.25 *
                // 700 = 175 and leaves 175 - 8 = 167.
                const qreal w = columns[i].share * width_ - 2 * cellPadding;
                tallest = std::max(tallest, textHeight(piece.cells[i].font, piece.cells[i].text, w));
                x += columns[i].share * width_;
            }
            // The tallest wrapped cell sets the height of the whole row, with padding above and
            // below.
            piece.height = tallest + 2 * cellPadding;
            return;
        }
        piece.height = 0;
        for (const Para& para : piece.paras) {
            // An indented paragraph has less width and may wrap to more lines, so the indent is
            // taken off before measuring, just as in draw.
            piece.height += para.spaceBefore + textHeight(para.font, para.text, width_ - para.indent);
        }
    }

    void draw(QPainter& painter, const Piece& piece, qreal y) const {
        if (piece.tableRow) {
            if (piece.headerRow) {
                // Painted before the cells, since it would cover their text otherwise.
                painter.fillRect(QRectF(0, y, width_, piece.height), QColor(0xe8, 0xf0, 0xeb));
            }
            qreal x = 0;
            painter.setPen(QColor(0x1b, 0x1b, 0x1b));
            for (std::size_t i = 0; i < piece.cells.size(); ++i) {
                const qreal w = columns[i].share * width_;
                painter.setFont(piece.cells[i].font);
                painter.drawText(QRectF(x + cellPadding, y + cellPadding, w - 2 * cellPadding,
                                        piece.height - 2 * cellPadding),
                                 static_cast<int>(piece.cells[i].align) | Qt::TextWordWrap,
                                 piece.cells[i].text);
                x += w;
            }
            painter.setPen(QPen(QColor(0xbb, 0xbb, 0xbb), 0.7));
            // The rule lies on the row's bottom edge, where the next row on the page begins.
            painter.drawLine(QPointF(0, y + piece.height), QPointF(width_, y + piece.height));
            return;
        }
        for (const Para& para : piece.paras) {
            // Repeats the steps of measure, so `y` ends exactly piece.height below where it began.
            y += para.spaceBefore;
            const qreal h = textHeight(para.font, para.text, width_ - para.indent);
            painter.setFont(para.font);
            painter.setPen(para.color);
            painter.drawText(QRectF(para.indent, y, width_ - para.indent, h),
                             Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, para.text);
            y += h;
        }
    }

private:
    QPaintDevice* device_;
    qreal width_;
};

QFont font(qreal points, bool bold = false) {
    QFont made(QString::fromLatin1(textFamily));
    made.setPointSizeF(points);
    made.setBold(bold);
    return made;
}

// Builds one row, title or body; the column table decides the alignment of each cell, so titles
// stand over their figures.
Piece rowPiece(const QStringList& texts, bool header) {
    Piece piece;
    piece.tableRow = true;
    piece.headerRow = header;
    for (int i = 0; i < texts.size(); ++i) {
        const bool number = columns[i].number;
        piece.cells.push_back({texts[i], font(header ? 8.5 : 9, header),
                               (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop});
    }
    return piece;
}

// Builds the document in print order without knowing page sizes; the only hint for pagination is
// keepWithNext. Heights are still 0 in the result.
std::vector<Piece> pieces(const storage::Job& job, const QDateTime& now, core::UnitSystem units) {
    const QFont title = font(18, true);
    const QFont heading = font(12.5, true);
    const QFont subheading = font(10, true);
    const QFont body = font(9.5);
    const QColor muted(0x55, 0x55, 0x55);
    std::vector<Piece> all;

    Piece header;
    header.paras.push_back({title, QStringLiteral("Estimate: ") + qs(job.name)});
    // Leaves out the whole paragraph when the value is empty, so no label stands alone.
    const auto detail = [&](const char* label, const std::string& value) {
        if (!value.empty()) {
            header.paras.push_back({body, QString::fromUtf8(label) + qs(value), 4});
        }
    };
    detail("Client: ", job.client);
    detail("Site: ", job.site);
    header.paras.push_back(
        {body, QStringLiteral("Date: ") + now.date().toString(Qt::ISODate), 4});
    detail("Notes: ", job.notes);
    all.push_back(header);

    Piece linesHeading;
    linesHeading.paras.push_back(
        {heading, QStringLiteral("Lines (%1)").arg(job.lines.size()), 16});
    // The heading must stay with the column titles and the first line, two pieces; a job without
    // lines has only the title row to follow.
    linesHeading.keepWithNext = job.lines.empty() ? 1 : 2;
    all.push_back(linesHeading);
    QStringList titles;
    for (const Column& column : columns) {
        titles.append(QString::fromUtf8(column.title));
    }
    // Index 5 is the weight column, whose title depends on the unit system; it must change if the
    // columns are reordered.
    titles[5] = QStringLiteral("Weight (%1)").arg(qs(storage::weightUnitText(units)));
    all.push_back(rowPiece(titles, true));
    all.back().keepWithNext = job.lines.empty() ? 0 : 1;
    for (std::size_t i = 0; i < job.lines.size(); ++i) {
        const storage::JobLine& line = job.lines[i];
        const storage::JobLineFigures figures = storage::jobLineFigures(line.summary, units);
        QString label = qs(line.label);
        if (!line.note.empty()) {
            // The note shares the label's cell on a line of its own, so a long note makes the row
            // taller.
            label += QStringLiteral("\n") + qs(line.note);
        }
        all.push_back(rowPiece({QString::number(i + 1), label,
                                qs(storage::jobLineCalculatorTitle(line)), qs(figures.quantity),
                                qs(figures.packages), qs(figures.weightLb), qs(figures.costUsd)},
                               false));
    }

    const storage::JobTotals totals = storage::jobTotals(job);
    Piece totalsPiece;
    // Heading, groups, runs and grand total form one piece, so they stay together unless they
    // outgrow a page.
    totalsPiece.paras.push_back({heading, QStringLiteral("Totals"), 16});
    for (const auto& group : totals.groups) {
        totalsPiece.paras.push_back({body, qs(storage::totalGroupText(group, units)), 4});
    }
    for (const auto& run : totals.runs) {
        totalsPiece.paras.push_back({body, qs(storage::runFiguresText(run, units)), 4});
    }
    totalsPiece.paras.push_back({subheading, qs(storage::grandTotalText(totals)), 8});
    all.push_back(totalsPiece);

    if (!job.lines.empty()) {
        Piece appendixHeading;
        appendixHeading.paras.push_back(
            {heading, QStringLiteral("Appendix: each line's inputs and steps"), 20});
        appendixHeading.keepWithNext = 1;
        all.push_back(appendixHeading);
    }
    for (std::size_t i = 0; i < job.lines.size(); ++i) {
        const storage::JobLine& line = job.lines[i];
        const storage::JobLineSummary& s = line.summary;
        Piece entry;
        entry.paras.push_back({subheading,
                               QStringLiteral("%1. %2 — %3")
                                   .arg(i + 1)
                                   .arg(qs(line.label), qs(storage::jobLineCalculatorTitle(line))),
                               12});
        if (!line.note.empty()) {
            entry.paras.push_back({body, QStringLiteral("Note: ") + qs(line.note), 2, 0, muted});
        }
        entry.paras.push_back({body, QStringLiteral("Result: ") + qs(s.result), 4});
        // Adds a small heading and one indented paragraph per item, or nothing when there are no
        // items. Separate paragraphs give a long entry places to break across pages.
        const auto bullets = [&](const char* headingText, const std::vector<std::string>& items) {
            if (items.empty()) {
                return;
            }
            entry.paras.push_back({font(9.5, true), QString::fromUtf8(headingText), 4});
            for (const auto& item : items) {
                entry.paras.push_back({body, QStringLiteral("• ") + qs(item), 1, 10});
            }
        };
        bullets("Inputs", s.inputs);
        if (!s.formula.empty()) {
            entry.paras.push_back({font(9.5, true), QStringLiteral("Formula"), 4});
            entry.paras.push_back({body, qs(s.formula), 1, 10});
        }
        bullets("Steps", s.steps);
        if (!s.warning.empty()) {
            entry.paras.push_back({body, QStringLiteral("Warning: ") + qs(s.warning), 4, 0,
                                   QColor(0xba, 0x1a, 0x1a)});
        }
        all.push_back(entry);
    }
    return all;
}

}  // namespace

bool writeJobEstimatePdf(const QString& path, const storage::Job& job, QPageSize::PageSizeId size,
                         const QDateTime& now, core::UnitSystem units) {
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(size));
    writer.setPageMargins(QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter);
    // Set before any width, height or font metric is read, since these are in device units. The
    // spacings in this file therefore count in 1/96 inch.
    writer.setResolution(96);
    writer.setTitle(QStringLiteral("Estimate: ") + qs(job.name));
    writer.setCreator(QStringLiteral("Plotwright"));

    const QFont footerFont = font(8);
    const qreal footerHeight = QFontMetricsF(footerFont, &writer).height() * 2;
    const qreal width = writer.width();
    // A band two footer lines high is reserved at the bottom of each page; pieces are placed in
    // what remains.
    const qreal pageHeight = writer.height() - footerHeight;
    const EstimateLayout layout(&writer, width);

    std::vector<Piece> all;
    for (Piece& piece : pieces(job, now, units)) {
        layout.measure(piece);
        // Rows and single paragraphs have no boundary to split at, so they pass through whole
        // whatever their height.
        if (piece.tableRow || piece.height <= pageHeight || piece.paras.size() < 2) {
            all.push_back(std::move(piece));
            continue;
        }
        // An entry taller than a page (a run of many parts) goes on at paragraph boundaries.
        Piece part;
        for (Para& para : piece.paras) {
            Piece one;
            // A copy, because the paragraph itself is moved into the running part afterwards.
            one.paras.push_back(para);
            layout.measure(one);
            // Closes the part before the paragraph that would overflow it: with a page height of
            // 900, a part of 850 and a paragraph of 80 make 930, so the paragraph opens the next
            // part. A part always takes at least one paragraph.
            if (!part.paras.empty() && part.height + one.height > pageHeight) {
                all.push_back(std::move(part));
                part = Piece();
            }
            part.paras.push_back(std::move(para));
            layout.measure(part);
        }
        all.push_back(std::move(part));
    }
    // Taken only after the list has its final size, because adding pieces could move them and
    // leave this pointer dangling.
    const Piece* tableHeader = nullptr;
    for (const Piece& piece : all) {
        if (piece.headerRow) {
            tableHeader = &piece;
        }
    }

    // Pagination first, so every footer can say how many pages there are.
    std::vector<Placed> placed;
    int page = 0;
    qreal y = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Piece& piece = all[i];
        // The space wanted is the piece plus those it must stay with: a heading of 40, a title row
        // of 25 and a first line of 30 need 95, so at 820 on a page of 900 the whole group moves
        // on.
        qreal needed = piece.height;
        for (std::size_t k = 1; k <= static_cast<std::size_t>(piece.keepWithNext) &&
                                i + k < all.size();
             ++k) {
            needed += all[i + k].height;
        }
        // Only the first of a kept group decides; the rest follow it.
        const bool kept = i > 0 && all[i - 1].keepWithNext > 0;
        // Requiring `y > 0` keeps a piece already at the top of a page from being pushed further,
        // which would leave an empty page behind.
        if (!kept && y > 0 && y + std::min(needed, pageHeight) > pageHeight) {
            ++page;
            y = 0;
            // A body row that opens a new page gets the column titles placed above it again. The
            // title row itself is excluded, or it would appear twice.
            if (piece.tableRow && !piece.headerRow && tableHeader != nullptr) {
                placed.push_back({tableHeader, page, y});
                y += tableHeader->height;
            }
        }
        placed.push_back({&piece, page, y});
        y += piece.height;
    }
    const int pages = page + 1;

    QPainter painter;
    // Fails when the writer cannot open the file; nothing has been painted by then.
    if (!painter.begin(&writer)) {
        return false;
    }
    const QString footer = QStringLiteral("Plotwright · ") + qs(job.name) + QStringLiteral(" · ") +
                           now.date().toString(Qt::ISODate);
    const auto drawFooter = [&](int index) {
        painter.setFont(footerFont);
        painter.setPen(QColor(0x55, 0x55, 0x55));
        const QRectF rect(0, pageHeight, width, footerHeight);
        painter.drawText(rect, Qt::AlignLeft | Qt::AlignBottom, footer);
        painter.drawText(rect, Qt::AlignRight | Qt::AlignBottom,
                         QStringLiteral("Page %1 of %2").arg(index + 1).arg(pages));
    };
    int current = 0;
    for (const Placed& item : placed) {
        while (item.page > current) {
            // The footer of the page being left must be drawn first, since after newPage painting
            // goes to the next one. This relies on `placed` being in page order.
            drawFooter(current);
            writer.newPage();
            ++current;
        }
        painter.save();
        // Keeps a piece taller than the page from painting over the footer; restoring afterwards
        // lifts the clip, so drawFooter can paint below it.
        painter.setClipRect(QRectF(0, 0, width, pageHeight));
        layout.draw(painter, *item.piece, item.y);
        painter.restore();
    }
    // The loop draws a footer only on leaving a page, so the last page gets its own here.
    drawFooter(current);
    return painter.end();
}

}  // namespace plotwright::ui
