#pragma once

// Every research source of one keyword served by the fixture web server:
// the service addresses point at it, and each request the lookups make
// gets a small page of ours.

#include "core/app/CSettingsStore.h"
#include "core/app/SettingsKeys.h"
#include "core/research/SearchQueries.h"
#include "core/research/SocialMessages.h"
#include "support/CFixtureWebServer.h"
#include "support/TestSupport.h"

#include <QString>

namespace ResearchFixtureSite {

inline QString Base(const CFixtureWebServer& server) {
    return QStringLiteral("http://") + server.Host();
}

// Every service address on the server, and no pause between its requests.
inline void PointServicesAt(const CFixtureWebServer& server) {
    using namespace SettingsKeys;
    const QString base = Base(server);
    for (const StringKey* key :
         {&ServiceGoogle, &ServiceYahoo, &ServiceBing, &ServiceAmazonUS, &ServiceAmazonUK, &ServiceAmazonDE,
          &ServiceEbayUS, &ServiceEbayUK, &ServiceEbayDE, &ServiceEbayIT, &ServiceEbayItems, &ServiceTwitter,
          &ServiceGoogleNews, &ServiceDuckDuckGo, &ServiceTrendsFeed, &ServiceSocialReddit, &ServiceSocialMastodon})
        CSettingsStore::Set(*key, base);
    // The suggestion services take whole addresses.
    for (const StringKey* key :
         {&ServiceSuggestGoogle, &ServiceSuggestYouTube, &ServiceSuggestBing, &ServiceSuggestDuckDuckGo})
        CSettingsStore::Set(*key, QStringLiteral(""));
    CSettingsStore::WriteProfileInt(server.Host(), u"Connection Min Wait", 0);
    CSettingsStore::WriteProfileInt(server.Host(), u"Connection Max Wait", 0);
}

// The request target of an address on the server.
inline QString Target(const CFixtureWebServer& server, const QString& url) {
    return url.mid(Base(server).size());
}

inline CFixtureWebServer::Reply FixturePage(const char* name, const QByteArray& type = "text/html") {
    return CFixtureWebServer::Page(TestSupport::ReadAll(TestSupport::Fixture(QString::fromLatin1(name))),
                                   type);
}

// The pages of every source for the keyword in the region. The Amazon
// search page names a department whose page lists the products.
inline void ServeSources(CFixtureWebServer& server, const QString& keyword, const QString& region) {
    const QString text = SearchTextOf(keyword);
    server.Serve(Target(server, BuildGoogleSearchUrl(text, 100, region)),
                 FixturePage("google-h3r-redirect-cite-dropped.html"));
    server.Serve(Target(server, BuildYahooSearchUrl(text, 100, region)),
                 FixturePage("yahoo-web-results-abstr.html"));
    server.Serve(Target(server, BuildBingSearchUrl(text, 100, region)),
                 FixturePage("bing-rss-five-items.xml", "application/rss+xml; charset=utf-8"));
    server.Serve(Target(server, BuildDuckDuckGoSearchUrl(text, region)),
                 FixturePage("duckduckgo-html-results-and-ad.html"));
    server.Serve(Target(server, BuildSourceRequestUrl(kSourceNews, region, text)),
                 FixturePage("news-one-h2-three-h3r.html"));
    server.Serve(Target(server, BuildSourceRequestUrl(kSourceAmazon, region, text)),
                 FixturePage("amazon-search-department-box.html"));
    server.Serve(QStringLiteral("/s/ref=x?node=1"), FixturePage("amazon-product-titles-two-kinds.html"));
    server.Serve(Target(server, BuildSourceRequestUrl(kSourceEbay, region, text)),
                 FixturePage("ebay-feed-duplicate-titles.xml", "text/xml; charset=utf-8"));
    server.Serve(Target(server, RedditSearchUrl(keyword)), FixturePage("reddit-search-two-posts.json", "application/json"));
    server.Serve(Target(server, MastodonTagUrl(keyword)),
                 FixturePage("mastodon-tag-timeline-boost-and-hidden-link.json", "application/json"));
}

// What the research row holds once every source answered.
inline const char* const kProduct = "Red & Blue  Shoes\nGreen Boots\n\n";
inline const char* const kEbay = "A B\nred shoes | eBay\nRed Shoes\" &  Laces  *NEW\n";
// Reddit's titles and Mastodon's messages, sorted, each once.
inline const char* const kTweets = "Best red shoes for running? Need help\nNew redshoes in the shop! Details\n"
                                   "Red shoes & blue jeans: yes or no\nRed shoes & rain never again\n";
inline const char* const kNews =
    "Shoe sales  soar  & more\nRed shoes return\nBoots of the year\nLaces: a history\n";

} // namespace ResearchFixtureSite
