/*
 * Handles the workbench's research commands: entering a keyword, researching one, all or the
 * selected keywords, looking up again, stopping lookups and deleting keywords. Driver() builds a
 * lookup driver on the frame's request queue only when first needed. It wires the queue's result
 * and tag-done handlers and sends the driver's notices to the status bar. It rebuilds all of this
 * whenever the frame window or its queue changes. Each application's commands object is kept until
 * the process ends, and Current() is the last one attached. The base keyword list is found as a
 * child of the frame window and, when missing, brought into being by toggling its pane.
 */
#include "gui/research/CResearchCommands.h"

#include "core/fetch/CRequestQueue.h"
#include "core/lookup/CompetitionSources.h"
#include "core/lookup/ResearchSources.h"
#include "core/project/COrmondDoc.h"
#include "core/research/ITweetsView.h"
#include "gui/command/CCommandRouter.h"
#include "gui/command/CModalSeam.h"
#include "gui/command/CommandIds.h"
#include "gui/command/IAppRegistry.h"
#include "gui/command/IFrameServices.h"
#include "gui/listui/CBaseKeywordList.h"
#include "gui/research/COrmondView.h"
#include "gui/ribbon/CRibbonBar.h"

#include <QApplication>
#include <QTimer>

#include <vector>

namespace {

// Update on this command reports whether the base pane is handled and checked; Execute toggles the
// pane.
constexpr int kShowBasePaneCommand = CommandIds::ShowBaseKeywords;
constexpr int kNewsIdeasItem = CommandIds::TaskNewsIdeas;

// Every application started in this process keeps its commands to the end:
// its route may still name them while it goes.
std::vector<std::unique_ptr<CResearchCommands>>& AllCommands() {
    // The list only grows, since Attach only appends. A pointer returned by Current or Attach
    // therefore stays valid until the process ends.
    static std::vector<std::unique_ptr<CResearchCommands>> all;
    return all;
}

// The list whose menu was opened: it has the focus.
CXTListBase* FocusedList() {
    // The walk goes up from the focus widget, so focus on a list's child still finds the list. The
    // result is null when nothing has focus.
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (auto* list = dynamic_cast<CXTListBase*>(w))
            return list;
    return nullptr;
}

} // namespace

CResearchCommands::CResearchCommands(IAppRegistry& app) : m_app(app) {
    OnTextCommand(kResearchKeyword, [this](const QString& text) { OnResearchKeyword(text); });
    OnCommand(kDeleteSelected, [this] { OnDeleteSelected(); });
    OnCommand(kDeleteAll, [this] { OnDeleteAll(); });
    OnCommand(kLookupAgain, [this] { OnLookupAgain(); });
    OnCommand(
        kResearchAll, [this] { OnResearchAll(); },
        [this](CCmdUI& ui) { ui.Enable(Document() && Document()->m_ResearchTable.GetRowCount() > 0); });
    OnCommand(
        kStopKeyword, [this] { OnStopKeyword(); },
        [this](CCmdUI& ui) {
            CBaseKeywordList* list = BaseList();
            IFrameServices* f = IFrameServices::Instance();
            // Stop is enabled only while the queue holds requests tagged with the selected
            // keyword; the keyword text is the tag.
            ui.Enable(list && f && f->Requests() &&
                      f->Requests()->TagCount(list->GetSelectedCellText(QStringLiteral("Keyword"))) > 0);
        });
    OnCommand(
        kResearchSelected, [this] { OnResearchSelected(); },
        [](CCmdUI& ui) {
            // This works on whichever list has the focus, not only the base keyword list.
            const CXTListBase* list = FocusedList();
            ui.Enable(list && list->HasSelectedRows());
        });
}

CResearchCommands::~CResearchCommands() = default;

CResearchCommands* CResearchCommands::Current() {
    // Returns the commands of the application attached last, or null before any attach.
    return AllCommands().empty() ? nullptr : AllCommands().back().get();
}

CResearchCommands* CResearchCommands::Attach(IAppRegistry& app) {
    AllCommands().push_back(std::make_unique<CResearchCommands>(app));
    return AllCommands().back().get();
}

COrmondDoc* CResearchCommands::Document() const {
    return m_app.Document();
}

