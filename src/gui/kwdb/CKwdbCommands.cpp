/*
 * Holds the run's one keyword database and the ribbon commands that act on it as a whole. The
 * constructor ties each command id to a handler and gives the database its callbacks for prompts,
 * passwords and blocking server work, each parented to the frame window. New, open and connect
 * refresh the frame's base keyword pane and views afterwards; imports do so only when rows were
 * stored. The Query group's search box, sort choice and descending flag are read back from the
 * ribbon on each refresh and passed to the database view, and the flag is written to the settings
 * on every toggle.
 */
#include "gui/kwdb/CKwdbCommands.h"

#include "core/app/CSettingsStore.h"
#include "core/app/SettingsKeys.h"
#include "core/kwdb/CKeywordDbViewCore.h"
#include "core/kwdb/CPgKeywordBackend.h"
#include "core/kwdb/DataSource.h"
#include "core/kwdb/ImportText.h"
#include "core/kwdb/KeywordAddress.h"
#include "core/util/CaseFold.h"
#include "gui/command/CModalSeam.h"
#include "gui/command/IFrameServices.h"
#include "gui/dialogs/CMultiRowEntryDlg.h"
#include "gui/dialogs/CProgressDlg.h"
#include "gui/dialogs/CSingleRowEntryDlg.h"
#include "gui/kwdb/CConnectServerDlg.h"
#include "gui/kwdb/CGoogleCSVDbView.h"
#include "gui/kwdb/ServerQueryRunner.h"
#include "gui/listui/FileNamePrompt.h"
#include "gui/listviews/CKeywordGroupsDlg.h"
#include "gui/ribbon/CRibbonBar.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>

namespace {

// Two file dialog filters joined by ";;", the separator Qt file dialogs use between entries; the
// all-files entry comes second.
QString DatabaseFilter() {
    return KwdbTexts::DatabaseFilter + QStringLiteral(";;") + KwdbTexts::AllFilesFilter;
}

// The same pairing for the CSV import dialogs.
QString CsvFilter() {
    return KwdbTexts::CsvFilter + QStringLiteral(";;") + KwdbTexts::AllFilesFilter;
}

// A name typed without an extension gets the database's own.
QString WithDefaultExtension(const QString& path) {
    // A name that already has any suffix is kept, so "kw.db" stays as it is, while "kw" gets a dot
    // and the default extension appended.
    if (!QFileInfo(path).suffix().isEmpty())
        return path;
    return path + u'.' + KwdbTexts::DefaultExtension;
}

} // namespace

// Built on the first call and kept until the program exits; every caller shares this one instance
// and its database.
CKwdbCommands& CKwdbCommands::Instance() {
    static CKwdbCommands s;
    return s;
}

