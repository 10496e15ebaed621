/*
 * Scans HTML as plain text through string views, without building a document tree: a start tag
 * runs from "<" to the first ">", attributes and element names are found by marker search, and
 * nesting is counted only for elements of one name. Views returned by StartTagAt and
 * ElementContentAt point into the page passed in, so the page must outlive them. CWordTagCursor,
 * RemoveElementsWhere and RemoveWebAddresses each make one forward walk. The removal helpers
 * return or keep the input as it was when nothing matched.
 */
#include "core/research/PageReading.h"

#include "core/research/MarkerSearch.h"

#include <QByteArray>
#include <QUrl>

namespace {

bool IsSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool IsWebAddress(QStringView url) {
    return url.startsWith(u"http://", Qt::CaseInsensitive) || url.startsWith(u"https://", Qt::CaseInsensitive);
}

// The value of a query parameter: after "name=" at the start of the query or
// after "&" / "?", up to the next "&"; percent-decoded. Empty when absent.
QString QueryValue(QStringView link, QStringView name) {
    qsizetype at = 0;
    while ((at = link.indexOf(name, at)) >= 0) {
        const qsizetype end = at + name.size();
        // The name must sit right after "?" or "&" and be followed by "=", so "q" inside "faq=1"
        // is skipped. Example: "/url?sa=t&q=a%20b&v=1" gives "a b".
        if (end < link.size() && link[end] == u'=' && at > 0 && (link[at - 1] == u'?' || link[at - 1] == u'&')) {
            const qsizetype from = end + 1;
            qsizetype to = link.indexOf(u'&', from);
            if (to < 0)
                to = link.size();
            return QUrl::fromPercentEncoding(link.sliced(from, to - from).toUtf8());
        }
        at = end;
    }
    return QString();
}

QString FromBing(QStringView link) {
    // "u=a1" then the address in base64url without padding.
    qsizetype at = link.indexOf(u"u=a1");
    // An "u=a1" that follows neither "&" nor "?" belongs to another parameter, so the search goes
    // on after it.
    while (at > 0 && link[at - 1] != u'&' && link[at - 1] != u'?')
        at = link.indexOf(u"u=a1", at + 4);
    if (at < 0)
        return QString();
    const qsizetype from = at + 4;
    qsizetype to = link.indexOf(u'&', from);
    if (to < 0)
        to = link.size();
    const auto decoded = QByteArray::fromBase64Encoding(
        link.sliced(from, to - from).toLatin1(),
        QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals | QByteArray::AbortOnBase64DecodingErrors);
    // With AbortOnBase64DecodingErrors a bad value gives no result. The empty string returned here
    // makes DecodeResultLink keep the link.
    if (!decoded)
        return QString();
    return QString::fromUtf8(*decoded);
}

QString FromYahoo(QStringView link) {
    const qsizetype ru = link.indexOf(u"/RU=");
    if (ru < 0)
        return QString();
    const qsizetype from = ru + 4;
    // The address ends at "/RK=", else at "/RS=", else at the end of the link.
    qsizetype to = link.indexOf(u"/RK=", from);
    if (to < 0)
        to = link.indexOf(u"/RS=", from);
    if (to < 0)
        to = link.size();
    return QUrl::fromPercentEncoding(link.sliced(from, to - from).toUtf8());
}

} // namespace

QString TagAttribute(QStringView tag, QStringView name) {
    qsizetype at = 0;
    while ((at = Markers::IndexOf(tag, name, CMarkerFinder::AnyCase, at)) >= 0) {
        const qsizetype end = at + name.size();
        // Only a name with white space before it and "=" right after it counts, so "href" inside
        // "data-href" or a spaced "href = x" is passed over.
        if (at == 0 || !IsSpace(tag[at - 1]) || end >= tag.size() || tag[end] != u'=') {
            at = end;
            continue;
        }
        qsizetype from = end + 1;
        // A tag ending at "=" and a quote that never closes both give an empty value.
        if (from >= tag.size())
            return QString();
        const QChar quote = tag[from];
        if (quote == u'"' || quote == u'\'') {
            ++from;
            const qsizetype to = tag.indexOf(quote, from);
            return to < 0 ? QString() : tag.sliced(from, to - from).toString();
        }
        qsizetype to = from;
        while (to < tag.size() && !IsSpace(tag[to]) && tag[to] != u'>')
            ++to;
        return tag.sliced(from, to - from).toString();
    }
    return QString();
}

