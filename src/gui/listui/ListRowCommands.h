#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include "core/tables/RowText.h"

class CXTListBase;
class IRowTextSource;
class CXTListViewEx;
class QWidget;

// Taking rows out of any extended list: the clipboard, CSV files, the keyword
// of the selected row. The row text and the CSV field rule are RowText's;
// these run it over a list as it shows its cells, with the progress window
// above 100 rows.

namespace ListRowTexts {
inline constexpr QStringView kCopyingTitle = u"Copying Data To Clipboard";
inline constexpr QStringView kExportingTitle = u"Exporting Data";
inline constexpr QStringView kCsvExtension = u"csv";
inline constexpr QStringView kCsvFilter = u"CSV Files (*.csv)|*.csv|All Files (*.*)|*.*||";
inline constexpr QStringView kSaveFileTitle = u"Save File Name";
inline constexpr QStringView kCopyColumnsTitle = u"Select Columns To Copy";
inline constexpr QStringView kCopyColumnsPrompt = u"Please select the columns you want to copy.";
// Captions that mark a keyword column, in the order they are tried.
inline constexpr QStringView kKeywordCaptions[] = {u"Keywords", u"Keyword", u"Word", u"Keyword Ideas",
                                                   u"Idee Keyword"};
inline constexpr QStringView kKeywordIdeasCaption = u"Keyword Ideas";
// More rows than this show the progress window while their text is built.
inline constexpr int kProgressRowThreshold = 100;
} // namespace ListRowTexts

// Appends the row text of all rows, or of the selected rows, of the columns
// named in `columns` to `out`. Above 100 rows the progress window shows
// `progressTitle` and its Cancel keeps the rows built so far. Returns the
// number of rows it set out to write; 0 when the column list names none.
// With `data`, cells come as data for a file (GetCellDataText).
int BuildRowsText(CXTListBase& list, QString& out, const QString& progressTitle, QStringView columns,
                  bool allRows, bool data = false);

// The row text of all (selected) rows onto the clipboard, unless it is empty.
void CopyAllRows(CXTListBase& list, QStringView columns);
void CopySelectedRows(CXTListBase& list, QStringView columns);

// The same over any source of cells; `parent` carries the progress window.
int BuildRowsText(QWidget* parent, IRowTextSource& source, QString& out, const QString& progressTitle,
                  QStringView columns, const RowText::RowSpans& rows);

// The rows as a CSV file: the column list as its header line, then the rows,
// written after the file dialog; the status bar then says how many rows went
// to which file. Returns the rows written: 0 without rows (no file dialog
// then), -1 when the dialog was cancelled or the file could not be written.
int ExportRowsToCsv(CXTListBase& list, QStringView columns, bool allRows);
// The two steps of an export apart, for cells that are only there while
// they are built: the rows' text (the rows built, fewer after Cancel), then
// the file dialog, the file and the status bar line.
qsizetype BuildCsvRows(QWidget* parent, IRowTextSource& source, QStringView columns,
                       const RowText::RowSpans& rows, QString& text);
int SaveCsvRows(QWidget* parent, QStringView columns, const QString& text, qsizetype rows);
// Asks for a ".csv" name (folder remembered under "File Path"/"csv") and
// writes the text as UTF-16 with byte-order mark, every line feed as CR LF,
// the whole file at once. False when cancelled or the file cannot be written.
bool SaveTextToCsvFile(QWidget* parent, const QString& text, QString* writtenPath = nullptr);

// With exactly one row selected, the cell of the first column whose caption
// is a keyword caption; otherwise empty.
QString GetSelectedKeyword(CXTListBase& list);
// Appends the "Keyword Ideas" cell of each selected row, ascending (empty
// texts when the list has no such column); the array's size afterwards.
int CollectSelectedKeywords(CXTListBase& list, QStringList& keywords);

// The cells of the listed columns of the selected (all) rows, joined by ","
// with CR LF after each row, no field rule and no progress window, onto the
// clipboard unless empty.
void CopyColumnSelected(CXTListBase& list, QStringView columns);
void CopyColumnAll(CXTListBase& list, QStringView columns);

// The column setup dialog in its copy form; on OK `columns` holds the chosen
// captions. False, without a dialog, when the view offers no columns.
bool ChooseColumnsToCopy(CXTListViewEx& view, QString& columns);

// The engines of the browser searches.
enum class SearchEngine { Google, Yahoo, Bing };
// The search address of a keyword: spaces become '+', 100 results, no region.
QString BuildKeywordSearchUrl(SearchEngine engine, const QString& keyword);
// Opens the search of GetSelectedKeyword in the user's browser; false when
// there is no keyword or the address was not opened.
bool SearchSelectedKeyword(CXTListBase& list, SearchEngine engine);