// The handlers and callbacks below capture this; the only instance is the function-local static in
// Instance(), so it lives to program exit.
CKwdbCommands::CKwdbCommands() {
    // The data source names live in a static of their own; made now, it
    // outlives this object, whose database still drops its name at exit.
    DataSourceAttributes(CKeywordDatabase::DataSourceName());
    // Keyword groups show their volume while a database is open.
    CKeywordGroupsDlg::SetVolumeLookup(
        [this] { return m_Db.IsOpen(); },
        [this](const QString& keyword) -> qint64 {
            // Answers -1 both when the cell text does not parse as an integer and when it parses
            // negative: "" and "-5" give -1, while "1200" gives 1200.
            bool ok = false;
            const qint64 v = m_Db.GetKeywordValue(keyword, KwdbColumns::AvgSearchVolume).toLongLong(&ok);
            return ok && v >= 0 ? v : -1;
        });
    // A one-line entry dialog over the frame window; on cancel it answers false and leaves answer
    // untouched.
    m_Db.m_fnPrompt = [](const QString& caption, const QString& prompt, QString& answer) {
        CSingleRowEntryDlg dlg(DialogParent());
        dlg.SetCaption(caption);
        dlg.SetPrompt(prompt);
        if (!CModalSeam::Exec(&dlg))
            return false;
        answer = dlg.GetText();
        return true;
    };

    // New, open and connect refresh the frame whether or not the command succeeded.
    OnCommand(CommandIds::KwdbNew, [this] {
        NewDatabaseCommand();
        AfterDatabaseChange();
    });
    OnCommand(CommandIds::KwdbOpen, [this] {
        OpenDatabaseCommand();
        AfterDatabaseChange();
    });
    OnCommand(CommandIds::KwdbConnectServer, [this] {
        ConnectServerCommand();
        AfterDatabaseChange();
    });
    // A server's queries run on a worker thread; the password, when one is
    // asked for, stays with the connection only.
    m_Db.m_fnRunBlocking = [](const std::function<bool()>& work, const std::function<void()>& cancel) {
        return RunServerQuery(DialogParent(), work, cancel);
    };
    // The password prompt names the server by its display name, not by the raw address.
    m_Db.m_fnPassword = [](const QString& address, QString& password) {
        return AskServerPassword(DialogParent(), KeywordAddress::DisplayName(address), password);
    };
    // Imports refresh the frame only for a positive count, so a cancel (0 or -3) or no database
    // (-1) leaves the views as they were.
    OnCommand(CommandIds::KwdbImportCsv, [this] {
        if (ImportCsvFileCommand() > 0)
            AfterDatabaseChange();
    });
    OnCommand(CommandIds::KwdbImportFolder, [this] {
        if (ImportCsvFolderCommand() > 0)
            AfterDatabaseChange();
    });
    // A new sort choice or order applies at once to the rows shown.
    OnCommand(
        CommandIds::KwdbSortBox, [this] { ApplySortChoice(); },
        [this](CCmdUI& ui) { ui.Enable(m_Db.m_nShownRows != 0); });
    // The flag is flipped and stored before the re-sort, so the refresh that ApplySortChoice
    // starts reads the new direction.
    OnCommand(
        CommandIds::KwdbSortDescending,
        [this] {
            ToggleSortDescending();
            ApplySortChoice();
        },
        [this](CCmdUI& ui) {
            // The box is enabled only while a sort choice is selected whose trimmed text is not
            // "none" in any ASCII case; its check mirrors the flag.
            IFrameServices* frame = IFrameServices::Instance();
            const QComboBox* sort =
                frame && frame->Ribbon() ? frame->Ribbon()->ComboBox(CommandIds::KwdbSortBox) : nullptr;
            ui.Enable(sort && sort->currentIndex() >= 0 &&
                      !AsciiCase::Equal(sort->currentText().trimmed(), u"none"));
            ui.SetCheck(m_bSortDescending);
        });
    OnCommand(CommandIds::KwdbFilterBox, [this] { RefreshDisplay(); });
}

// Closes whatever database is open, then clears the filter, where and select strings and the last
// error, so a new run starts without the previous run's query state.
void CKwdbCommands::Reset() {
    CloseKeywordDatabase(m_Db);
    m_Db.m_strFilter.clear();
    m_Db.m_strWhere.clear();
    m_Db.m_strSelect.clear();
    m_Db.m_strLastError.clear();
    // Any nonzero stored value means descending.
    m_bSortDescending = CSettingsStore::Get(SettingsKeys::GoogleKwdSortDesc) != 0;
}

// Skips when there is no frame or window, or when this window already has the handler. The
// QPointer goes null when its window is destroyed, so a later window attaches anew.
void CKwdbCommands::AttachToFrame() {
    IFrameServices* frame = IFrameServices::Instance();
    if (!frame || !frame->Window() || m_pAttachedFrame == frame->Window())
        return;
    m_pAttachedFrame = frame->Window();
    // The handler keeps the frame that was current at attach time and updates its count panes on
    // each heartbeat.
    frame->AddHeartbeatHandler([this, frame] { UpdateCountPanes(frame); });
}

// Stored at once as 1 or 0, so the next Reset reads it back.
void CKwdbCommands::ToggleSortDescending() {
    m_bSortDescending = !m_bSortDescending;
    CSettingsStore::Set(SettingsKeys::GoogleKwdSortDesc, m_bSortDescending ? 1 : 0);
}