QStringView StartTagAt(QStringView page, qsizetype at) {
    if (at < 0 || at >= page.size())
        return {};
    const qsizetype gt = page.indexOf(u'>', at);
    return gt < 0 ? QStringView() : page.sliced(at, gt + 1 - at);
}

QStringView ElementContentAt(QStringView page, qsizetype at, QStringView name) {
    const QStringView tag = StartTagAt(page, at);
    if (tag.isEmpty())
        return {};
    const QString open = QStringLiteral("<%1").arg(name);
    const QString close = QStringLiteral("</%1").arg(name);
    const qsizetype from = at + tag.size();
    qsizetype pos = from;
    // Each round takes the next close tag after pos. It adds one level for each same-name start
    // tag between pos and that close tag, and the close tag then takes one away. Example:
    // "<div><div>x</div>y</div>" from 0 meets the first "</div" at depth 2 and leaves depth 1. It
    // then ends at the second with content "<div>x</div>y".
    int depth = 1;
    for (;;) {
        const qsizetype c = Markers::IndexOf(page, close, CMarkerFinder::AnyCase, pos);
        if (c < 0)
            return {};
        // Nested elements of the same name opened before this close tag.
        const QStringView before = page.first(c);
        qsizetype o = Markers::IndexOf(before, open, CMarkerFinder::AnyCase, pos);
        while (o >= 0) {
            const qsizetype after = o + open.size();
            // A start tag counts only when the name is followed by white space or ">", so "<a"
            // does not count "<abbr".
            if (after < page.size() && (IsSpace(page[after]) || page[after] == u'>'))
                ++depth;
            o = Markers::IndexOf(before, open, CMarkerFinder::AnyCase, after);
        }
        if (--depth == 0)
            return page.sliced(from, c - from);
        pos = c + close.size();
    }
}

QString TagName(QStringView tag) {
    qsizetype end = 1;
    // Index 0 is the "<". The name runs over letters, digits and "-", so "</p>" gives an empty
    // name.
    while (end < tag.size() && (tag[end].isLetterOrNumber() || tag[end] == u'-'))
        ++end;
    return tag.size() > 1 ? tag.sliced(1, end - 1).toString().toLower() : QString();
}

QStringView ElementContentAt(QStringView page, qsizetype at) {
    return ElementContentAt(page, at, TagName(StartTagAt(page, at)));
}

QString DecodeResultLink(const QString& link) {
    QString url = link.trimmed();
    if (url.startsWith(u"//"))
        url.prepend(u"https:");
    QString target;
    // Only one redirect form is tried per link. Google's "/url?" form is tried first and prefers
    // "q" over "url".
    if (url.contains(u"/url?"))
        target = QueryValue(url, u"q").isEmpty() ? QueryValue(url, u"url") : QueryValue(url, u"q");
    else if (url.contains(u"/l/?"))
        target = QueryValue(url, u"uddg");
    else if (url.contains(u"/ck/a?"))
        target = FromBing(url);
    else if (url.contains(u"/RU="))
        target = FromYahoo(url);
    // A decoded target is used only when it is an http or https address; otherwise the trimmed
    // link, with any "https:" added, comes back.
    if (IsWebAddress(target))
        return target;
    return url;
}

