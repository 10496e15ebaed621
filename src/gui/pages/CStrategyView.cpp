#include "gui/pages/CStrategyView.h"

#include "core/pages/PageResources.h"
#include "core/pages/StrategyPages.h"
#include "gui/command/TaskItems.h"

CStrategyView::CStrategyView(COrmondDoc* doc, QWidget* parent)
    : CWebPageView(ViewKind::Strategy, doc, parent,
                   PageResources::PageResourceUrl(PageResources::kStrategyTemplate)),
      m_nPage(StrategyPages::kInitialPage) {
    // The pages are ours and need no scripts.
    SetScriptsEnabled(false);
}

void CStrategyView::SelectContent(int taskItemId) {
    if (const int page = TaskItems::StrategyPageOf(taskItemId))
        SetPageResource(page);
}

void CStrategyView::SetPageResource(int resource) {
    m_nPage = resource;
    OnUpdate();
}

void CStrategyView::OnUpdate() {
    // The page's text goes into the template once it has loaded; it comes
    // here again then.
    if (!IsDocumentComplete())
        return;
    QString text;
    PageResources::LoadTextResource(m_nPage, text);
    SetPageBody(text);
}

void CStrategyView::OnDocumentComplete(const QString&) {
    OnUpdate();
}
