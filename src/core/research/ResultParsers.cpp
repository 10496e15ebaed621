#include "core/research/ResultParsers.h"

#include "core/text/TextHelpers.h"
#include "core/research/MarkerSearch.h"
#include "core/research/PageReading.h"

#include <QUrl>

#include <algorithm>
#include <vector>

namespace {

constexpr auto AsWritten = CMarkerFinder::AsWritten;
constexpr auto AnyCase = CMarkerFinder::AnyCase;

void Strip(QString& text) {
    RemoveMarkedSpans(text, QStringLiteral("<"), QStringLiteral(">"));
}

// Hidden text out, strip, decode, trim.
void Clean(QString& text) {
    text = RemoveHiddenText(text);
    Strip(text);
    DecodeHtmlEntities(text);
    Markers::TrimWhite(text);
}

// Addresses out, punctuation to spaces.
void Wordify(QString& text) {
    RemoveWebAddresses(text);
    ReplacePunctuationWithSpaces(text);
}

// ExtractBetweenMarkers: any case, decoded, empty when a marker is missing.
QString Between(const QString& source, QStringView open, QStringView close) {
    QString out;
    ExtractBetweenMarkers(open.toString(), out, source, close.toString());
    return out;
}

bool ContainsAsWritten(QStringView text, QStringView marker) {
    return Markers::Contains(text, marker, AsWritten);
}

void RemoveSpaces(QString& text) {
    text.remove(u' ');
}

// "http://" in front unless the text holds "http://" or "https://" (any case).
void EnsureScheme(QString& url) {
    if (!Markers::Contains(url, u"http://", AnyCase) && !Markers::Contains(url, u"https://", AnyCase))
        url.prepend(u"http://");
}

void Append(ResultPage& out, QString url, QString title, QString snippet, bool sponsored = false) {
    out.urls.append(std::move(url));
    out.titles.append(std::move(title));
    out.snippets.append(std::move(snippet));
    out.sponsored.append(sponsored);
}

// ---- Google ----

// Link texts Google adds before a foreign page's snippet.
constexpr QStringView kTranslationLinks[] = {
    u"Diese Seite \u00FCbersetzen",
    u"Traduire cette page",
    u"Traduzca esta p\u00E1gina",
    u"Traduci questa pagina",
    u"Vertaal deze pagina",
    u"\u00D6vers\u00E4tt den h\u00E4r sidan",
    u"K\u00E4\u00E4nn\u00E4 t\u00E4m\u00E4 sivu",
    u"Oversett denne siden",
};

// The href value: after "href=" and its leading quotes, up to the first
// space, ">", "&amp;" or quote; "-" when none of them follows.
QString GoogleHref(QStringView block) {
    const qsizetype h = block.indexOf(u"href=");
    if (h < 0)
        return QStringLiteral("-");
    QStringView t = block.sliced(h + 5);
    while (!t.isEmpty() && t.front() == u'"')
        t = t.sliced(1);
    qsizetype cut = -1;
    for (qsizetype i = 0; i < t.size() && cut < 0; ++i) {
        const QChar c = t[i];
        if (c == u' ' || c == u'>' || c == u'"' || (c == u'&' && t.sliced(i).startsWith(u"&amp;")))
            cut = i;
    }
    if (cut < 0)
        return QStringLiteral("-");
    QString url = t.left(cut).toString();
    Markers::RemoveAll(url, u"/url?q=");
    DecodeHtmlEntities(url);
    Markers::TrimWhite(url);
    Markers::TrimChars(url, u"\"");
    return url;
}

// The first "<cite>" tag, with or without attributes: newer pages give it a
// class, and without the cut the displayed address and the result's menu
// ("Im Cache", "Diese Seite übersetzen") would pass for its snippet.
qsizetype CiteTagIn(QStringView text) {
    for (qsizetype at = text.indexOf(u"<cite"); at >= 0; at = text.indexOf(u"<cite", at + 5)) {
        const qsizetype next = at + 5;
        if (next < text.size() && (text[next] == u'>' || text[next] == u' '))
            return at;
    }
    return -1;
}

QString GoogleStSnippet(QStringView block, qsizetype at) {
    QString s = block.sliced(at).toString();
    const qsizetype end = s.indexOf(u"</span>");
    if (end >= 0)
        s.truncate(end);
    DecodeHtmlEntities(s);
    Markers::ReplaceAll(s, u"<br>", u"\n");
    Markers::ReplaceAll(s, u"\n ", u"\n");
    Strip(s);
    Markers::TrimWhite(s);
    Markers::ReplaceAll(s, u" \r\n", u" ");
    return s;
}

void ParseGoogleBlock(QStringView block, ResultPage& out) {
    QString url = GoogleHref(block);
    QString title = QStringLiteral("-");
    QString snippet = QStringLiteral("-");

    const qsizetype gt = block.indexOf(u'>');
    if (gt >= 0) {
        const QStringView after = block.sliced(gt + 1);
        const qsizetype a = after.indexOf(u"</a>");
        if (a >= 0) {
            title = after.left(a).toString();
            QStringView candidate = after.sliced(a);
            const qsizetype cite = CiteTagIn(candidate);
            if (cite >= 0)
                candidate = candidate.left(cite);
            snippet = candidate.toString();
            Clean(snippet);
            Markers::ReplaceAll(snippet, u" \r\n", u" ");
            if (snippet.isEmpty()) {
                const qsizetype st = block.indexOf(u"<span class=\"st\"");
                if (st >= 0)
                    snippet = GoogleStSnippet(block, st);
            }
        }
        Clean(title);
    }
    Wordify(title);
    Wordify(snippet);
    for (QStringView phrase : kTranslationLinks) {
        if (snippet.startsWith(phrase)) {
            snippet.remove(0, phrase.size());
            Markers::TrimWhite(snippet);
        }
    }

    if (!url.startsWith(u"http")) {
        const qsizetype cite = block.indexOf(u"<cite>");
        if (cite >= 0) {
            QStringView shown = block.sliced(cite + 6);
            const qsizetype end = shown.indexOf(u"</cite>");
            if (end >= 0)
                shown = shown.left(end);
            const qsizetype space = shown.indexOf(u' ');
            if (space >= 0)
                shown = shown.left(space);
            url = shown.toString();
            Clean(url);
            RemoveSpaces(url);
            if (!url.startsWith(u"http"))
                url.prepend(u"http://");
        }
    }
    if (!url.startsWith(u"http")) {
        const qsizetype http = url.indexOf(u"http://");
        if (http >= 0) {
            const qsizetype amp = url.indexOf(u'&', http);
            url = amp >= 0 ? url.mid(http, amp - http) : url.mid(http);
        }
    }
    if (url.startsWith(u"http"))
        Append(out, url, title, snippet);
}

// Result paragraphs of the older layout, each up to its "</p>".
qsizetype ParseOldGoogleLayout(const QString& page, ResultPage& out) {
    qsizetype pos = Markers::IndexOf(page, u"<p><a href=\"/url?", AsWritten);
    if (pos < 0)
        return 0;
    const CMarkerFinder paragraphEnd(u"</p>", AsWritten);
    for (;;) {
        const qsizetype end = paragraphEnd.IndexIn(page, pos);
        if (end < 0)
            break;
        const QString item = page.mid(pos, end + 4 - pos);
        pos = end + 4;
        QString url = Between(item, u"<font color=\"green\">", u" - ");
        QString title = Between(item, u"<p>", u"</a>");
        QString snippet = Between(item, u"</a>", u"<br>");
        Clean(url);
        Clean(title);
        Clean(snippet);
        Markers::ReplaceAll(snippet, u" \r\n", u" ");
        Wordify(title);
        Wordify(snippet);
        if (!url.isEmpty() && !title.isEmpty() && !snippet.isEmpty())
            Append(out, url, title, snippet);
    }
    return out.size();
}

// ---- Yahoo ----

void ParseYahooItem(const QString& item, bool abstractPage, ResultPage& out, qsizetype& added) {
    static constexpr QStringView kAbstract = u"<div class=\"abstr\"";
    QString url, title, snippet;
    if (abstractPage) {
        const qsizetype at = Markers::IndexOf(item, kAbstract, AsWritten);
        if (at >= 0) {
            // The snippet's tag with whatever attributes this item gives it.
            const qsizetype attrs = at + kAbstract.size();
            const qsizetype gt = item.indexOf(u'>', attrs);
            QString marker = kAbstract.toString();
            if (gt >= 0)
                marker += QStringView(item).sliced(attrs, gt - attrs);
            marker += u'>';
            snippet = Between(item, marker, u"</div>");
        }
        url = Between(item, u"<span class=url>", u"</span>");
        if (url.isEmpty())
            url = Between(item, u"<span class=\"url\" dir=\"ltr\">", u"</span>");
        title = Between(item, u"<h3>", u"</h3>");
    } else {
        const CMarkerFinder divEnd(u"</div>", AnyCase);
        const qsizetype a = divEnd.IndexIn(item);
        if (a >= 0) {
            title = item.left(a);
            const qsizetype from = a + divEnd.Size();
            const qsizetype b = divEnd.IndexIn(item, from);
            if (b >= 0) {
                snippet = item.mid(from, b - from);
                const qsizetype s = Markers::IndexOf(item, u"<span", AnyCase, b + divEnd.Size());
                const qsizetype e = s >= 0 ? Markers::IndexOf(item, u"</span>", AnyCase, s) : -1;
                if (e >= 0)
                    url = item.mid(s, e - s);
            }
        }
    }
    if (url.isEmpty()) {
        static constexpr QStringView kBreadcrumb = u"<span class=\"url breadcrumb\" dir=\"ltr\">";
        const qsizetype at = Markers::IndexOf(item, kBreadcrumb, AsWritten);
        if (at >= 0) {
            QString crumb = item.mid(at);
            const qsizetype end = crumb.indexOf(u"</span>");
            if (end >= 0)
                crumb.truncate(end);
            Strip(crumb);
            Markers::TrimWhite(crumb);
            if (!crumb.isEmpty())
                url = crumb;
        }
    }
    Clean(url);
    Clean(title);
    Clean(snippet);
    RemoveSpaces(url);
    EnsureScheme(url);
    Wordify(title);
    Wordify(snippet);
    if (!url.isEmpty() && !title.isEmpty()) {
        Append(out, url, title, snippet);
        ++added;
    }
}

qsizetype ParseYahooList(const QString& page, ResultPage& out) {
    const bool abstractPage = ContainsAsWritten(page, u"<div class=\"abstr\"");
    qsizetype pos = -1;
    for (QStringView heading :
         {u"<h2>Web Results</h2>", u"<h2>Search Results</h2>", u"<h2>Search results</h2>"}) {
        const qsizetype at = Markers::IndexOf(page, heading, AnyCase);
        if (at >= 0) {
            pos = at + heading.size();
            break;
        }
    }
    if (pos < 0)
        return 0;
    CMarkerCursor itemById(page, u"<li id=", AnyCase);
    CMarkerCursor itemByClass(page, u"<li><div class=\"res\">", AnyCase);
    CMarkerCursor itemEnd(page, u"</li>", AnyCase);
    qsizetype added = 0;
    while (pos < page.size()) {
        qsizetype begin = itemById.Next(pos);
        if (begin < 0)
            begin = itemByClass.Next(pos);
        if (begin < 0)
            break;
        const qsizetype end = itemEnd.Next(begin);
        if (end < 0)
            break;
        ParseYahooItem(page.mid(begin, end - begin), abstractPage, out, added);
        pos = end + itemEnd.Size();
    }
    return added;
}

qsizetype ParseYahooBlocks(const QString& page, ResultPage& out) {
    QStringView marker = u"<div class=\"yst result\">";
    QStringView urlEnd = u"</h4>";
    if (!ContainsAsWritten(page, marker)) {
        marker = u"<h3 class=\"title\">";
        urlEnd = u"</span>";
        if (!ContainsAsWritten(page, marker))
            return 0;
    }
    const CMarkerFinder start(marker, AsWritten);
    const CMarkerFinder titleEnd(u"</h3>", AsWritten);
    const CMarkerFinder addressEnd(urlEnd, AsWritten);
    const CMarkerFinder snippetEnd(u"</p>", AsWritten);
    qsizetype added = 0;
    qsizetype at = start.IndexIn(page);
    while (at >= 0) {
        qsizetype p = at + start.Size();
        const qsizetype t = titleEnd.IndexIn(page, p);
        if (t < 0)
            break;
        QString title = page.mid(p, t - p);
        p = t + titleEnd.Size();
        const qsizetype u = addressEnd.IndexIn(page, p);
        if (u < 0)
            break;
        QString url = page.mid(p, u - p);
        p = u + addressEnd.Size();
        const qsizetype s = snippetEnd.IndexIn(page, p);
        if (s < 0)
            break;
        QString snippet = page.mid(p, s - p);
        p = s + snippetEnd.Size();

        Clean(title);
        Clean(url);
        Clean(snippet);
        RemoveSpaces(url);
        EnsureScheme(url);
        Wordify(title);
        Wordify(snippet);
        if (url.isEmpty() || title.isEmpty())
            break;
        Append(out, url, title, snippet);
        ++added;
        at = start.IndexIn(page, p);
    }
    return added;
}

// ---- Bing ----

void ParseBingSegment(QStringView segment, ResultPage& out) {
    const CMarkerFinder titleEnd(u"</h3>", AnyCase);
    QString title, url, snippet;
    QStringView rest;
    const qsizetype t = titleEnd.IndexIn(segment);
    if (t >= 0) {
        title = segment.left(t).toString();
        rest = segment.sliced(t + titleEnd.Size());
    } else {
        title = segment.toString();
    }
    const qsizetype citeEnd = Markers::IndexOf(rest, u"</cite>", AnyCase);
    if (citeEnd >= 0) {
        qsizetype cite = Markers::IndexOf(rest, u"<cite>", AnyCase);
        if (cite < 0 || cite > citeEnd)
            cite = 0;
        url = rest.sliced(cite, citeEnd - cite).toString();
        rest = rest.sliced(citeEnd + 7);
    }
    const qsizetype p = Markers::IndexOf(rest, u"</p>", AnyCase);
    if (p >= 0) {
        snippet = rest.left(p).toString();
        Markers::RemoveAll(snippet, u"Translate this page");
    }
    Clean(url);
    Clean(title);
    Clean(snippet);
    RemoveSpaces(url);
    EnsureScheme(url);
    Wordify(title);
    Wordify(snippet);
    Append(out, url, title, snippet);
}

qsizetype ParseBingList(const QString& page, ResultPage& out) {
    qsizetype list = -1;
    for (QStringView m :
         {u"<ul class=\"sb_results\">", u"<ul class=\"sb_results\"", u"class=\"sb_results\""}) {
        list = Markers::IndexOf(page, m, AnyCase);
        if (list >= 0)
            break;
    }
    if (list < 0)
        return 0;
    qsizetype pos = Markers::IndexOf(page, u"<h3>", AnyCase, list);
    if (pos < 0)
        return 0;
    CMarkerCursor byItem(page, u"<li><h3>", AnyCase);
    CMarkerCursor byTitleList(page, u"<div class=\"sb_tlst\"><h3>", AnyCase);
    const QStringView text(page);
    qsizetype added = 0;
    for (;;) {
        qsizetype next = byItem.Next(pos);
        qsizetype nextSize = byItem.Size();
        if (next < 0) {
            next = byTitleList.Next(pos);
            nextSize = byTitleList.Size();
        }
        if (next < 0) {
            // The last result runs to the end of the page; it counts when it
            // has its title.
            const QStringView last = text.sliced(pos);
            if (Markers::Contains(last, u"</h3>", AnyCase)) {
                ParseBingSegment(last, out);
                ++added;
            }
            break;
        }
        ParseBingSegment(text.sliced(pos, next - pos), out);
        ++added;
        pos = next + nextSize;
    }
    return added;
}


// ---- Today's pages ----

// The address of a result link: entities decoded, redirects followed.
QString ResultAddress(QStringView anchorTag) {
    QString href = TagAttribute(anchorTag, u"href");
    DecodeHtmlEntities(href);
    return DecodeResultLink(href);
}

// The text of an element's content as a title or snippet: cleaned and
// turned into words; the line breaks and indents of the markup become
// single spaces.
QString Words(QStringView html) {
    QString text = html.toString();
    Clean(text);
    Wordify(text);
    return text.simplified();
}

// The blocks that begin at each start tag whose attribute holds a word,
// each running to the next such tag or to the end.
template <class Fn> void ForEachTagBlock(QStringView page, QStringView attribute, QStringView word, Fn fn) {
    CWordTagCursor tags(page, attribute, word);
    qsizetype at = tags.Next();
    while (at >= 0) {
        const qsizetype next = tags.Next();
        fn(page.sliced(at, (next < 0 ? page.size() : next) - at));
        at = next;
    }
}

// The next start tag of an element at or after `from`: "<name" followed by
// white space, "/" or ">"; -1 when none.
qsizetype NextStartTag(QStringView block, QStringView name, qsizetype from = 0) {
    const CMarkerFinder finder(QStringLiteral("<%1").arg(name), AnyCase);
    for (qsizetype at = finder.IndexIn(block, from); at >= 0; at = finder.IndexIn(block, at + 1)) {
        const qsizetype after = at + finder.Size();
        if (after < block.size() && (block[after].isSpace() || block[after] == u'>' || block[after] == u'/'))
            return at;
    }
    return -1;
}

// Bing since 2021: "li.b_algo" results, the title in "h2 > a", the snippet
// in the first paragraph after it; the ads of "li.b_ad" lists the same way,
// each title of the list one ad, kept in page order and marked.
qsizetype ParseBingAlgo(QStringView page, ResultPage& out) {
    struct Found {
        qsizetype at;
        QString url, title, snippet;
        bool sponsored;
    };
    std::vector<Found> found;
    // The result whose title heading starts at h2 in the block, up to `end`.
    const auto read = [&](QStringView block, qsizetype h2, qsizetype end, bool sponsored) {
        const qsizetype a = NextStartTag(block.first(end), u"a", h2);
        if (a < 0)
            return;
        const QStringView anchor = ElementContentAt(block.first(end), a, u"a");
        const QString title = Words(anchor);
        if (title.isEmpty())
            return;
        const qsizetype after = a + StartTagAt(block, a).size() + anchor.size();
        const qsizetype p = NextStartTag(block.first(end), u"p", after);
        found.push_back({block.data() - page.data() + h2, ResultAddress(StartTagAt(block, a)), title,
                         Words(p < 0 ? QStringView() : ElementContentAt(block.first(end), p, u"p")), sponsored});
    };
    ForEachTagBlock(page, u"class", u"b_algo", [&](QStringView block) {
        const qsizetype h2 = NextStartTag(block, u"h2");
        if (h2 >= 0)
            read(block, h2, block.size(), false);
    });
    CWordTagCursor adLists(page, u"class", u"b_ad");
    qsizetype listEnd = 0;
    for (qsizetype at = adLists.Next(); at >= 0; at = adLists.Next()) {
        if (at < listEnd)
            continue;
        const QStringView list = ElementContentAt(page, at);
        if (list.isEmpty())
            continue;
        listEnd = list.data() - page.data() + list.size();
        for (qsizetype h2 = NextStartTag(list, u"h2"); h2 >= 0;) {
            const qsizetype next = NextStartTag(list, u"h2", h2 + 3);
            read(list, h2, next < 0 ? list.size() : next, true);
            h2 = next;
        }
    }
    std::sort(found.begin(), found.end(), [](const Found& x, const Found& y) { return x.at < y.at; });
    for (Found& f : found)
        Append(out, std::move(f.url), std::move(f.title), std::move(f.snippet), f.sponsored);
    return qsizetype(found.size());
}

// Yahoo's result blocks by their class: since 2022 "algo-sr", the title in
// "h3.title > a" after the "<span>" that shows the domain, the snippet in
// the "compText" paragraph; in the years before (in every interface
// language) "res", the snippet in "div.abstr".
qsizetype ParseYahooClassBlocks(QStringView page, QStringView blockClass, QStringView snippetClass,
                                ResultPage& out) {
    qsizetype added = 0;
    ForEachTagBlock(page, u"class", blockClass, [&](QStringView run) {
        // The block's own element: the page's boxes and footer after the
        // last result are not part of it.
        const QStringView content = ElementContentAt(run, 0);
        const QStringView block = content.isEmpty() ? run : run.first(content.data() - run.data() + content.size());
        const qsizetype h3 = NextStartTag(block, u"h3");
        if (h3 < 0)
            return;
        const qsizetype a = NextStartTag(block, u"a", h3);
        if (a < 0)
            return;
        QStringView anchor = ElementContentAt(block, a, u"a");
        // The domain shown above the title comes first, in its own span.
        qsizetype lead = 0;
        while (lead < anchor.size() && anchor[lead].isSpace())
            ++lead;
        if (anchor.sliced(lead).startsWith(u"<span", Qt::CaseInsensitive)) {
            const QStringView domain = ElementContentAt(anchor, lead, u"span");
            const qsizetype end = lead + StartTagAt(anchor, lead).size() + domain.size();
            const qsizetype close = anchor.indexOf(u'>', end);
            if (close >= 0)
                anchor = anchor.sliced(close + 1);
        }
        const QString title = Words(anchor);
        if (title.isEmpty())
            return;
        CWordTagCursor text(block, u"class", snippetClass);
        const qsizetype t = text.Next();
        // The snippet element's whole content (a paragraph inside it, or text).
        QStringView snippet;
        if (t >= 0)
            snippet = ElementContentAt(block, t);
        // Boxes of Yahoo's own searches (images, videos) are no results; an
        // ad's title is marked "ad-ttl".
        const QString url = ResultAddress(StartTagAt(block, a));
        if (QUrl(url).host().endsWith(u"search.yahoo.com", Qt::CaseInsensitive))
            return;
        CWordTagCursor adTitle(block, u"class", u"ad-ttl");
        Append(out, url, title, Words(snippet), adTitle.Next() >= 0);
        ++added;
    });
    return added;
}

// DuckDuckGo's no-script page: "a.result__a" titles, the "result__snippet"
// after each. Ads ("result--ad" blocks, or links through DuckDuckGo's own
// click address) are kept and marked.
qsizetype ParseDuckDuckGoPage(QStringView page, ResultPage& out) {
    qsizetype added = 0;
    CWordTagCursor ads(page, u"class", u"result--ad");
    qsizetype ad = ads.Next();
    qsizetype previous = -1; // the title before
    ForEachTagBlock(page, u"class", u"result__a", [&](QStringView block) {
        const qsizetype at = block.data() - page.data();
        // An ad block opened since the title before holds this one.
        bool inAd = false;
        for (; ad >= 0 && ad < at; ad = ads.Next())
            inAd = ad > previous;
        previous = at;
        const QString url = ResultAddress(StartTagAt(block, 0));
        const QString title = Words(ElementContentAt(block, 0, u"a"));
        if (title.isEmpty() || !url.startsWith(u"http"))
            return;
        const bool sponsored = inAd || url.contains(u"duckduckgo.com/y.js");
        QStringView snippet;
        CWordTagCursor snippets(block, u"class", u"result__snippet");
        const qsizetype s = snippets.Next();
        if (s >= 0) {
            const bool link = block.sliced(s).startsWith(u"<a", Qt::CaseInsensitive);
            snippet = ElementContentAt(block, s, link ? u"a" : u"div");
        }
        Append(out, url, title, Words(snippet), sponsored);
        ++added;
    });
    return added;
}

// Google's pages of 2023 (the basic form and the scripted one): every
// "<h3>" inside a link is a result title, the link its address ("/url?q="
// followed), the text up to the next result its snippet. One walk forward:
// the last link opened and the next "</a" are remembered, and links do not
// nest, so a link ends at its first close tag.
// Where Google's ads are: the ad blocks ("#tads", "#tadsb", "#bottomads",
// ".ads-ad", "[data-text-ad]"), each from its start tag to its end, in page
// order and not nested.
QList<std::pair<qsizetype, qsizetype>> GoogleAdRanges(QStringView page) {
    static constexpr std::pair<QStringView, QStringView> kAdBlocks[] = {
        {u"id", u"tads"}, {u"id", u"tadsb"}, {u"id", u"bottomads"}, {u"class", u"ads-ad"}, {u"data-text-ad", u"1"}};
    QList<std::pair<qsizetype, qsizetype>> ranges;
    for (const auto& [attribute, word] : kAdBlocks) {
        CWordTagCursor tags(page, attribute, word);
        qsizetype end = -1;
        for (qsizetype at = tags.Next(); at >= 0; at = tags.Next()) {
            if (at < end)
                continue; // inside the block before
            const QStringView content = ElementContentAt(page, at);
            if (content.isEmpty())
                continue;
            end = content.data() - page.data() + content.size();
            ranges.append({at, end});
        }
    }
    std::sort(ranges.begin(), ranges.end());
    return ranges;
}

qsizetype ParseGoogleLinkedHeadings(QStringView page, ResultPage& out) {
    struct Hit {
        qsizetype anchor, anchorEnd;
        QString url, title;
    };
    QList<Hit> hits;
    const CMarkerFinder heading(u"<h3", AnyCase);
    CMarkerCursor anchorOpen(page, u"<a", AnyCase);
    CMarkerCursor anchorClose(page, u"</a", AnyCase);
    qsizetype lastAnchor = -1; // the last link opened before the heading
    qsizetype anchorScan = 0;  // where the walk over "<a" goes on
    qsizetype tried = -1;      // the last link looked at: each is looked at once
    qsizetype lastEnd = 0;
    for (qsizetype h = heading.IndexIn(page); h >= 0; h = heading.IndexIn(page, h + 3)) {
        for (qsizetype a = anchorOpen.Next(anchorScan); a >= 0 && a < h; a = anchorOpen.Next(anchorScan)) {
            if (a + 2 < page.size() && page[a + 2].isSpace()) // "<a" then white space, not "<abbr"
                lastAnchor = a;
            anchorScan = a + 1;
        }
        const qsizetype a = lastAnchor;
        if (a < 0 || a < lastEnd || a == tried)
            continue;
        tried = a;
        // The link that holds the heading is not closed before it.
        const qsizetype close = anchorClose.Next(a);
        if (close < 0 || close < h)
            continue;
        const QStringView tag = StartTagAt(page.first(h), a);
        if (tag.isEmpty())
            continue;
        const qsizetype contentStart = a + tag.size();
        const QStringView content = page.sliced(contentStart, close - contentStart);
        const QString url = ResultAddress(tag);
        const QString title = Words(ElementContentAt(content, h - contentStart, u"h3"));
        lastEnd = close;
        if (!url.startsWith(u"http") || title.isEmpty())
            continue;
        hits.append({a, lastEnd, url, title});
    }
    // Links inside an ad block are ads, kept and marked.
    const QList<std::pair<qsizetype, qsizetype>> ads = GoogleAdRanges(page);
    qsizetype ad = 0;
    for (qsizetype i = 0; i < hits.size(); ++i) {
        const qsizetype from = hits[i].anchorEnd;
        qsizetype to = i + 1 < hits.size() ? hits[i + 1].anchor : std::min(page.size(), from + 2000);
        while (ad < ads.size() && ads[ad].second <= hits[i].anchor)
            ++ad;
        const bool sponsored = ad < ads.size() && ads[ad].first <= hits[i].anchor;
        // The address shown under the title is no snippet text.
        Append(out, hits[i].url, hits[i].title, Words(RemoveElements(page.sliced(from, to - from), u"cite")),
               sponsored);
    }
    return hits.size();
}

// Google: the layouts by their markers, the first that gives results.
void ReadGoogle(const QString& page, ResultPage& out) {
    // Scripts and style sheets hold no result text; on real pages they
    // follow the results and would end up as words of the last snippet.
    QString cleaned = page;
    RemoveMarkedSpans(cleaned, QStringLiteral("<script"), QStringLiteral("</script>"));
    RemoveMarkedSpans(cleaned, QStringLiteral("<style"), QStringLiteral("</style>"));

    QStringView marker;
    for (QStringView m : {u"<h2 class=r>", u"<h3 class=\"r\">", u"<h3 class=r>"}) {
        if (ContainsAsWritten(cleaned, m)) {
            marker = m;
            break;
        }
    }
    if (marker.isEmpty()) {
        if (ParseOldGoogleLayout(cleaned, out) == 0)
            ParseGoogleLinkedHeadings(cleaned, out);
        return;
    }

    const CMarkerFinder result(marker, AsWritten);
    const CMarkerFinder listEnd(u"</ol>", AnyCase);
    const QStringView text(cleaned);
    qsizetype at = result.IndexIn(text);
    while (at >= 0) {
        const qsizetype begin = at + result.Size();
        const qsizetype next = result.IndexIn(text, begin);
        qsizetype end = next;
        if (end < 0) {
            // The last result ends with the result list, not with the page:
            // what follows is the page's own text (related searches, footer).
            end = listEnd.IndexIn(text, begin);
            if (end < 0)
                end = text.size();
        }
        ParseGoogleBlock(text.sliced(begin, end - begin), out);
        at = next;
    }
}

void ReadYahoo(const QString& page, ResultPage& out) {
    if (ContainsAsWritten(page, u"algo-sr"))
        ParseYahooClassBlocks(page, u"algo-sr", u"compText", out);
    else if (ParseYahooList(page, out) == 0 && ParseYahooBlocks(page, out) == 0)
        ParseYahooClassBlocks(page, u"res", u"abstr", out);
}

void ReadBing(const QString& page, ResultPage& out) {
    if (ParseRssItems(page, out.urls, out.titles, out.snippets) > 0) {
        out.sponsored.resize(out.urls.size(), false);
        return;
    }
    if (ParseBingAlgo(page, out) == 0)
        ParseBingList(page, out);
}

// The results that are not sponsored, appended to the three lists.
qsizetype AppendOrganic(const ResultPage& page, QStringList& urls, QStringList& titles, QStringList& snippets) {
    qsizetype added = 0;
    for (qsizetype i = 0; i < page.size(); ++i) {
        if (page.sponsored.value(i))
            continue;
        urls.append(page.urls[i]);
        titles.append(page.titles[i]);
        snippets.append(page.snippets[i]);
        ++added;
    }
    return added;
}

qsizetype ReadOrganic(ResultReader reader, const QString& page, QStringList& urls, QStringList& titles,
                      QStringList& snippets) {
    ResultPage all;
    ReadResultPage(reader, page, all);
    return AppendOrganic(all, urls, titles, snippets);
}

} // namespace

