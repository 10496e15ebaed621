#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QStringView>

class IProgressSink;

// The text a list's rows give when they are copied or exported: one line per
// row, the fields of the chosen columns joined by "," and every line, the
// last one too, ended by CR LF. With more than one column each field found
// goes through the CSV field rule; a single column is taken as it is.

// Where BuildRowsText reads the cells: the list as it shows them.
class IRowTextSource {
public:
    virtual ~IRowTextSource() = default;
    // The first column with this caption ignoring case (A-Z only), or -1.
    virtual int FindColumn(QStringView caption) const = 0;
    // The text the list shows in that cell.
    virtual QString CellText(int row, int column) = 0;
};

namespace RowText {

// [first, last] row spans, ascending and not overlapping.
using RowSpans = QList<QPair<int, int>>;

// The captions of a column list: pieces between CR, LF, tab, ';' and ',',
// empty pieces dropped.
QStringList SplitColumnList(QStringView columns);

// A field holding CR, LF, ',' or '"', or an empty one, gets every '"' doubled
// and is put between '"', and one a spreadsheet would run as a formula an
// apostrophe in front (CsvText::Field); any other field stays. True when it
// changed.
bool QuoteCsvField(QString& field);

// The captions of a column layout alone: 'A:w50f,B:w60,C' gives
// 'A,B,C'. Pieces are split at ',' (empty ones dropped) and cut before their
// first ':'; trailing commas are removed.
QString StripColumnWidths(QStringView spec);

// The number of rows the spans hold.
qsizetype CountRows(const RowSpans& rows);

// Appends the row text of the rows to `out`; returns the number of rows it
// set out to write (0, leaving `out` alone, when the column list names no
// column). The sink, when given, gets the row's 0-based position as a share
// of the rows after each row; its cancel stops the walk, keeping the rows
// built so far.
qsizetype BuildRowsText(IRowTextSource& source, QString& out, QStringView columns, const RowSpans& rows,
                        IProgressSink* sink = nullptr);

// The text of a CSV file of built rows, before it is written: the column
// list as it is (never quoted), a line feed, then the rows with each CR LF
// made a single line feed.
QString CsvFileText(QStringView columns, QStringView rowsText);
// The text as a file written in text mode holds it: every line feed becomes
// CR LF; a CR standing alone stays as it is.
QString TextModeLines(QStringView text);

} // namespace RowText
