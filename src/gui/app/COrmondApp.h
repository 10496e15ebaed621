#pragma once

#include "app/CCommandTarget.h"
#include "app/CHalyardAppCore.h"
#include "app/CRecentFileList.h"

#include <QStringList>
#include <memory>

class CMainFrame;
class COrmondDoc;

// The workbench's application: start-up, the project commands (new, open,
// save, save as, recent projects, dropped files) and the maker's pages.
// The last stop of the command route.
class COrmondApp : public CCommandTarget {
public:
    COrmondApp();
    ~COrmondApp() override;

    // Start-up in its order: command line, settings, recent list, the named
    // project or a new one, the window, auto-load, run count. False ends the
    // process (the reason was already shown).
    bool InitInstance(const QStringList& arguments);

    // Opens a project, asking first about a modified one; false when it
    // failed or the user cancelled.
    bool OpenDocumentFile(const QString& path);
    bool NewDocument();
    // Save to the current path, or ask for one.
    bool Save();
    bool SaveAs();
    // "Save changes to %1?": true to go on (saved or discarded).
    bool SaveModified();

    // Puts a target on the command route after the frame, before the
    // application: frame-level commands of the view libraries live there.
    void AddCommandTarget(CCommandTarget* target) { m_extraTargets << target; }

    CMainFrame* Frame() const { return m_pFrame.get(); }
    COrmondDoc* Document() const { return m_pDoc.get(); }
    const CHalyardAppCore& Core() const { return m_core; }
    const QStringList& RecentFiles() const { return m_recent.Files(); }

    static constexpr int kFirstRecentCommand = 57616;

private:
    void UpdateTitle();
    void AddRecent(const QString& path);
    bool DoSave(const QString& path);

    CHalyardAppCore m_core;
    CRecentFileList m_recent;
    std::unique_ptr<COrmondDoc> m_pDoc;
    std::unique_ptr<CMainFrame> m_pFrame;
    QList<CCommandTarget*> m_extraTargets;
};
