#pragma once

#include <QString>

// The view that loads the social search page for a base keyword and harvests
// the messages when the page is complete. The lookup driver hands it the
// keyword; without one the tweets source stays due.
class ITweetsView {
public:
    virtual ~ITweetsView() = default;
    // Keeps the keyword until the next harvest and shows the address, unless
    // the view already shows it.
    virtual void AwaitTweets(const QString& keyword, const QString& url) = 0;
};
