/*
 * Runs the workbench's project lifecycle around one document and one main frame. The constructor
 * binds command ids to handlers. InitInstance registers views, builds the document and frame,
 * wires their hooks and the command route, then opens the command-line project or a new one. Every
 * path that replaces or writes the project goes through SaveModified, DoSave and AddRecent, so the
 * modified check, recent list, ribbon and window title stay in step. All questions and file
 * pickers go through CModalSeam.
 */
#include "gui/app/COrmondApp.h"

#include "core/app/BrowserLinks.h"
#include "core/app/CSettingsStore.h"
#include "core/app/SettingsKeys.h"
#include "core/project/COrmondDoc.h"
#include "gui/app/CAboutDlg.h"
#include "gui/app/CMainFrame.h"
#include "gui/app/CSettingsDlg.h"
#include "gui/app/FontConfigWarmUp.h"
#include "gui/app/Manual.h"
#include "gui/command/CCommandRouter.h"
#include "gui/command/CModalSeam.h"
#include "gui/command/CommandIds.h"
#include "gui/command/OpenUrl.h"
#include "gui/kwdb/KwdbViews.h"
#include "gui/listui/FileNamePrompt.h"
#include "gui/listui/PrintModule.h"
#include "gui/listviews/ListViews.h"
#include "gui/pages/PageViews.h"
#include "gui/research/ResearchViews.h"
#include "gui/ribbon/CRibbonBar.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kFilter = QStringLiteral("LXWB Files (*.LXWB);;All Files (*.*)");
// Appended to names without a suffix and to suggested names.
const QString kExtension = QStringLiteral(".LXWB");

// Project dialogs open where the project is, else where the last one was
// opened or saved.
QString ProjectFolder(const COrmondDoc& doc) {
    // The trailing slash lets SaveAs append a file name directly. "LXWB" is the same key that
    // FileOpen and SaveAs remember folders under.
    if (!doc.GetPathName().isEmpty())
        return QFileInfo(doc.GetPathName()).absolutePath() + QLatin1Char('/');
    return RememberedFolder(u"LXWB", QDir::homePath() + QLatin1Char('/'));
}

// The name Save As offers a project that has none: its first base keyword,
// or "Untitled". Characters a file name cannot hold, or that would hide the
// file, become spaces.
QString SuggestedFileName(const COrmondDoc& doc) {
    // Example: the keyword "a/b: c?" becomes "a b  c ", is simplified to "a b c" and offered as "a
    // b c.LXWB". "..x" loses its leading dots. An empty table, or a keyword made only of such
    // characters, gives "Untitled.LXWB".
    QString name = doc.m_ResearchTable.GetRowCount() > 0
                       ? doc.m_ResearchTable.GetCellText(0, QStringLiteral("Keyword"))
                       : QString();
    for (QChar& c : name)
        if (c.category() == QChar::Other_Control || QStringView(u"/\\<>:\"|?*").contains(c))
            c = u' ';
    name = name.simplified();
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    // Trimmed again because the cut at 100 characters may end on a space.
    name = name.left(100).trimmed();
    return (name.isEmpty() ? QStringLiteral("Untitled") : name) + kExtension;
}

} // namespace