// Dialogs are parented to the frame window, or to nothing when no frame exists.
QWidget* CKwdbCommands::DialogParent() {
    IFrameServices* frame = IFrameServices::Instance();
    return frame ? frame->Window() : nullptr;
}

// Null when there is no frame, when the project has no database view, or when the view found is
// not a CGoogleCSVDbView.
CGoogleCSVDbView* CKwdbCommands::FindDbView() {
    IFrameServices* frame = IFrameServices::Instance();
    return frame ? qobject_cast<CGoogleCSVDbView*>(frame->FindDocumentView(ViewKind::KwDatabase)) : nullptr;
}

// Without a frame nothing happens; otherwise the base keyword pane is refreshed first, then every
// view.
void CKwdbCommands::AfterDatabaseChange() {
    if (IFrameServices* frame = IFrameServices::Instance()) {
        frame->RefreshBaseKeywordPane(-1);
        frame->UpdateAllViews();
    }
}

// False on any refusal or cancel: declining to close the open database, an empty file name, a
// failed create, or a database still not open after the create.
bool CKwdbCommands::NewDatabaseCommand() {
    QWidget* parent = DialogParent();
    // Only Yes goes on; No and Cancel both return with the open database left as it is.
    if (m_Db.IsOpen() && CModalSeam::Message(parent, KwdbTexts::CloseAndCreate, CModalSeam::YesNoCancel,
                                             CModalSeam::Question) != CModalSeam::Yes)
        return false;
    // The dialog starts in the folder last remembered for the database extension, or else in the
    // data directory.
    QString path = CModalSeam::SaveFileName(
        parent, KwdbTexts::CreateTitle,
        RememberedFolder(KwdbTexts::DefaultExtension, CSettingsStore::GetDataDirectory()), DatabaseFilter());
    if (path.isEmpty())
        return false;
    path = WithDefaultExtension(path);
    // The folder is remembered before the create, so it is kept even when the create fails.
    RememberFolder(KwdbTexts::DefaultExtension, path);
    // Only an error starting with "SQL Error" is shown; any other failed create returns without a
    // message.
    if (!m_Db.CreateKeywordDatabase(path)) {
        // The file could not be made: the reason, as the engine gave it.
        if (m_Db.m_strLastError.startsWith(QLatin1String("SQL Error")))
            CModalSeam::Message(parent, m_Db.m_strLastError, CModalSeam::OkOnly, CModalSeam::Critical);
        return false;
    }
    // A create can report success and still leave nothing open; that case gets its own warning.
    if (!m_Db.IsOpen()) {
        CModalSeam::Message(parent, KwdbTexts::UnableToOpen, CModalSeam::OkOnly, CModalSeam::Warning);
        return false;
    }
    return true;
}

bool CKwdbCommands::OpenDatabaseCommand() {
    QWidget* parent = DialogParent();
    QString path = CModalSeam::OpenFileName(
        parent, KwdbTexts::OpenTitle,
        RememberedFolder(KwdbTexts::DefaultExtension, CSettingsStore::GetDataDirectory()), DatabaseFilter());
    if (path.isEmpty())
        return false;
    RememberFolder(KwdbTexts::DefaultExtension, path);
    // A name that does not exist as typed but does exist with the default extension opens the
    // latter. "kw" opens "kw.<ext>" only when "kw" itself is absent.
    if (!QFileInfo::exists(path) && QFileInfo::exists(WithDefaultExtension(path)))
        path = WithDefaultExtension(path);
    // Any open failure shows the same warning, with no reason from the engine.
    if (!m_Db.OpenKeywordDatabase(path)) {
        CModalSeam::Message(parent, KwdbTexts::UnableToOpen, CModalSeam::OkOnly, CModalSeam::Warning);
        return false;
    }
    return true;
}