CLookupDriver* CResearchCommands::Driver() {
    IFrameServices* frame = IFrameServices::Instance();
    // With no frame or no queue yet there is no driver, and every command that needs one does
    // nothing.
    if (!frame || !frame->Requests())
        return nullptr;
    CRequestQueue* requests = frame->Requests();
    // The driver is reused while the frame window and the queue are the ones it was wired to. A
    // new frame or queue rebuilds the driver and rewires every handler below.
    if (m_pDriver && m_pWiredFrame == frame->Window() && m_pWiredQueue == requests)
        return m_pDriver.get();

    m_pQueue = std::make_unique<CRequestQueueRef<CRequestQueue>>(*requests);
    m_pDriver = std::make_unique<CLookupDriver>(Document(), *m_pQueue);
    // The tweets view is looked up each time the driver asks, so it always comes from the current
    // frame.
    m_pDriver->SetTweetsViewFinder([] {
        IFrameServices* f = IFrameServices::Instance();
        return f ? dynamic_cast<ITweetsView*>(f->FindDocumentView(ViewKind::Tweets)) : nullptr;
    });
    // Blocked answers, the suggestions' progress and answers in another
    // format are said in the status bar.
    const auto say = [](const QString& text) {
        if (IFrameServices* f = IFrameServices::Instance())
            f->SetStatusMessage(text);
    };
    m_pDriver->SetBlockedHandler([say](const QString&, const QString& message) { say(message); });
    m_pDriver->SetNoticeHandler(say);
    m_pDriver->SetSuggestionProgressHandler([say](const QString& keyword, const QString& progress) {
        say(QStringLiteral("Search suggestions for %1: %2").arg(keyword, progress));
        // The results view shows it too, once the answer has been counted
        // (the last one ends the run).
        if (IFrameServices* f = IFrameServices::Instance())
            if (QPointer<COrmondView> view = dynamic_cast<COrmondView*>(f->FindDocumentView(ViewKind::Results)))
                QTimer::singleShot(0, view, [view] {
                    if (view)
                        view->RefreshSuggestionProgress();
                });
    });
    // A keyword with no request left (answered, stopped or dropped) ends
    // its suggestion run, so the view stops counting and a new lookup asks again.
    requests->SetTagDoneHandler([this](const QString& tag) {
        if (m_pDriver)
            m_pDriver->EndKeyword(tag);
        // The base list repaints so the keyword's row shows that its requests are done.
        if (CBaseKeywordList* list = BaseList())
            list->viewport()->update();
        if (IFrameServices* f = IFrameServices::Instance())
            if (QPointer<COrmondView> view = dynamic_cast<COrmondView*>(f->FindDocumentView(ViewKind::Results)))
                QTimer::singleShot(0, view, [view] {
                    if (view)
                        view->RefreshSuggestionProgress();
                });
    });
    requests->SetResultHandler([this](const QString& tag, const QString& kind, const QString& text,
                                      const QString& headers, bool success) {
        if (m_pDriver)
            m_pDriver->ParseRequestResult(tag, kind, text, headers, success);
    });
    // These are recorded last, so the next call reuses the driver built here.
    m_pWiredFrame = frame->Window();
    m_pWiredQueue = requests;
    return m_pDriver.get();
}

void CResearchCommands::WireWhenFrameReady() {
    IFrameServices* frame = IFrameServices::Instance();
    if (!frame)
        return;
    // The frame makes its views before its request queue; once it has been
    // built the queue is there. A frame that goes first takes the call along.
    QTimer::singleShot(0, frame->Window(), [this] {
        Driver();
        EnsureBaseList();
    });
}

void CResearchCommands::WireWhenRunning() {
    // This runs on a later turn of the event loop. Only the commands still current act, so an
    // application attached earlier does nothing here.
    QTimer::singleShot(0, qApp, [this] {
        if (Current() == this && IFrameServices::Instance()) {
            Driver();
            EnsureBaseList();
        }
    });
}

CBaseKeywordList* CResearchCommands::EnsureBaseList() {
    if (CBaseKeywordList* list = BaseList())
        return list;
    // The frame makes the list when it shows the pane; a pane that starts
    // out open was never shown by it, so it is closed and opened once.
    CCommandRouter& router = CCommandRouter::Instance();
    const CCmdUI pane = router.Update(kShowBasePaneCommand);
    // Only a pane that is handled and checked is toggled twice, ending open again. A closed pane
    // stays closed, and the result may then be null.
    if (pane.m_bHandled && pane.m_bChecked) {
        router.Execute(kShowBasePaneCommand, false);
        router.Execute(kShowBasePaneCommand, false);
    }
    return BaseList();
}