COrmondApp::COrmondApp() {
    OnCommand(CommandIds::FileNew, [this] { NewDocument(); });
    OnCommand(CommandIds::FileOpen, [this] {
        // An empty path means the picker was cancelled. The folder is remembered before opening,
        // so it is kept even when the open fails.
        const QString path =
            CModalSeam::OpenFileName(m_pFrame.get(), QStringLiteral("Open"), ProjectFolder(*m_pDoc), kFilter);
        if (!path.isEmpty()) {
            RememberFolder(u"LXWB", path);
            OpenDocumentFile(path);
        }
    });
    OnCommand(CommandIds::FileSave, [this] { Save(); });
    OnCommand(CommandIds::FileSaveAs, [this] { SaveAs(); });
    OnCommand(CommandIds::FilePrintSetup, [this] {
        // Load may return null, and then nothing happens. The page setup receives
        // CModalSeam::Exec, so its dialog is scriptable too.
        if (const CPrintModule* print = PrintModule::Load(m_pFrame.get()))
            print->m_pfnPageSetup(m_pFrame.get(), &CModalSeam::Exec);
    });
    OnCommand(CommandIds::AppAbout, [this] {
        CAboutDlg dlg(m_pFrame.get());
        CModalSeam::Exec(&dlg);
    });
    OnCommand(CommandIds::AppSettings, [this] {
        CSettingsDlg dlg(m_pFrame.get());
        // Visibility of the Extras button is re-checked only after the settings dialog is
        // accepted.
        if (CModalSeam::Exec(&dlg))
            ShowExtrasWhenSet();
    });
    OnCommand(CommandIds::AppExit, [this] { m_pFrame->close(); });
    // Without a page service the maker's pages are the manual installed
    // with the program.
    for (const auto& [id, page] : {std::pair{int(CommandIds::HomePage), QStringLiteral("home")},
                                   std::pair{int(CommandIds::KnowledgeBase), QStringLiteral("docs")}})
        OnCommand(id, [this, page] {
            const QString url = BrowserLinks::BuildPageUrl(page);
            if (url.isEmpty())
                Manual::Open(m_pFrame.get());
            else
                OpenUrl(url, m_pFrame.get());
        });
    OnCommand(CommandIds::Extras,
              [this] { OpenUrl(BrowserLinks::BuildPageUrl(QStringLiteral("more")), m_pFrame.get()); });
    // The index is id - kFirstRecentCommand. With two recent files, command kFirstRecentCommand +
    // 2 gives index 2, which the update handler disables and the command handler ignores.
    OnCommandRange(
        kFirstRecentCommand, kFirstRecentCommand + 3,
        [this](int id) {
            const int index = id - kFirstRecentCommand;
            if (index < m_recent.Files().size())
                OpenDocumentFile(m_recent.Files()[index]);
        },
        [this](CCmdUI& ui) { ui.Enable(ui.m_nID - kFirstRecentCommand < m_recent.Files().size()); });
}

void COrmondApp::ShowExtrasWhenSet() {
    // "Extras..." has nothing to show without a page service.
    if (QWidget* extras = m_pFrame ? m_pFrame->Ribbon()->TabRowButton(CommandIds::Extras) : nullptr)
        extras->setVisible(!BrowserLinks::BuildPageUrl(QStringLiteral("more")).isEmpty());
}

COrmondApp::~COrmondApp() {
    // The route provider captures this and reads m_pFrame, so it is cleared first. The frame is
    // then destroyed here, while the document and the other members still exist.
    CCommandRouter::Instance().SetRouteProvider({});
    m_pFrame.reset();
}

bool COrmondApp::InitInstance(const QStringList& arguments) {
    // View kinds are registered, the command line parsed and the recent list read before the
    // document or frame exists.
    RegisterListViews(*this);
    RegisterResearchViews(*this);
    RegisterPageViews(*this);
    RegisterKwdbViews(*this);
    m_core.ParseCommandLine(arguments);
    m_recent.ReadList();

    // The document must exist first, because the frame is constructed with a pointer to it.
    m_pDoc = std::make_unique<COrmondDoc>();
    // The window measures its texts as it is built.
    FontConfigWarmUp::Wait();
    CFrameOptions options;
    options.noPaneState = m_core.m_cmdInfo.m_bNoPaneState;
    options.noCommandBarsState = m_core.m_cmdInfo.m_bNoCommandBarsState;
    m_pFrame = std::make_unique<CMainFrame>(m_pDoc.get(), options);
    CMainFrame* frame = m_pFrame.get();
    // The frame is the connection's context, so title updates stop when the frame is destroyed.
    QObject::connect(m_pDoc.get(), &COrmondDoc::ModifiedChanged, frame, [this] { UpdateTitle(); });
    frame->m_saveModified = [this] { return SaveModified(); };
    frame->m_onFileDropped = [this](const QString& path) { OpenDocumentFile(path); };
    frame->Ribbon()->SetRecentFiles(m_recent.Files());
    ShowExtrasWhenSet();
    // Commands try the active view, then the frame, then targets added through AddCommandTarget,
    // and this app last.
    CCommandRouter::Instance().SetRouteProvider([this] {
        QList<CCommandTarget*> route{m_pFrame->ActiveViewTarget(), m_pFrame.get()};
        route += m_extraTargets;
        route << this;
        return route;
    });

    if (m_core.m_cmdInfo.m_nShellCommand == CHYCommandLineInfo::FileOpen) {
        const COrmondDoc::Result r = m_pDoc->OpenDocument(m_core.m_cmdInfo.m_strFileName);
        // A failure here shows its message with no parent and returns false, ending start-up. A
        // message that comes with success is shown as a warning.
        if (!r.ok) {
            CModalSeam::Message(nullptr, r.message, CModalSeam::OkOnly, CModalSeam::Critical);
            return false;
        }
        if (!r.message.isEmpty())
            CModalSeam::Message(nullptr, r.message, CModalSeam::OkOnly, CModalSeam::Warning);
        AddRecent(m_pDoc->GetPathName());
    } else {
        m_pDoc->OnNewDocument();
    }
    UpdateTitle();
    frame->show();

    // Auto-load runs after the window is shown and goes through OpenDocumentFile, so its failures
    // are reported like any other open.
    const QString last = m_core.AutoLoadLastDocument();
    if (!last.isEmpty())
        OpenDocumentFile(last);
    // Drops are accepted only from here on, after the start-up project is in place.
    frame->setAcceptDrops(true);
    m_core.CountRun();
    return true;
}