qsizetype ReadResultPage(ResultReader reader, const QString& page, ResultPage& out) {
    out = ResultPage();
    switch (reader) {
    case ResultReader::Google:
        ReadGoogle(page, out);
        break;
    case ResultReader::Yahoo:
        ReadYahoo(page, out);
        break;
    case ResultReader::Bing:
        ReadBing(page, out);
        break;
    case ResultReader::DuckDuckGo:
        ParseDuckDuckGoPage(page, out);
        break;
    }
    return out.size();
}

qsizetype ParseGoogleResults(const QString& page, QStringList& urls, QStringList& titles,
                             QStringList& snippets) {
    urls.clear();
    titles.clear();
    snippets.clear();
    return ReadOrganic(ResultReader::Google, page, urls, titles, snippets);
}

qsizetype ParseYahooResults(const QString& page, QStringList& urls, QStringList& titles,
                            QStringList& snippets) {
    return ReadOrganic(ResultReader::Yahoo, page, urls, titles, snippets);
}

qsizetype ParseBingResults(const QString& page, QStringList& urls, QStringList& titles,
                           QStringList& snippets) {
    return ReadOrganic(ResultReader::Bing, page, urls, titles, snippets);
}

qsizetype ParseDuckDuckGoResults(const QString& page, QStringList& urls, QStringList& titles,
                                 QStringList& snippets) {
    return ReadOrganic(ResultReader::DuckDuckGo, page, urls, titles, snippets);
}

qsizetype ParseRssItems(const QString& page, QStringList& urls, QStringList& titles, QStringList& snippets) {
    if (page.isEmpty())
        return 0;
    QStringList items;
    Markers::ExtractAllSpans(page, items, u"<item>", u"</item>");
    for (const QString& item : items) {
        urls.append(Between(item, u"<link>", u"</link>"));
        titles.append(Between(item, u"<title>", u"</title>"));
        snippets.append(Between(item, u"<description>", u"</description>"));
    }
    return items.size();
}