bool IsChallengePage(QStringView page) {
    static constexpr QStringView kMarkers[] = {
        u"anomaly-modal",                            // DuckDuckGo bot challenge
        u"id=\"challenge-form\"",                    // DuckDuckGo and other challenge forms
        u"Our systems have detected unusual traffic", // Google
        u"/sorry/index",                             // Google's "sorry" page
        u"action=\"https://consent.google.com",     // Google's consent wall (a link there is none)
        u"g-recaptcha",                              // reCAPTCHA
        u"id=\"b_captcha",                           // Bing
        u"captcha-delivery.com",                     // hosted captcha
        u"/errors/validateCaptcha",                  // Amazon's robot check
        u"cf-challenge",                             // hosted challenge
    };
    // Markers are sought in any case, and the first one found settles it.
    for (QStringView marker : kMarkers)
        if (Markers::Contains(page, marker, CMarkerFinder::AnyCase))
            return true;
    return false;
}

CWordTagCursor::CWordTagCursor(QStringView page, QStringView attribute, QStringView word)
    : m_page(page), m_attribute(attribute), m_word(word), m_finder(word, CMarkerFinder::AsWritten) {}

qsizetype CWordTagCursor::Next() {
    const qsizetype n = m_page.size();
    while (m_from < n) {
        const qsizetype t = m_finder.IndexIn(m_page, m_from);
        if (t < 0)
            break;
        // The tag's "<" lies between the place searched from and the word.
        const qsizetype floor = m_from;
        qsizetype lt = t - 1;
        while (lt >= floor && m_page[lt] != u'<')
            --lt;
        // Its ">" comes before any other "<".
        qsizetype end = t + m_word.size();
        while (end < n && m_page[end] != u'>' && m_page[end] != u'<')
            ++end;
        // When neither ">" nor "<" comes before the page ends, no further tag can follow, so the
        // walk is over.
        if (end >= n)
            break;
        // The next search starts past this tag, or at the "<" that cut it short, so that "<" can
        // still begin the next tag found.
        m_from = m_page[end] == u'>' ? end + 1 : end;
        // Either there is no "<" since the floor, or a "<" came before any ">". In both cases the
        // word lies in text, not inside a start tag. Example: in "<p>b_algo</p>" the forward walk
        // meets "</p" first, so the word is skipped.
        if (lt < floor || m_page[end] != u'>')
            continue;
        // The word must be a whole word of that attribute. A match in another attribute or inside
        // a longer word is passed over, and m_from is already beyond the tag.
        if (TagAttributeHasWord(m_page.sliced(lt, end + 1 - lt), m_attribute, m_word))
            return lt;
    }
    // Once the page is used up, later calls return -1 without searching.
    m_from = n;
    return -1;
}

namespace {

// Whether any space-separated word of an attribute value passes the test.
template <class Test> bool AnyAttributeWord(QStringView tag, QStringView attribute, Test test) {
    const QString value = TagAttribute(tag, attribute);
    const QStringView text(value);
    qsizetype i = 0;
    while (i < text.size()) {
        // Runs of white space separate words, so leading, trailing and repeated spaces give no
        // empty words.
        while (i < text.size() && IsSpace(text[i]))
            ++i;
        qsizetype j = i;
        while (j < text.size() && !IsSpace(text[j]))
            ++j;
        if (j > i && test(text.sliced(i, j - i)))
            return true;
        i = j;
    }
    return false;
}

} // namespace

bool TagAttributeHasWord(QStringView tag, QStringView attribute, QStringView word) {
    return AnyAttributeWord(tag, attribute, [word](QStringView w) { return w == word; });
}

