// Competition source pages: Amazon department boxes and product lists, eBay
// feeds and search pages, news pages and feeds, suggestion answers, tweet
// paragraphs and the tweet clean-up, Reddit's and Mastodon's answers (each
// message one line), over any text.
#include "core/lookup/CompetitionSources.h"
#include "core/research/ResearchText.h"
#include "core/research/SearchSuggestions.h"
#include "core/research/SocialMessages.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString page = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    FindAmazonDepartment(page);
    ExtractAmazonProductTitles(page);
    ExtractEbayListings(page, QStringLiteral("http://www.ebay.com/itm/"));
    ExtractNewsHeadlines(page);
    QStringList suggestions;
    ParseSuggestionAnswer(page, suggestions);
    for (QString tweet : ExtractTweetTexts(page))
        CleanTweetText(tweet);
    QString text = page;
    CleanTweetText(text);
    QStringList messages;
    ParseRedditMessages(page, messages);
    ParseMastodonMessages(page, messages);
    for (const QString& message : messages)
        if (message.isEmpty() || message.contains(u'\n') || message.contains(u'\r'))
            __builtin_trap();
    return 0;
}
