#pragma once

#include "core/pages/TrendsPage.h"
#include "gui/command/CommandIds.h"
#include "gui/pages/CWebPageView.h"

#include <functional>
#include <optional>

// The "Trends" tab's page: the cached answer of the chosen source, region and
// day rendered into the trends page template. A phrase's "Analyze" link
// researches the phrase; every other link opens in the user's browser, and so
// does an address the page wants in a new window. Copy (57634) and Edit &&
// Export (32853) take the phrases of the shown answer.
class CTrendsWebView : public CWebPageView {
    Q_OBJECT
public:
    static constexpr int kCopy = CommandIds::EditCopy;
    static constexpr int kEditAndExport = CommandIds::EditAndExport;

    CTrendsWebView(COrmondDoc* doc, QWidget* parent = nullptr);

    // Puts the rendered cached answer of the current choice into the page (an
    // empty body when there is none).
    void RefreshTrendsPage();
    // The cached answer of the current choice; empty when none.
    QString GetCurrentTrendsData() const;

    void OnInitialUpdate() override;
    void OnUpdate() override;

    // Where the choice comes from: the frame's trends controls unless a test
    // sets another source.
    using SelectionSource = std::function<std::optional<TrendsSelection>()>;
    void SetSelectionSource(SelectionSource source) { m_selection = std::move(source); }

    // What an "Analyze" link does with its phrase: the lookups' research of a
    // picked keyword (ResearchKeywordFromLink) unless a test sets another.
    using ResearchHandler = std::function<void(const QString& phrase)>;
    static void SetResearchHandler(ResearchHandler handler);

protected:
    bool OnBeforeNavigate(const QUrl& url, bool isMainFrame) override;
    void OnNewWindow(const QUrl& url) override;
    void OnStatusTextChange(const QString& text) override;
    void OnDocumentComplete(const QString& url) override;

private:
    std::optional<TrendsSelection> Selection() const;
    // A phrase link researches its phrase, an outside address opens in the
    // user's browser; true when the address was one of those.
    bool FollowOutsideLink(const QUrl& url);
    void Copy();
    void EditAndExport();

    SelectionSource m_selection;
};
