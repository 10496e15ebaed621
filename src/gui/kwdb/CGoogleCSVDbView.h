#pragma once

#include "core/kwdb/CKeywordDbViewCore.h"
#include "gui/command/CView.h"
#include "gui/command/CommandIds.h"

#include <QList>
#include <QString>

class CKeywordDbList;
class IVolumeChartPane;
class QSplitter;
class QTimer;
class CXTListViewEx;
struct CKeywordDatabase;

// The keyword database on the "Kw Database" tab: one keyword per row of the
// database's current query, each visible cell read from the query when the
// list paints it, so a database of any size costs only the rows on screen.
// The view holds no rows: the query, its filter and its counts live in the
// run's single CKeywordDatabase and outlive the view.
//
// The list (a CXTListViewEx) is the first stop of the command route; it asks
// this view first, so the row commands here (delete, copy keywords, send to
// a keyword list) come before the list's own.
class CGoogleCSVDbView : public CView {
    Q_OBJECT
public:
    static constexpr int kContextMenuId = 428;

    explicit CGoogleCSVDbView(COrmondDoc* doc, QWidget* parent = nullptr);
    ~CGoogleCSVDbView() override;

    CCommandTarget* CommandTarget() override;
    // Opens the remembered or the default database when none is open, then
    // takes the item count and the columns the database offers.
    void OnInitialUpdate() override;
    // The item count and the offered columns follow the database.
    void OnUpdate() override;

    // ---- operations derived views replace ----
    // The rows' keywords to one of the project's keyword lists; the count
    // sent. Here: nothing.
    virtual int SendKeywordsToList(bool allRows);
    // The stored or the default columns and the context menu.
    virtual void SetupColumns();
    // The text of a cell: "#" the row number, competition as bars, "-1" as "-".
    virtual QString GetCellText(int row, int column);
    QString GetCellDataText(int row, int column);
    // A header click: the query ordered by that column. False (and the
    // header keeps no sort mark) when no database can be opened.
    virtual bool SortList(int column, bool ascending);

    CKeywordDatabase& GetKeywordDatabase() const;
    CKeywordDbViewCore& Core() { return m_Core; }
    CXTListViewEx* List() const;

    // The search box's text, the sort choice's index (-1 for none) and the
    // direction applied to the rows; the header's sort mark goes.
    void RefreshDisplay(const QString& searchBox, int sortIndex, bool descending);
    // The same with the sort column's name.
    void ApplySearch(const QString& search, const QString& sort, bool descending);
    // The default columns followed by every further database column.
    void UpdateAvailableColumns();

    // The chart pane under the list (none where the chart module is not
    // installed; a note says so in its place) and its redraw for the
    // selection (the first ten selected rows), which waits for the selection
    // to settle.
    IVolumeChartPane* ChartPane() const { return m_pChart; }
    void UpdateChart();
    void ScheduleChartUpdate();

    // Row commands; each answers the rows it worked on.
    int DeleteSelected();
    int DeleteAll();
    int CopyKeywords(bool allRows);
    // "Export To CSV": every row of the database, whatever the search shows,
    // in the view's columns. The rows written; -1 when no file was written.
    int ExportEveryRowToCsv();

protected:
    // The rows a command works on: all (null) or the selected ones in
    // `storage`.
    const QList<int>* Rows(bool allRows, QList<int>& storage) const;
    void UpdateProjectViews();
    // After a search the database refused: the list empties and the status
    // bar says why.
    void ShowRefusal();

    CKeywordDbViewCore m_Core;
    CKeywordDbList* m_pList;
    QSplitter* m_pSplitter;
    IVolumeChartPane* m_pChart = nullptr;
    QTimer* m_pChartTimer;
};
