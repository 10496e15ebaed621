#pragma once

#include "core/kwdb/CKeywordDatabase.h"
#include "gui/command/CCommandTarget.h"
#include "gui/command/CommandIds.h"

#include <QPointer>
#include <QString>

class CGoogleCSVDbView;
class IFrameServices;
class QWidget;

// The keyword database of the run and the commands that work on the
// database as a whole: new, open, import a file or a folder, the "Query"
// group of the ribbon (search box, sort choice, descending flag) and the
// two count panes on the heartbeat. One instance for the program; it sits
// on the command route after the frame, so the commands work whichever
// view is active. The row commands are the database view's own.
class CKwdbCommands : public CCommandTarget {
public:
    static CKwdbCommands& Instance();

    CKeywordDatabase& Database() { return m_Db; }

    // A new run of the workbench: no database open, no display filter, the
    // descending flag as stored.
    void Reset();
    // Puts the count panes on the heartbeat of the running frame (once per
    // frame).
    void AttachToFrame();

    // The sort descending flag of the main window ("Google KWD Sort Desc").
    bool IsSortDescending() const { return m_bSortDescending; }
    void ToggleSortDescending();

    // The commands; each answers what the database operation gave. After
    // one that may have changed the database, the frame refreshes its base
    // keyword pane and the project's views update.
    bool NewDatabaseCommand();
    bool OpenDatabaseCommand();
    // "Connect to Server...": opens a keyword database on a server (and,
    // when asked, makes the keyword table in an empty database there).
    bool ConnectServerCommand();
    // The rows stored; -1 when no database is open, 0 when cancelled.
    int ImportCsvFileCommand();
    // The rows stored; -1 when no database is open, -3 when cancelled.
    int ImportCsvFolderCommand();
    // Imports the files; the reasons of failed files show afterwards (in one
    // list for a folder or several failures, else in a message box), and the
    // status bar says how many keywords came from how many rows.
    int ImportCsvFiles(const QStringList& files, bool failuresAsList);
    // The search box, the sort choice and the flag applied to the view; a
    // text typed in the search box goes into its list.
    void RefreshDisplay(bool fromSearchBox = true);
    // A new sort choice or order: the rows shown again in that order.
    void ApplySortChoice();
    // After a header click: the sort choice and the descending flag follow.
    void ShowHeaderSort(const QString& caption, bool ascending);

    // "Total: %d" and "Display: %d" while the project has a database view.
    void UpdateCountPanes(IFrameServices* frame);

    // The database view of the project, or none.
    static CGoogleCSVDbView* FindDbView();

private:
    CKwdbCommands();
    static QWidget* DialogParent();
    static void AfterDatabaseChange();

    CKeywordDatabase m_Db;
    bool m_bSortDescending = false;
    QPointer<QWidget> m_pAttachedFrame;
};
