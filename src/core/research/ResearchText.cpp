/*
 * Turns research text into the forms the phrase statistics and the tweet harvest use. It counts
 * words in the first 256 characters and title-cases on spaces. CleanTweetText first rewrites each
 * link as its hash-tag text, then strips the remaining tags and entities and trims the retweet and
 * trailing markers. ExtractTweetTexts only gathers the raw tweet paragraphs of a page.
 */
#include "core/research/ResearchText.h"

#include "core/text/TextHelpers.h"
#include "core/research/MarkerSearch.h"

#include <cstring>

int WordCount(const QString& text) {
    QString t = text;
    Markers::TrimWhite(t);
    if (t.isEmpty())
        return 0;
    const qsizetype n = qMin<qsizetype>(t.size(), 256);
    // Trimmed non-empty text has at least one word, and each space followed by a non-space adds
    // one. For "a b c" (n = 5) the spaces at 1 and 3 give 3. A run of spaces counts once, as only
    // its last space has a non-space after it.
    int count = 1;
    for (qsizetype i = 1; i + 1 < n; ++i)
        if (t[i] == u' ' && t[i + 1] != u' ')
            ++count;
    return count;
}

QString TitleCase(const QString& text) {
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const bool start = i == 0 || out[i - 1] == u' ';
        out[i] = start ? out[i].toUpper() : out[i].toLower();
    }
    return out;
}

void CleanTweetText(QString& text) {
    // The opening "<A " is lowered so the case-exact finder below also sees it.
    Markers::ReplaceAll(text, u"<A ", u"<a ");
    Markers::ReplaceAll(text, u"</A ", u"</a ");

    // Links, left to right. A link's text takes its place already decoded
    // and is not searched for links again.
    const CMarkerFinder open(u"<a ", CMarkerFinder::AsWritten);
    const CMarkerFinder close(u"</a>", CMarkerFinder::AsWritten);
    QString out;
    qsizetype pos = 0;
    for (;;) {
        const qsizetype at = open.IndexIn(text, pos);
        if (at < 0)
            break;
        const qsizetype end = close.IndexIn(text, at);
        const qsizetype gt = end >= 0 ? text.indexOf(u'>', at) : -1;
        // A missing close tag, or an opening tag whose ">" lies past its close, ends the link
        // pass, and the rest of the text is kept as it stands.
        if (end < 0 || gt < 0 || gt > end)
            break;
        QString linkText = text.mid(gt + 1, end - gt - 1);
        RemoveMarkedSpans(linkText, QStringLiteral("<"), QStringLiteral(">"));
        DecodeHtmlEntities(linkText);
        Markers::TrimWhite(linkText);
        if (!linkText.startsWith(u'#'))
            linkText.clear();
        out += QStringView(text).sliced(pos, at - pos);
        out += u' ';
        out += linkText;
        out += u' ';
        pos = end + close.Size();
    }
    // pos stays 0 when no link was rewritten, so the text is left untouched rather than replaced
    // by the empty out.
    if (pos > 0) {
        out += QStringView(text).sliced(pos);
        text = std::move(out);
    }

    RemoveMarkedSpans(text, QStringLiteral("<"), QStringLiteral(">"));
    // Every reference, numeric ones too, once.
    DecodeHtmlEntities(text);
    Markers::TrimWhite(text);
    Markers::RemoveAll(text, u"# ");
    Markers::TrimWhite(text);
    if (text.startsWith(u"RT "))
        text.remove(0, 3);
    Markers::TrimWhite(text);
    Markers::TrimChars(text, u"+-*.\"' :,");
    // Only a " via" at the very end is cut: for "hello via", via = 5 and 5 + 4 equals the size 9.
    const qsizetype via = text.indexOf(u" via");
    if (via >= 0 && via + 4 == text.size())
        text.truncate(via);
}

QStringList ExtractTweetTexts(const QString& bodyHtml) {
    static constexpr QStringView kOpenMarkers[] = {
        u"<p class=\"js-tweet-text tweet-text\">",
        u"<p class=\"js-tweet-text tweet-text\" lang=\"en\" data-aria-label-part=\"0\">",
        u"<p class=\"TweetTextSize  js-tweet-text tweet-text\" lang=\"en\" data-aria-label-part=\"0\">",
        u"<p class=\"TweetTextSize js-tweet-text tweet-text\" lang=\"en\" data-aria-label-part=\"0\">",
    };
    QStringList tweets;
    // The markers are tried in order; once one yields any paragraph, later markers are not
    // searched.
    for (QStringView open : kOpenMarkers) {
        if (!tweets.isEmpty())
            break;
        Markers::ExtractAllSpans(bodyHtml, tweets, open, u"</p>");
    }
    return tweets;
}