namespace {

// Elements without content: their start tag is all there is to drop.
bool IsVoidElement(QStringView name) {
    static constexpr QStringView kVoid[] = {u"area", u"base", u"br",   u"col",   u"embed",  u"hr",  u"img",
                                            u"input", u"link", u"meta", u"param", u"source", u"track", u"wbr"};
    for (QStringView v : kVoid)
        if (name.compare(v, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A class word of text kept for screen readers, or of a listing badge.
bool IsHiddenClassWord(QStringView word) {
    static constexpr QStringView kWords[] = {u"clipped",     u"sr-only",     u"visually-hidden", u"visuallyhidden",
                                             u"a-offscreen", u"offscreen",   u"hidden",          u"screen-reader-text", u"invisible",
                                             u"LIGHT_HIGHLIGHT"};
    for (QStringView w : kWords)
        if (word.compare(w, Qt::CaseInsensitive) == 0)
            return true;
    return word.startsWith(u"a11y", Qt::CaseInsensitive) || word.contains(u"sr-only", Qt::CaseInsensitive) ||
           word.contains(u"visually-hidden", Qt::CaseInsensitive) ||
           word.contains(u"new-listing", Qt::CaseInsensitive) || word.contains(u"newlisting", Qt::CaseInsensitive) ||
           word.contains(u"new_listing", Qt::CaseInsensitive);
}

// Whether the tag names an attribute, with or without a value.
bool HasAttribute(QStringView tag, QStringView name) {
    qsizetype at = 0;
    while ((at = Markers::IndexOf(tag, name, CMarkerFinder::AnyCase, at)) >= 0) {
        const qsizetype end = at + name.size();
        // The name must follow white space and be followed by white space, "=", ">" or "/", so it
        // counts bare or with a value but not as part of "data-hidden".
        if (at > 0 && IsSpace(tag[at - 1]) && end < tag.size() &&
            (IsSpace(tag[end]) || tag[end] == u'=' || tag[end] == u'>' || tag[end] == u'/'))
            return true;
        at = end;
    }
    return false;
}

bool IsHiddenTag(QStringView tag) {
    if (TagAttribute(tag, u"aria-hidden").compare(u"true", Qt::CaseInsensitive) == 0 || HasAttribute(tag, u"hidden"))
        return true;
    QString style = TagAttribute(tag, u"style");
    // Spaces are dropped first, so "display: none" matches as well.
    style.remove(u' ');
    if (style.contains(u"display:none", Qt::CaseInsensitive) || style.contains(u"visibility:hidden", Qt::CaseInsensitive))
        return true;
    return AnyAttributeWord(tag, u"class", IsHiddenClassWord);
}

} // namespace

namespace {

// The markup without the elements (start tag, content and close tag) whose
// start tag the predicate picks; each leaves a space.
template <class Pick> QString RemoveElementsWhere(QStringView html, Pick pick) {
    QString out;
    qsizetype copied = 0;
    QStringList unclosed; // names whose close tag was not found: not sought again
    qsizetype at = html.indexOf(u'<');
    // Only "<" followed by a letter starts a tag here, so close tags, comments and stray "<" are
    // skipped. Each picked element is cut from its start tag through its close tag, and the walk
    // resumes after it, so tags inside it are never looked at. Example: "a<span hidden>b</span>c"
    // gives "a c".
    while (at >= 0 && at + 1 < html.size()) {
        if (!html[at + 1].isLetter()) {
            at = html.indexOf(u'<', at + 1);
            continue;
        }
        const QStringView tag = StartTagAt(html, at);
        // A start tag without ">" ends the walk, and the rest is copied as it is.
        if (tag.isEmpty())
            break;
        const QString name = TagName(tag);
        qsizetype next = at + tag.size();
        if (!pick(tag, QStringView(name))) {
            at = html.indexOf(u'<', next);
            continue;
        }
        // Void elements, self-closing tags and names already found unclosed lose only their start
        // tag. Remembering unclosed names spares another scan of the rest of the page for a close
        // tag that is not there.
        if (!IsVoidElement(name) && !tag.endsWith(u"/>") && !unclosed.contains(name)) {
            const QStringView content = ElementContentAt(html, at, name);
            // closeAt is where the content ends. With empty content it is the end of the start
            // tag, which fits "<b></b>". An element that is never closed fails the close-tag test
            // below, so its name goes to unclosed.
            const qsizetype closeAt = content.isEmpty() ? next : content.data() - html.data() + content.size();
            if (html.sliced(closeAt).startsWith(QStringLiteral("</") + name, Qt::CaseInsensitive)) {
                const qsizetype gt = html.indexOf(u'>', closeAt);
                next = gt < 0 ? html.size() : gt + 1;
            } else {
                unclosed.append(name);
            }
        }
        // The dropped element leaves a space, so the words around it stay apart.
        out += html.sliced(copied, at - copied);
        out += u' ';
        copied = next;
        at = next < html.size() ? html.indexOf(u'<', next) : -1;
    }
    // When nothing was dropped, the markup comes back as it came.
    if (copied == 0)
        return html.toString();
    out += html.sliced(copied);
    return out;
}

bool IsAddressChar(QChar c) {
    return c.isLetterOrNumber() || c == u'-';
}

// A host name as pages show it: labels of letters, digits and "-" joined by
// dots, ending in a common top-level domain or with at least three labels
// ("github.com", "de.example.org"; not "Node.js" or "3.14").
bool IsHostName(QStringView token) {
    static constexpr QStringView kTopLevel[] = {
        u"com", u"org", u"net", u"edu", u"gov", u"mil", u"int", u"io", u"co", u"dev", u"app", u"info",
        u"biz", u"de", u"uk", u"fr", u"it", u"es", u"nl", u"be", u"ch", u"at", u"ru", u"jp", u"cn",
        u"in", u"br", u"au", u"ca", u"us", u"eu", u"pl", u"se", u"no", u"dk", u"fi", u"me", u"tv"};
    int labels = 0;
    qsizetype start = 0;
    QStringView last;
    for (qsizetype i = 0; i <= token.size(); ++i) {
        // Letters, digits and "-" fill a label, and "." or the end of the token closes it. An
        // empty label (a leading, trailing or doubled dot) rejects the token.
        if (i < token.size() && token[i] != u'.') {
            if (!IsAddressChar(token[i]))
                return false;
            continue;
        }
        if (i == start)
            return false;
        last = token.sliced(start, i - start);
        ++labels;
        start = i + 1;
    }
    if (labels < 2)
        return false;
    // A last label holding a non-letter rejects the token, so "3.14" fails. Three or more labels
    // need no known top-level domain; two labels need one from the list.
    for (QChar c : last)
        if (!c.isLetter())
            return false;
    if (labels >= 3)
        return true;
    for (QStringView tld : kTopLevel)
        if (last.compare(tld, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A word of text that is a web address or a piece of one.
bool IsWebAddressWord(QStringView word) {
    // Brackets and quotes around it, punctuation after it.
    while (!word.isEmpty() && QStringView(u"([{<\"'").contains(word.front()))
        word = word.sliced(1);
    while (!word.isEmpty() && QStringView(u")]}>\"',;:.!?").contains(word.back()))
        word.chop(1);
    if (word.isEmpty())
        return false;
    if (word.contains(u"://") || word.startsWith(u"www.", Qt::CaseInsensitive))
        return true;
    // A host with a path or port after it.
    qsizetype hostEnd = 0;
    while (hostEnd < word.size() && word[hostEnd] != u'/' && word[hostEnd] != u':')
        ++hostEnd;
    return IsHostName(word.first(hostEnd));
}

} // namespace

QString RemoveHiddenText(QStringView html) {
    return RemoveElementsWhere(html, [](QStringView tag, QStringView) { return IsHiddenTag(tag); });
}

QString RemoveElements(QStringView html, QStringView name) {
    // TagName lowercases, so name must be given in lower case to match.
    return RemoveElementsWhere(html, [name](QStringView, QStringView tagName) { return tagName == name; });
}

void RemoveWebAddresses(QString& text) {
    QString out;
    qsizetype i = 0;
    bool changed = false;
    const qsizetype n = text.size();
    out.reserve(n);
    while (i < n) {
        // White space is copied as it is, and each run of other characters is one word.
        if (text[i].isSpace()) {
            out += text[i++];
            continue;
        }
        qsizetype j = i;
        while (j < n && !text[j].isSpace())
            ++j;
        const QStringView word = QStringView(text).sliced(i, j - i);
        // An address word becomes one space, so the words around it stay apart. Example: "see
        // github.com/x, now" gives "see   now".
        if (IsWebAddressWord(word)) {
            out += u' ';
            changed = true;
        } else {
            out += word;
        }
        i = j;
    }
    if (changed)
        text = out;
}
