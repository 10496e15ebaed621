#pragma once

#include "gui/pages/CWebPageView.h"

// One of the six built-in strategy pages, chosen from the task panel. The
// page's body goes into the strategy page template once it has loaded.
class CStrategyView : public CWebPageView {
    Q_OBJECT
public:
    explicit CStrategyView(COrmondDoc* doc, QWidget* parent = nullptr);

    // The page resource shown (139 to 144).
    int PageResource() const { return m_nPage; }
    // Shows the page of a strategy task item (32815 to 32820); other ids
    // change nothing.
    void SelectContent(int taskItemId) override;
    void SetPageResource(int resource);

    void OnUpdate() override;

protected:
    void OnDocumentComplete(const QString& url) override;

private:
    int m_nPage;
};
