/*
 * Loads a search page for an awaited keyword. After each completed load, it reads the page body
 * and passes the body and keyword to the core harvester, then signals whether tweets were stored.
 */
#include "gui/pages/CTwitterView.h"

#include "core/lookup/CompetitionSources.h"
#include "core/project/COrmondDoc.h"

CTwitterView::CTwitterView(COrmondDoc* doc, QWidget* parent) : CWebPageView(ViewKind::Tweets, doc, parent) {}

void CTwitterView::AwaitTweets(const QString& keyword, const QString& url) {
    SetSilent(true);
    m_strKeyword = keyword;
    NavigateIfChanged(url);
}

void CTwitterView::HarvestTweets() {
    if (!GetDocument())
        return;
    // The document is checked again in the callback because the body arrives later.
    GetBodyOuterHtml([this](bool ok, const QString& html) {
        COrmondDoc* doc = GetDocument();
        if (!ok || !doc)
            return;
        Q_EMIT Harvested(::HarvestTweets(*doc, m_strKeyword, html));
    });
}

void CTwitterView::OnStatusTextChange(const QString&) {}

void CTwitterView::OnDocumentComplete(const QString&) {
    HarvestTweets();
}