CBaseKeywordList* CResearchCommands::BaseList() const {
    IFrameServices* frame = IFrameServices::Instance();
    // Returns the first CBaseKeywordList under the frame window, or null without a frame.
    return frame ? frame->Window()->findChild<CBaseKeywordList*>() : nullptr;
}

void CResearchCommands::SelectBaseKeyword(int row) {
    COrmondDoc* doc = Document();
    if (!doc || row < 0)
        return;
    if (CBaseKeywordList* list = BaseList())
        list->SelectRow(row); // the list makes it current
    // The document is told only when the list did not already make the row current, or when there
    // is no list.
    if (doc->m_nCurrentRow != row)
        doc->SelectKeywordRow(row);
}

void CResearchCommands::ShowResearchResults() {
    IFrameServices* frame = IFrameServices::Instance();
    if (!frame)
        return;
    // With a results view, it becomes the top view and a closed base pane is opened. Without one,
    // the news ideas task item is selected instead.
    if (frame->FindDocumentView(ViewKind::Results)) {
        frame->ReplaceTopView(ViewKind::Results);
        CCommandRouter& router = CCommandRouter::Instance();
        const CCmdUI pane = router.Update(kShowBasePaneCommand);
        if (pane.m_bHandled && !pane.m_bChecked)
            router.Execute(kShowBasePaneCommand, false);
        frame->RefreshBaseKeywordPane(-1);
    } else {
        frame->SelectTaskItem(kNewsIdeasItem);
    }
}

void CResearchCommands::OnResearchKeyword(const QString& text) {
    IFrameServices* frame = IFrameServices::Instance();
    CLookupDriver* driver = Driver();
    if (!frame || !driver)
        return;
    const CLookupDriver::KeywordEntry entry = driver->EnterResearchKeyword(text);
    if (entry.regionOnly)
        return; // the frame shows the region the document announced
    // The views and the base pane refresh only when a new row was added.
    if (entry.added) {
        Document()->UpdateAllViews();
        frame->RefreshBaseKeywordPane(-1);
    }
    ShowResearchResults();
    // The keyword's own row, even when another differs only in case.
    SelectBaseKeyword(entry.row);
}

void CResearchCommands::ResearchKeywordFromLink(const QString& keyword) {
    IFrameServices* frame = IFrameServices::Instance();
    CLookupDriver* driver = Driver();
    if (!frame || !driver)
        return;
    const CLookupDriver::KeywordEntry entry = driver->ResearchKeywordFromLink(keyword);
    // An empty keyword in the entry means nothing was entered, and nothing changes.
    if (entry.keyword.isEmpty())
        return;
    if (entry.added) {
        Document()->UpdateAllViews();
        frame->RefreshBaseKeywordPane(-1);
    }
    SelectBaseKeyword(entry.row);
    // Unlike OnResearchKeyword, the results view is not raised; the ribbon moves to its first tab
    // instead.
    if (CRibbonBar* ribbon = frame->Ribbon())
        ribbon->SetCurrentTab(0);
}

void CResearchCommands::OnLookupAgain() {
    CBaseKeywordList* list = BaseList();
    CLookupDriver* driver = Driver();
    if (!list || !driver)
        return;
    const QString keyword = list->GetSelectedCellText(QStringLiteral("Keyword"));
    // The selected keyword is looked up again from all sources, passing true where batch research
    // passes false.
    if (!keyword.isEmpty())
        driver->StartLookups(keyword, QStringLiteral("all"), true);
}

void CResearchCommands::ResearchKeywords(const QStringList& keywords) {
    CLookupDriver* driver = Driver();
    COrmondDoc* doc = Document();
    if (!driver || !doc)
        return;
    int started = 0;
    for (const QString& text : keywords) {
        // Blank and whitespace-only entries are skipped and not counted: " a ", "" and "b" start
        // lookups for "a" and "b", so started is 2.
        const QString keyword = text.trimmed();
        if (keyword.isEmpty())
            continue;
        int row = -1;
        // A keyword not yet in the table gets a row before its lookups start.
        doc->FindOrAddKeywordRow(keyword, row);
        driver->StartLookups(keyword, QStringLiteral("all"), false);
        ++started;
    }
    // The views refresh once after the whole batch, not once per keyword.
    doc->UpdateAllViews();
    if (CBaseKeywordList* list = BaseList())
        list->SetItemCount(doc->m_ResearchTable.GetRowCount());
    // With 3 keywords started, the message is "Researching 3 keywords: " followed by the queue's
    // waiting text, or by nothing when there is no queue.
    if (IFrameServices* f = IFrameServices::Instance())
        f->SetStatusMessage(QStringLiteral("Researching %1 keywords: %2")
                                .arg(started)
                                .arg(f->Requests() ? CRequestQueue::WaitingText(f->Requests()->Waiting())
                                                   : QString()));
}

