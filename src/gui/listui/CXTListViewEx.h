#pragma once

#include "gui/command/CCommandTarget.h"
#include "gui/command/CommandIds.h"
#include "gui/listui/CXTListBase.h"

#include <QString>
#include <functional>

class COrmondDoc;
class QPagedPaintDevice;

// The list view every list view of the program derives from. It is on the
// command route (the frame asks the active view first) and handles the
// selection, colour, column and print commands. A derived view sets its
// profile name, column specifications and context menu in SetupColumns,
// sets its item count, and answers GetCellText for the cells on screen.
//
// Life: construct, set the document, Create() (columns, colours, font),
// then OnInitialUpdate() once the item count is set. On destruction the
// columns and the colours are stored under the profile name.
class CXTListViewEx : public CXTListBase, public CCommandTarget {
    Q_OBJECT
public:
    // Commands handled here.
    enum Command {
        kSelectAll = CommandIds::RowsSelectAll,
        kUnselectAll = CommandIds::RowsUnselectAll,
        kInvertSelection = CommandIds::RowsInvertSelection,
        kSelectAllKeywords = CommandIds::ListSelectAll,
        kInvertKeywordSelection = CommandIds::ListInvertSelection,
        kColorsAndFonts = CommandIds::RowsColorsAndFonts,
        kSetupColumns = CommandIds::RowsSetupColumns,
        kPrint = CommandIds::FilePrint,
        kPrintDirect = 57608,
        kPrintPreview = CommandIds::FilePrintPreview,
    };

    // What the column setup dialog is given.
    struct ColumnSetupRequest {
        QString profileName;
        QString currentColumns; // with widths
        QString availableColumns;
        QString title;         // empty: the dialog's own
        QString prompt;        // empty: the dialog's own
        bool copyForm = false; // no widths, no freezing
    };
    // Runs the column setup dialog; true on OK with `result` holding the
    // chosen column specification.
    using ColumnSetupDialog =
        std::function<bool(QWidget* parent, const ColumnSetupRequest& request, QString& result)>;
    static void SetColumnSetupDialog(ColumnSetupDialog dialog);
    static bool RunColumnSetupDialog(QWidget* parent, const ColumnSetupRequest& request, QString& result);

    explicit CXTListViewEx(QWidget* parent = nullptr);
    ~CXTListViewEx() override;

    void SetDocument(COrmondDoc* doc) { m_pDoc = doc; }
    COrmondDoc* GetDocument() const { return m_pDoc; }

    // Creation: RefreshTheme, SetupColumns, ReloadColorsAndFont with repaint.
    // Runs once; showing the view runs it when nobody did.
    void Create();
    bool IsCreated() const { return m_bCreated; }

    // ---- virtual operations, in the order derived views know them ----
    // Sets the profile name unless it equals the current one ignoring case.
    virtual void SetListName(const QString& name);
    void RefreshTheme() override;
    // Base: applies the stored or the default columns. Derived views set
    // their profile name, specifications and menu id, then call it.
    virtual void SetupColumns();
    // The first selected row, or -1. Base: nothing.
    virtual void OnSelectionChanged(int firstSelected);
    // Calls OnSelectionChanged with the first selected row and asks the
    // command route to refresh enabled states.
    virtual void NotifySelectionChanged();
    // Base: "#" gives the row number, anything else empty.
    QString GetCellText(int row, int column) override;
    int GetCellImage(int row, int column) override;
    // The menu of the context menu id (or an empty popup), then after a
    // separator "Colors && Fonts..." unless the colours are fixed and "Setup
    // Columns..." when the view has available columns.
    void ShowContextMenu(const QPoint& globalPos) override;
    // False: no view draws special rows, so the colours dialog hides them.
    virtual bool HasSpecialRows() const { return false; }
    // Stores BuildColumnSpec with widths as "Columns" when the profile name
    // is not empty.
    virtual void SaveColumns();
    // Print preview of the rows; false when the list is empty or the preview
    // cannot start (a message then says so).
    virtual bool PrintPreviewList();
    void ShowColorsDialog(bool specialRows) override;
    void ReloadColorsAndFont(bool redraw) override;
    // The column setup dialog, when the view has available columns; on OK
    // the chosen columns are applied and saved.
    virtual void ShowColumnSetupDialog();
    // Sorting on a header click or a header menu command. Base: reorders
    // nothing, repaints, has the frame refresh its base keyword pane, calls
    // NotifySelectionChanged and answers false. A view that sorted answers
    // true and the header then shows the sort column and direction.
    virtual bool SortList(int column, bool ascending);
    // The first update from the project, once the item count is set: with no
    // row selected, selects the row stored as "Last Single Selection".
    virtual void OnInitialUpdate();
    // The project changed. Base: nothing (each view sets its item count).
    virtual void OnUpdate() {}

    // ---- column specifications ----
    void SetAvailableColumns(const QString& spec);
    const QString& GetAvailableColumns() const { return m_strAvailableColumns; }
    bool HasAvailableColumns() const { return !m_strAvailableColumns.isEmpty(); }
    void SetDefaultColumns(const QString& spec) { m_strDefaultColumns = spec; }
    const QString& GetDefaultColumns() const { return m_strDefaultColumns; }
    // With a specification, rebuilds the columns from it; without one (or an
    // empty one), from the stored "Columns" of the profile or, when that is
    // empty, from the default columns. False when there is none at all.
    bool ApplyColumnSpec(const QString& spec = QString());

    // ---- printing ----
    // Prints the rows, after the print dialog when asked; false when the
    // list is empty, the dialog is cancelled or nothing could be printed.
    bool PrintList(bool showDialog);
    // Lays the rows out on the printer and prints them; the page count.
    int PrintToPrinter(QPagedPaintDevice& printer);
    // The title printed on each page: the project's title.
    QString GetPrintTitle() const;

protected:
    using CCommandTarget::OnUpdate;
    void OnItemSelectionChanged(bool rowsAdded) override;
    void OnHeaderSort(int column, bool ascending) override;
    void OnHeaderCommand(int id) override;
    void keyboardSearch(const QString& search) override;
    void showEvent(QShowEvent* event) override;
    // Runs a command that changes many rows' selection: wait cursor,
    // notifications suspended, one NotifySelectionChanged at the end.
    void RunSelectionCommand(const std::function<void()>& change);

private:
    COrmondDoc* m_pDoc = nullptr;
    QString m_strAvailableColumns;
    QString m_strDefaultColumns;
    bool m_bCreated = false;
    int m_nStoredSingleSelection = -1;
};
