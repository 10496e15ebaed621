#pragma once

#include "core/app/CHalyardAppCore.h"
#include "core/app/CRecentFileList.h"
#include "gui/command/CCommandTarget.h"
#include "gui/command/CommandIds.h"
#include "gui/command/IAppRegistry.h"

#include <QStringList>
#include <memory>

class CMainFrame;
class COrmondDoc;

// The workbench's application: start-up, the project commands (new, open,
// save, save as, recent projects, dropped files) and the maker's pages.
// The last stop of the command route.
class COrmondApp : public CCommandTarget, public IAppRegistry {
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

    void AddCommandTarget(CCommandTarget* target) override { m_extraTargets << target; }

    CMainFrame* Frame() const { return m_pFrame.get(); }
    COrmondDoc* Document() const override { return m_pDoc.get(); }
    const CHalyardAppCore& Core() const { return m_core; }
    const QStringList& RecentFiles() const { return m_recent.Files(); }

    static constexpr int kFirstRecentCommand = CommandIds::FileRecentFirst;

private:
    void UpdateTitle();
    // Shows "Extras..." only while a page service is set.
    void ShowExtrasWhenSet();
    void AddRecent(const QString& path);
    bool DoSave(const QString& path);

    CHalyardAppCore m_core;
    CRecentFileList m_recent;
    std::unique_ptr<COrmondDoc> m_pDoc;
    std::unique_ptr<CMainFrame> m_pFrame;
    QList<CCommandTarget*> m_extraTargets;
};
