/*
 * Shows the cached trends answer for the current choice and routes the page's links. Each refresh
 * re-renders the answer for Selection(), which comes from a test-set source or else the frame's
 * trends controls. Link clicks, new-window requests and hovered links all go through
 * PhraseFromTrendsLink: phrase links go to the shared research handler, other outside addresses
 * open in the user's browser. Both are deferred to the event loop.
 */
#include "gui/pages/CTrendsWebView.h"

#include "core/app/BrowserLinks.h"
#include "core/lists/ListEditing.h"
#include "core/pages/PageResources.h"
#include "core/pages/TrendsClient.h"
#include "gui/command/IFrameServices.h"
#include "gui/command/OpenUrl.h"
#include "gui/listui/CopyTextToClipboard.h"
#include "gui/listviews/KeywordExport.h"
#include "gui/pages/CTrendsCommands.h"
#include "gui/research/ResearchCommands.h"

#include <QApplication>
#include <QTimer>

namespace {

// One handler for every trends view in the process, created on first use.
CTrendsWebView::ResearchHandler& ResearchHook() {
    static CTrendsWebView::ResearchHandler handler = ResearchKeywordFromLink;
    return handler;
}

// Runs once the browser's event that asked for it has returned, so research
// may replace this view and a message may show without the engine waiting.
void Later(std::function<void()> work) {
    QTimer::singleShot(0, qApp, std::move(work));
}

} // namespace

CTrendsWebView::CTrendsWebView(COrmondDoc* doc, QWidget* parent)
    : CWebPageView(ViewKind::Trends, doc, parent,
                   PageResources::PageResourceUrl(PageResources::kTrendsTemplate)) {
    // The page is ours and needs no scripts of its own.
    SetScriptsEnabled(false);
    // Both commands are enabled only while the current choice has a non-empty cached answer.
    const auto hasData = [this](CCmdUI& ui) { ui.Enable(!GetCurrentTrendsData().isEmpty()); };
    OnCommand(
        kCopy, [this] { Copy(); }, hasData);
    OnCommand(
        kEditAndExport, [this] { EditAndExport(); }, hasData);
}

void CTrendsWebView::SetResearchHandler(ResearchHandler handler) {
    ResearchHook() = handler ? std::move(handler) : ResearchKeywordFromLink;
}

std::optional<TrendsSelection> CTrendsWebView::Selection() const {
    return m_selection ? m_selection() : CTrendsCommands::GetTrendsSelection();
}

QString CTrendsWebView::GetCurrentTrendsData() const {
    return ::GetCurrentTrendsData(GetDocument(), Selection());
}

void CTrendsWebView::RefreshTrendsPage() {
    const QString body = RenderCurrentTrendsPage(GetDocument(), Selection());
    // An empty render falls back to the empty-trends body for the same choice, so a stale answer
    // never stays in the page.
    SetPageBody(body.isEmpty() ? EmptyTrendsPageBody(Selection()) : body);
}

void CTrendsWebView::OnInitialUpdate() {
    CWebPageView::OnInitialUpdate();
    RefreshTrendsPage();
}

void CTrendsWebView::OnUpdate() {
    RefreshTrendsPage();
}

void CTrendsWebView::OnDocumentComplete(const QString&) {
    RefreshTrendsPage();
}

bool CTrendsWebView::FollowOutsideLink(const QUrl& url) {
    QString phrase;
    if (PhraseFromTrendsLink(url.toString(), phrase)) {
        // With no running frame, a phrase link is refused and nothing is scheduled. The hook is
        // read again when the work runs because a test may replace it in between.
        if (ResearchHook() && IFrameServices::Instance())
            Later([phrase] {
                if (ResearchHook())
                    ResearchHook()(phrase);
            });
        return true;
    }
    // Addresses BrowserLinks counts as the page's own load normally, since false lets
    // OnBeforeNavigate allow them.
    if (BrowserLinks::IsPageOwnAddress(url))
        return false;
    const QString address = url.toString(QUrl::FullyEncoded);
    QWidget* parent = window();
    Later([address, parent] { OpenUrl(address, parent); });
    return true;
}

bool CTrendsWebView::OnBeforeNavigate(const QUrl& url, bool) {
    return !FollowOutsideLink(url);
}

// Another window is never made: the address goes where a click would send it.
void CTrendsWebView::OnNewWindow(const QUrl& url) {
    FollowOutsideLink(url);
}

void CTrendsWebView::OnStatusTextChange(const QString& text) {
    QString phrase;
    // Only hovered phrase links get the "Analyze:" text; any other text, including the empty text
    // when the pointer leaves, goes to the default handler.
    if (!PhraseFromTrendsLink(text, phrase)) {
        CWebPageView::OnStatusTextChange(text);
        return;
    }
    if (IFrameServices* frame = IFrameServices::Instance())
        frame->SetStatusMessage(QStringLiteral("Analyze: ") + phrase);
}

void CTrendsWebView::Copy() {
    QStringList phrases;
    // The phrases come from the cached answer rather than the rendered page, so they follow the
    // current choice even before the body is written.
    ExtractTrendPhrases(GetCurrentTrendsData(), phrases);
    CopyTextToClipboard(JoinText(phrases, u"\n"));
}

void CTrendsWebView::EditAndExport() {
    QStringList phrases;
    ExtractTrendPhrases(GetCurrentTrendsData(), phrases);
    EditAndExportKeywords(window(), GetDocument(), phrases);
}
