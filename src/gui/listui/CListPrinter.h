#pragma once

#include <QFont>
#include <QString>

class CXTListBase;
class QPainter;
class QPaintDevice;
class QPagedPaintDevice;

// Prints the rows of a list page by page, laid out after the list on
// screen: the list's width (with three average character widths of margin
// on each side) fills the printer's width, the vertical scale is the ratio
// of the printer's and the screen's resolutions, and a line is as high as
// the list's font. Each page has the title at the top right, the column
// captions with a rule under them, its rows (each cell clipped to its
// column, black on white) and, three lines above the bottom, the page
// number on the left and the date on the right.
class CListPrinter {
public:
    CListPrinter(CXTListBase& list, const QString& title, const QString& date);

    // Measures the layout for a printer; the page count follows.
    void Prepare(const QPaintDevice& printer);
    int GetRowsPerPage() const { return m_nRowsPerPage; }
    int GetPageCount() const { return m_nPageCount; }

    // Prepares and prints every page, or the printer's page range when one
    // is set. Answers the number of pages printed; 0 when the list is empty
    // or the printer cannot be painted on.
    int Print(QPagedPaintDevice& printer);
    // One page (0-based), the painter being on the prepared printer.
    void PrintPage(QPainter& painter, int page);

private:
    CXTListBase& m_List;
    QString m_strTitle;
    QString m_strDate;
    QFont m_BodyFont;
    QFont m_TitleFont;
    int m_nMargin = 0;      // screen pixels
    int m_nTableWidth = 0;  // screen pixels, all columns
    int m_nLineHeight = 1;  // screen pixels
    double m_dScaleX = 1.0; // printer pixels per screen pixel
    double m_dScaleY = 1.0;
    double m_dPageHeight = 0; // screen pixels
    int m_nRowsPerPage = 1;
    int m_nPageCount = 0;
};