// True only when a database on the server ends up created or opened.
bool CKwdbCommands::ConnectServerCommand() {
    QWidget* parent = DialogParent();
    CConnectServerDlg dlg(parent);
    if (!CModalSeam::Exec(&dlg))
        return false;
    const QString address = dlg.Address();
    QString why;
    // A result of 0 asks whether to create the table, and on Yes only a create is tried. For any
    // other result, or when the user answers No, the address is opened as it stands.
    if (CPgKeywordBackend::HasKeywordTable(address, QString(), why) == 0 &&
        CModalSeam::Message(parent, ServerTexts::CreateTable, CModalSeam::YesNo, CModalSeam::Question) ==
            CModalSeam::Yes) {
        if (m_Db.CreateKeywordDatabase(address))
            return true;
    } else if (m_Db.OpenKeywordDatabase(address)) {
        return true;
    }
    // Each failure, including a failed create after Yes, ends here with the last error appended
    // after a blank line.
    CModalSeam::Message(parent,
                        KwdbTexts::UnableToOpen + QStringLiteral("\n\n") + m_Db.m_strLastError.trimmed(),
                        CModalSeam::OkOnly, CModalSeam::Warning);
    return false;
}

int CKwdbCommands::ImportCsvFileCommand() {
    QWidget* parent = DialogParent();
    // When EnsureKeywordDatabase fails, this returns -1 before any file dialog appears.
    if (!m_Db.EnsureKeywordDatabase()) {
        CModalSeam::Message(parent, KwdbTexts::NotOpen, CModalSeam::OkOnly, CModalSeam::Warning);
        return -1;
    }
    const QStringList paths =
        CModalSeam::OpenFileNames(parent, KwdbTexts::CsvTitle,
                                  RememberedFolder(u"csv", QDir::homePath() + QLatin1Char('/')), CsvFilter());
    if (paths.isEmpty())
        return 0;
    // Only the folder of the first chosen file is remembered, under "csv".
    RememberFolder(u"csv", paths.first());
    return ImportCsvFiles(paths, false);
}

int CKwdbCommands::ImportCsvFiles(const QStringList& files, bool failuresAsList) {
    QWidget* parent = DialogParent();
    // The total before the import lets the status line tell the rows added: 100 before and 130
    // after gives 30.
    const int before = m_Db.m_nTotalRows;
    QString report;
    int stored = 0;
    CProgressDlg progress(parent);
    // A cancelled progress run returns 0, with no status line and no failure report.
    if (!progress.Run([&](IProgressSink& sink) { stored = m_Db.ImportCsvFiles(files, report, &sink); }))
        return 0;
    // One trailing newline is dropped so that a single failure counts as one line. "a.csv: bad\n"
    // then goes to a message box, while "a.csv: bad\nb.csv: bad" goes to the list dialog.
    if (report.endsWith(u'\n'))
        report.chop(1);
    if (IFrameServices* frame = IFrameServices::Instance())
        frame->SetStatusMessage(KwdbTexts::ImportSummary(stored, m_Db.m_nTotalRows - before, before, files.size()));
    // failuresAsList forces the read-only list even for a single line; an empty report shows
    // nothing at all.
    if (!report.isEmpty() && (failuresAsList || report.contains(u'\n'))) {
        CMultiRowEntryDlg dlg(parent);
        dlg.SetCaption(QApplication::applicationName());
        dlg.SetPrompt(KwdbTexts::ImportFailed);
        dlg.SetInitialText(report);
        dlg.SetHidePosition(true);
        dlg.SetReadOnly(true);
        CModalSeam::Exec(&dlg);
    } else if (!report.isEmpty()) {
        CModalSeam::Message(parent, report, CModalSeam::OkOnly, CModalSeam::Warning);
    }
    return stored;
}

int CKwdbCommands::ImportCsvFolderCommand() {
    QWidget* parent = DialogParent();
    if (!m_Db.EnsureKeywordDatabase()) {
        CModalSeam::Message(parent, KwdbTexts::NotOpen, CModalSeam::OkOnly, CModalSeam::Warning);
        return -1;
    }
    const QString folder = CModalSeam::ExistingDirectory(
        parent, KwdbTexts::FolderTitle, RememberedFolder(u"csv", QDir::homePath() + QLatin1Char('/')));
    // A cancelled folder choice answers -3 rather than 0; neither is positive, so the caller does
    // not refresh in either case.
    if (folder.isEmpty())
        return -3;
    // The chosen folder is remembered. Then the files ListCsvFiles returns for it are imported,
    // with failures always shown as a list.
    RememberFolder(u"csv", folder, true);
    return ImportCsvFiles(ListCsvFiles(folder), true);
}

