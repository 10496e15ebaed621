#pragma once

#include "core/research/ITweetsView.h"
#include "gui/pages/CWebPageView.h"

// The tweets view in the hidden second row: the lookups hand it a keyword
// and the search page's address; when the page is complete its messages are
// harvested into the keyword's "Tweets". It shows nothing in the status bar,
// keeps at most one awaited keyword (a new lookup replaces it), and lets
// every navigation go ahead.
class CTwitterView : public CWebPageView, public ITweetsView {
    Q_OBJECT
public:
    explicit CTwitterView(COrmondDoc* doc, QWidget* parent = nullptr);

    // Silent from now on; keeps the keyword until the next harvest and shows
    // the address unless the view shows it already.
    void AwaitTweets(const QString& keyword, const QString& url) override;
    QString AwaitedKeyword() const { return m_strKeyword; }

    // Reads the loaded page's body and stores its messages for the awaited
    // keyword (nothing when the page has none: the keyword stays awaited).
    void HarvestTweets();

Q_SIGNALS:
    // A harvest read the page; stored tells whether it wrote tweets.
    void Harvested(bool stored);

protected:
    void OnStatusTextChange(const QString& text) override;
    void OnDocumentComplete(const QString& url) override;

private:
    QString m_strKeyword;
};
