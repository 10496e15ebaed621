/*
 * Lays out and prints a list's rows page by page. Prepare measures everything in screen pixels
 * from the list's font and column widths, then derives the two scale factors, rows per page and
 * page count. Print runs Prepare, limits the pages to the printer's range and calls PrintPage for
 * each page. PrintPage scales the painter so the screen-pixel layout lands on the printer, relying
 * on the values Prepare stored for that same printer.
 */
#include "gui/listui/CListPrinter.h"

#include "gui/listui/CXTListBase.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QPageRanges>
#include <QPagedPaintDevice>

#include <cmath>

namespace {

// Space between a cell's edge and its text, in screen pixels.
constexpr int kCellPadding = 2;
// Lines of each page that do not hold rows: title, gap, captions, and the
// footer with the lines around it.
constexpr int kLinesWithoutRows = 8;
constexpr int kFirstRowLine = 3;
constexpr int kFooterLinesFromBottom = 3;

} // namespace

CListPrinter::CListPrinter(CXTListBase& list, const QString& title, const QString& date)
    : m_List(list), m_strTitle(title), m_strDate(date) {}

void CListPrinter::Prepare(const QPaintDevice& printer) {
    const QFont listFont = m_List.font();
    const QFontMetrics fm(listFont, &m_List);
    // Held at 1 or more, as it divides below.
    const int screenDpiY = qMax(1, m_List.logicalDpiY());

    // The print fonts are sized in screen pixels; the painter's scale maps
    // them onto the printer like everything else.
    m_BodyFont = listFont;
    // A point-sized list font gets a pixel size from the screen's DPI, so the painter's scale, not
    // the printer's resolution, sizes the text: 9 points at 96 DPI gives 12 pixels.
    if (listFont.pixelSize() <= 0)
        m_BodyFont.setPixelSize(qMax(1, int(std::lround(listFont.pointSizeF() * screenDpiY / 72.0))));
    m_TitleFont = m_BodyFont;
    m_TitleFont.setBold(true);

    m_nMargin = 3 * qMax(1, fm.averageCharWidth());
    m_nTableWidth = 0;
    for (const CColumnSpec::Column& c : m_List.GetColumns())
        m_nTableWidth += qMax(0, c.width);
    m_nLineHeight = qMax(1, fm.height());

    const int printerWidth = qMax(1, printer.width());
    const int printerHeight = qMax(1, printer.height());
    // The table and both margins fill the printer's width: 600 pixels of columns, a 21-pixel
    // margin and a 4800-pixel printer give 4800 / 642 ≈ 7.48.
    m_dScaleX = double(printerWidth) / double(m_nTableWidth + 2 * m_nMargin);
    // Only the resolutions set the vertical scale (600 / 96 = 6.25), so it can differ from the
    // horizontal one.
    m_dScaleY = double(qMax(1, printer.logicalDpiY())) / double(screenDpiY);
    m_dPageHeight = printerHeight / m_dScaleY;
    // A 6600-pixel page with 16-pixel lines at scale 6.25 holds 66 lines, leaving 58 rows. A page
    // too short for the fixed lines still gets one row.
    const int lines = int(printerHeight / (m_nLineHeight * m_dScaleY));
    m_nRowsPerPage = qMax(1, lines - kLinesWithoutRows);
    const int rows = m_List.GetItemCount();
    // Rounds up in 64 bits: 130 rows at 58 per page give 3 pages.
    m_nPageCount = rows <= 0 ? 0 : int((qint64(rows) + m_nRowsPerPage - 1) / m_nRowsPerPage);
}

int CListPrinter::Print(QPagedPaintDevice& printer) {
    Prepare(printer);
    if (m_nPageCount == 0)
        return 0;
    int first = 0;
    int last = m_nPageCount - 1;
    // The range chosen in the print dialog (1-based; none: 0).
    const QPageRanges range = printer.pageRanges();
    // Both ends are 0 when no range is set. Each end is held at the last page, so a range starting
    // past the end prints only the last page.
    if (range.firstPage() > 0)
        first = qMin(range.firstPage() - 1, last);
    if (range.lastPage() > 0)
        last = qMin(range.lastPage() - 1, last);
    if (first > last)
        return 0;
    QPainter painter;
    if (!painter.begin(&printer))
        return 0;
    for (int page = first; page <= last; ++page) {
        // Each page after the first needs a page break; a failed break ends the loop.
        if (page > first && !printer.newPage())
            break;
        PrintPage(painter, page);
    }
    painter.end();
    return last - first + 1;
}

void CListPrinter::PrintPage(QPainter& painter, int page) {
    painter.save();
    painter.scale(m_dScaleX, m_dScaleY);
    painter.setPen(Qt::black);
    const int h = m_nLineHeight;
    const int textWidth = m_nTableWidth;

    painter.setFont(m_TitleFont);
    // The title is right-aligned across the table's width.
    painter.drawText(QRect(m_nMargin, 0, textWidth, h), Qt::AlignRight | Qt::AlignVCenter, m_strTitle);

    const QList<CColumnSpec::Column> columns = m_List.GetColumns();
    const QHeaderView* header = m_List.horizontalHeader();
    // Columns are walked in visual order with their stored widths, and the text is fetched by the
    // logical index the header maps to, so moved columns print where they show. A column no wider
    // than the padding on both sides is skipped but still moves x on.
    auto drawRow = [&](int y, auto&& cellText) {
        int x = m_nMargin;
        for (int visual = 0; visual < columns.size(); ++visual) {
            const int width = qMax(0, columns[visual].width);
            if (width > 2 * kCellPadding) {
                const int logical = header->logicalIndex(visual);
                const QRect cell(x + kCellPadding, y, width - 2 * kCellPadding, h);
                // The clip keeps long text out of the next column and is dropped again after each
                // cell.
                painter.setClipRect(cell);
                painter.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                                 cellText(logical));
                painter.setClipping(false);
            }
            x += width;
        }
    };

    painter.setFont(m_BodyFont);
    drawRow(2 * h, [&](int column) { return m_List.GetColumnCaption(column); });
    // The rule lies one pixel above the line where the first row starts.
    painter.drawLine(m_nMargin, kFirstRowLine * h - 1, m_nMargin + m_nTableWidth, kFirstRowLine * h - 1);

    const int rows = m_List.GetItemCount();
    const int firstRow = page * m_nRowsPerPage;
    for (int k = 0; k < m_nRowsPerPage && firstRow + k < rows; ++k) {
        const int row = firstRow + k;
        drawRow((kFirstRowLine + k) * h, [&](int column) { return m_List.GetCellText(row, column); });
    }

    // The page height is in screen pixels, so the footer sits three lines above the bottom on any
    // printer.
    const int footerY = int(m_dPageHeight) - kFooterLinesFromBottom * h;
    painter.drawText(QRect(m_nMargin, footerY, textWidth, h), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::number(page + 1));
    painter.drawText(QRect(m_nMargin, footerY, textWidth, h), Qt::AlignRight | Qt::AlignVCenter, m_strDate);
    painter.restore();
}