// Clearing the placeholder drops any column caption a header click put there, so the box shows its
// own choice again.
void CKwdbCommands::ApplySortChoice() {
    IFrameServices* frame = IFrameServices::Instance();
    CRibbonBar* ribbon = frame ? frame->Ribbon() : nullptr;
    if (QComboBox* sort = ribbon ? ribbon->ComboBox(CommandIds::KwdbSortBox) : nullptr)
        sort->setPlaceholderText(QString());
    // Refreshes only with a database view and an open database. Passing false keeps the search
    // text out of the search box's list.
    if (FindDbView() && m_Db.IsOpen())
        RefreshDisplay(false);
}

// Called after a header click; ascending is the header's direction, and the flag ends up as its
// opposite.
void CKwdbCommands::ShowHeaderSort(const QString& caption, bool ascending) {
    // The Query group tells the sort a header click chose: the choice of the
    // same name, or the column's name over an empty choice.
    IFrameServices* frame = IFrameServices::Instance();
    CRibbonBar* ribbon = frame ? frame->Ribbon() : nullptr;
    QComboBox* sort = ribbon ? ribbon->ComboBox(CommandIds::KwdbSortBox) : nullptr;
    if (!sort)
        return;
    // The loop does not stop at the first match, so the last choice equal to the caption wins;
    // both sides are trimmed and compared in any ASCII case.
    int index = -1;
    for (int i = 0; i < sort->count(); ++i)
        if (AsciiCase::Equal(sort->itemText(i).trimmed(), caption.trimmed()))
            index = i;
    // A match becomes the current choice and is stored as the sort setting. With no match the box
    // has no current index, shows the caption as placeholder text, and nothing is stored.
    if (index >= 0) {
        sort->setPlaceholderText(QString());
        sort->setCurrentIndex(index);
        CSettingsStore::Set(SettingsKeys::GoogleKwdSort, index);
    } else {
        sort->setPlaceholderText(caption);
        sort->setCurrentIndex(-1);
    }
    // Flips only on disagreement: ascending with the flag set clears and stores it, while
    // descending with the flag already set leaves it alone.
    if (m_bSortDescending == ascending)
        ToggleSortDescending();
    // The ribbon is known here because the sort box was found on it; the check box is set to the
    // flag at once.
    if (QCheckBox* check = ribbon->CheckBox(CommandIds::KwdbSortDescending))
        check->setChecked(m_bSortDescending);
}

// Reads the trimmed search text and the sort index from the ribbon and hands both, with the flag,
// to the database view.
void CKwdbCommands::RefreshDisplay(bool fromSearchBox) {
    IFrameServices* frame = IFrameServices::Instance();
    CRibbonBar* ribbon = frame ? frame->Ribbon() : nullptr;
    QComboBox* box = ribbon ? ribbon->ComboBox(CommandIds::KwdbFilterBox) : nullptr;
    const QString text = box ? box->currentText().trimmed() : QString();
    // Only a text applied from the box and not blank is added; the edit text is set back after
    // addItem.
    if (box && fromSearchBox && !text.isEmpty()) {
        // Every applied text is listed, a repeated one again.
        box->addItem(text);
        box->setEditText(text);
    }
    const QComboBox* sort = ribbon ? ribbon->ComboBox(CommandIds::KwdbSortBox) : nullptr;
    const int sortIndex = sort ? sort->currentIndex() : -1;
    if (CGoogleCSVDbView* view = FindDbView()) {
        view->RefreshDisplay(text, sortIndex, m_bSortDescending);
    } else if (sortIndex >= 0) {
        CSettingsStore::Set(SettingsKeys::GoogleKwdSort, sortIndex);
    }
}

// The total and shown-row counts come straight from the database's fields, and are set only while
// the project has a database view.
void CKwdbCommands::UpdateCountPanes(IFrameServices* frame) {
    if (frame && frame->FindDocumentView(ViewKind::KwDatabase))
        frame->SetCounts(m_Db.m_nTotalRows, m_Db.m_nShownRows);
}