bool COrmondApp::SaveModified() {
    if (!m_pDoc->IsModified())
        return true;
    // Yes saves, and a save that fails, or whose Save As is cancelled, returns false so the caller
    // stops. No discards the changes. Cancel and any other answer stop too, including the Cancel
    // that test mode gives.
    switch (CModalSeam::Message(m_pFrame.get(), QStringLiteral("Save changes to %1?").arg(m_pDoc->GetTitle()),
                                CModalSeam::YesNoCancel, CModalSeam::Question)) {
    case CModalSeam::Yes:
        return Save();
    case CModalSeam::No:
        return true;
    default:
        return false;
    }
}

bool COrmondApp::NewDocument() {
    if (!SaveModified())
        return false;
    m_pDoc->OnNewDocument();
    UpdateTitle();
    return true;
}

bool COrmondApp::OpenDocumentFile(const QString& path) {
    if (!SaveModified())
        return false;
    const COrmondDoc::Result r = m_pDoc->OpenDocument(path);
    if (!r.ok) {
        CModalSeam::Message(m_pFrame.get(), r.message, CModalSeam::OkOnly, CModalSeam::Warning);
        // A missing file is dropped from the recent list, matched by its absolute path. The list
        // is then rewritten and pushed to the ribbon.
        if (!QFileInfo::exists(path)) {
            const int index = int(m_recent.Files().indexOf(QFileInfo(path).absoluteFilePath()));
            if (index >= 0) {
                m_recent.Remove(index);
                m_recent.WriteList();
                m_pFrame->Ribbon()->SetRecentFiles(m_recent.Files());
            }
        }
        UpdateTitle();
        return false;
    }
    if (!r.message.isEmpty())
        CModalSeam::Message(m_pFrame.get(), r.message, CModalSeam::OkOnly, CModalSeam::Warning);
    AddRecent(m_pDoc->GetPathName());
    UpdateTitle();
    return true;
}

bool COrmondApp::DoSave(const QString& path) {
    const COrmondDoc::Result r = m_pDoc->SaveDocument(path);
    if (!r.ok) {
        CModalSeam::Message(m_pFrame.get(), r.message, CModalSeam::OkOnly, CModalSeam::Warning);
        return false;
    }
    AddRecent(m_pDoc->GetPathName());
    UpdateTitle();
    return true;
}

bool COrmondApp::Save() {
    if (m_pDoc->GetPathName().isEmpty())
        return SaveAs();
    return DoSave(m_pDoc->GetPathName());
}

bool COrmondApp::SaveAs() {
    const QString suggested = m_pDoc->GetPathName().isEmpty()
                                  ? ProjectFolder(*m_pDoc) + SuggestedFileName(*m_pDoc)
                                  : m_pDoc->GetPathName();
    QString path = CModalSeam::SaveFileName(m_pFrame.get(), QStringLiteral("Save As"), suggested, kFilter);
    if (path.isEmpty())
        return false;
    // Only a name without a suffix gets kExtension: "notes" becomes "notes.LXWB", while
    // "notes.txt" stays as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += kExtension;
    RememberFolder(u"LXWB", path);
    return DoSave(path);
}

// Each change is written at once and pushed to the ribbon, so the stored list, the ribbon and
// m_recent stay equal.
void COrmondApp::AddRecent(const QString& path) {
    m_recent.Add(path);
    m_recent.WriteList();
    m_pFrame->Ribbon()->SetRecentFiles(m_recent.Files());
}

void COrmondApp::UpdateTitle() {
    // Qt replaces "[*]" with an asterisk only while windowModified is true, so the title follows
    // IsModified.
    m_pFrame->setWindowTitle(m_pDoc->GetTitle() + QStringLiteral("[*] - ") + CMainFrame::ProductTitle());
    m_pFrame->setWindowModified(m_pDoc->IsModified());
}
