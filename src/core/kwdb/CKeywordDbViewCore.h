#pragma once

#include "core/kwdb/MonthlyVolumes.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

struct CKeywordDatabase;
class IProgressSink;

// Texts of the keyword database view and its commands, for the workbench to show.
namespace KwdbTexts {
inline const QString NotOpen = QStringLiteral("Error: The database is not open!");
inline const QString UnableToOpen = QStringLiteral("Unable to open Database");
inline const QString CloseAndCreate =
    QStringLiteral("A database is currently open.\n\nDo you wish to close it and create a new one?");
inline const QString ImportFailed = QStringLiteral("Import failed for one or more files");
inline const QString ConfirmDeleteAll =
    QStringLiteral("This will delete the entire keyword list in the Database.\n\nAre you sure?");
inline const QString DatabaseFilter = QStringLiteral("Keyword Databases (*.sqlite)");
inline const QString AllFilesFilter = QStringLiteral("All Files (*.*)");
inline const QString CreateTitle = QStringLiteral("Create New Database File");
inline const QString OpenTitle = QStringLiteral("Open Database File");
inline const QString DefaultExtension = QStringLiteral("sqlite");
inline const QString CsvTitle = QStringLiteral("CSV File");
inline const QString CsvFilter = QStringLiteral("CSV Files (*.csv)");
inline const QString FolderTitle = QStringLiteral("Select Your Directory");
inline const QString SendPrompt = QStringLiteral("Please select the list to copy to.");
inline const QString SendCaption = QStringLiteral("Export to another list");
// The line after an import: "7,497 keywords from 8,899 rows: 1,402
// repeated" for `rows` rows stored that made `added` new keywords in a
// database that held `before`, from `files` files.
QString ImportSummary(qint64 rows, qint64 added, qint64 before, qsizetype files);
} // namespace KwdbTexts

// Everything of the keyword database view that is not a widget: the search
// and sort, the header click, the columns it offers, the text of each cell,
// the rows it copies, sends and deletes, and its two status panes. The view
// owns one and calls it; all data lives in the CKeywordDatabase.
class CKeywordDbViewCore {
public:
    explicit CKeywordDbViewCore(CKeywordDatabase& db);

    static QString ProfileName() { return QStringLiteral("Keyword Database View"); }
    static QString DefaultColumns() {
        return QStringLiteral("#:w50f,Keyword:w110,Avg Search Volume:w120f,Advertiser Competition:w120f");
    }
    // The entries of the sort choice, in order; "Google KWD Sort" keeps the index.
    static QStringList SortChoices();

    CKeywordDatabase& GetKeywordDatabase() const { return m_Db; }
    // The view's item count.
    int GetItemCount() const;

    // The filter text a search and a sort choice give ("SQL:[Keyword] Like ...").
    static QString BuildSearchFilter(const QString& search, const QString& sort, bool descending);
    // Opens the database if need be and applies the search. False with
    // `message` set to the not-open text when no database can be opened;
    // false with an empty message when the database refused the condition.
    bool ApplySearch(const QString& search, const QString& sort, bool descending, QString* message = nullptr);
    // Refresh display: the box's text trimmed, the sort choice's index (-1
    // for none, stored as "Google KWD Sort" otherwise) and the descending flag.
    bool RefreshDisplay(const QString& searchBox, int sortIndex, bool descending, QString* message = nullptr);
    // A header click: orders the current query by the column. False with the
    // not-open text when no database can be opened.
    bool SortOnHeader(const QString& caption, bool ascending, QString* message = nullptr);

    // The default columns followed by every further database column (",Name:w120f").
    QString UpdateAvailableColumns();
    const QString& AvailableColumns() const { return m_strAvailableColumns; }

    // The text a cell shows: "#" the row number, "-1" as "-", competition as bars.
    QString GetCellText(int row, const QString& caption) const;
    // The same for a file: the competition as its number, not as bars.
    QString GetCellDataText(int row, const QString& caption) const;
    // 1 to 20 bars for a competition of 0.05 to 1 (truncated × 20), else 0.
    static int CompetitionBars(double competition);
    // The leading decimal number of a text ("." as decimal point), 0 without one.
    static double LeadingNumber(const QString& text);

    // The "Keyword" cell of the rows (all rows when `rows` is null), each
    // followed by CR LF; above 100 rows the sink shows `title` and may cancel.
    QString BuildKeywordRowsText(const QList<int>* rows, const QString& title,
                                 IProgressSink* progress = nullptr) const;
    // The keywords to send to a keyword list: the rows' keywords split at
    // CR, LF and tab, empty pieces dropped.
    QStringList KeywordsToSend(const QList<int>* rows, IProgressSink* progress = nullptr) const;
    // Delete Selected: the selected rows' keywords (collected in list order,
    // above 100 rows with "Getting Keywords From Selection" and Cancel), then
    // deleted. Returns the rows deleted; nothing without a "Keyword" column.
    int DeleteSelected(const QList<int>& selected, bool viewShowsKeywordColumn,
                       IProgressSink* progress = nullptr);
    int DeleteAll();

    // Runs `work` with the rows being every row of the database in its own
    // order; the view's query and order come back afterwards.
    void WithEveryRow(const std::function<void()>& work);

    QString TotalPaneText() const;
    QString DisplayPaneText() const;

    // The month columns of the database, oldest first.
    const QList<CMonthColumn>& MonthColumns() const { return m_Months; }
    // A query row's monthly volumes over MonthColumns(), -1 where it has none
    // (QueryRow gives the query row of a shown row).
    QList<qint64> MonthlyVolumes(int row) const;
    // A keyword's monthly volumes, looked up by name; `found` false when
    // the database lacks it.
    QList<qint64> KeywordVolumes(const QString& keyword, bool* found = nullptr) const;
    CSeasonality Seasonality(int row) const { return ComputeSeasonality(m_Months, MonthlyVolumes(row)); }
    // True for the computed seasonality columns (TrendColumns).
    static bool IsTrendColumn(const QString& caption);
    // The row of the query a shown row is: shown rows follow a computed
    // column's order after a header click on one.
    int QueryRow(int row) const {
        return row >= 0 && row < int(m_RowOrder.size()) ? m_RowOrder[size_t(row)] : row;
    }

private:
    void SortOnTrendColumn(const QString& caption, bool ascending);

    CKeywordDatabase& m_Db;
    QString m_strAvailableColumns;
    QList<CMonthColumn> m_Months;
    QList<int> m_MonthIndex; // each month's column index in the database
    std::vector<int> m_RowOrder; // empty: the query's own order
};