void CResearchCommands::OnResearchAll() {
    COrmondDoc* doc = Document();
    if (!doc)
        return;
    QStringList keywords;
    const QString column = QStringLiteral("Keyword");
    // Every row's keyword is collected; ResearchKeywords drops the empty ones.
    for (int row = 0; row < doc->m_ResearchTable.GetRowCount(); ++row)
        keywords << doc->m_ResearchTable.GetCellText(row, column);
    ResearchKeywords(keywords);
}

void CResearchCommands::OnStopKeyword() {
    CBaseKeywordList* list = BaseList();
    IFrameServices* f = IFrameServices::Instance();
    if (!list || !f || !f->Requests())
        return;
    const QString keyword = list->GetSelectedCellText(QStringLiteral("Keyword"));
    if (keyword.isEmpty())
        return;
    f->Requests()->StopTag(keyword);
    f->SetStatusMessage(QStringLiteral("Lookups of %1 stopped").arg(keyword));
}

void CResearchCommands::OnResearchSelected() {
    CXTListBase* list = FocusedList();
    if (!list)
        return;
    // The keyword column is taken as "Keyword", then "Keywords", then the first column.
    int column = list->FindColumn(u"Keyword");
    if (column < 0)
        column = list->FindColumn(u"Keywords");
    if (column < 0)
        column = 0;
    QStringList keywords;
    for (int row : list->GetSelectedRows())
        keywords << list->GetCellText(row, column);
    ResearchKeywords(keywords);
}

QString CResearchCommands::ResearchState(int row) const {
    const COrmondDoc* doc = Document();
    if (!doc || row < 0 || row >= doc->m_ResearchTable.GetRowCount())
        return QString();
    const QString keyword = doc->m_ResearchTable.GetCellText(row, QStringLiteral("Keyword"));
    // Requests still queued for the keyword take precedence, giving "looking up".
    if (IFrameServices* f = IFrameServices::Instance())
        if (f->Requests() && f->Requests()->TagCount(keyword) > 0)
            return QStringLiteral("looking up");
    // Sources the lookups ask themselves; one left to a view may never answer.
    int stamped = 0, total = 0;
    for (const ResearchSourceRow& source : ResearchSourceTable) {
        // Sources left to a view are not counted, because they may never answer.
        if (!source.leftTo.isEmpty())
            continue;
        ++total;
        if (!doc->m_ResearchTable.GetCell(row, LastCheckColumn(source.name)).IsEmpty())
            ++stamped;
    }
    // No stamps (never researched) and all stamps both give an empty state. For example, 3 of 7
    // stamped gives "not finished: 3 of 7 sources", which the results view shows.
    if (stamped == 0 || stamped == total)
        return QString();
    return QStringLiteral("not finished: %1 of %2 sources").arg(stamped).arg(total);
}

void CResearchCommands::OnDeleteSelected() {
    CBaseKeywordList* list = BaseList();
    CLookupDriver* driver = Driver();
    COrmondDoc* doc = Document();
    if (!list || !driver || !doc)
        return;
    const QString keyword = list->GetSelectedCellText(QStringLiteral("Keyword"));
    if (keyword.isEmpty())
        return;
    // The driver gets both the keyword and the first selected row.
    driver->DeleteKeyword(keyword, list->GetFirstSelectedRow());
    doc->UpdateAllViews();
    // The base list's count is set to the table's new row count.
    list->SetItemCount(doc->m_ResearchTable.GetRowCount());
}

void CResearchCommands::OnDeleteAll() {
    COrmondDoc* doc = Document();
    CLookupDriver* driver = Driver();
    IFrameServices* frame = IFrameServices::Instance();
    if (!doc || !driver || doc->m_ResearchTable.GetRowCount() == 0)
        return;
    // Only an explicit Yes deletes; No, Cancel or closing the box leaves everything as it was.
    if (CModalSeam::Message(frame ? frame->Window() : nullptr, kDeleteAllQuestion.toString(),
                            CModalSeam::YesNoCancel, CModalSeam::Warning) != CModalSeam::Yes)
        return;
    driver->DeleteAllKeywords();
    doc->UpdateAllViews();
    if (CBaseKeywordList* list = BaseList())
        list->SetItemCount(0);
}
