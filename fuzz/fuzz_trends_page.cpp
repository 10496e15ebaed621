// A trends service answer (and a trending-searches feed) through the page renderers, the phrase list and
// the phrase-link reader. The answer must never add markup: every "<" of a
// rendered page starts one of the page's own tags, and quotes come in pairs.
#include "core/pages/TrendsClient.h"
#include "core/pages/TrendsPage.h"

#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

bool StartsOwnTag(QStringView rest) {
    static const char16_t* const kTags[] = {u"div class=\"", u"/div>", u"p>",        u"/p>",
                                            u"b>",           u"/b>",   u"a href=\"", u"/a>"};
    for (const char16_t* tag : kTags)
        if (rest.startsWith(QStringView(tag)))
            return true;
    return false;
}

void CheckNoInjectedMarkup(const QString& html) {
    qsizetype quotes = 0;
    for (qsizetype i = 0; i < html.size(); ++i) {
        if (html[i] == u'<' && !StartsOwnTag(QStringView(html).mid(i + 1)))
            std::abort();
        if (html[i] == u'"')
            ++quotes;
    }
    if (quotes % 2 != 0)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString raw = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    TrendsLinkHosts hosts;
    hosts.google = hosts.bing = hosts.yahoo = hosts.trends = hosts.news = QStringLiteral("http://127.0.0.1");

    CheckNoInjectedMarkup(RenderTopSearchesPage(raw, hosts));
    CheckNoInjectedMarkup(RenderTopTrendsPage(raw, hosts));

    // A trending-searches feed turned into an answer renders the same way.
    const QString fromFeed = TrendsFeedToAnswer(raw, CDateValue::FromYmd(2026, 9, 9));
    CheckNoInjectedMarkup(RenderTopTrendsPage(fromFeed, hosts));

    QStringList phrases;
    ExtractTrendPhrases(raw, phrases);
    QString phrase;
    PhraseFromTrendsLink(raw, phrase);
    return 0;
}
