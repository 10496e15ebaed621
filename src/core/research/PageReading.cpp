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
    if (!decoded)
        return QString();
    return QString::fromUtf8(*decoded);
}

QString FromYahoo(QStringView link) {
    const qsizetype ru = link.indexOf(u"/RU=");
    if (ru < 0)
        return QString();
    const qsizetype from = ru + 4;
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
        if (at == 0 || !IsSpace(tag[at - 1]) || end >= tag.size() || tag[end] != u'=') {
            at = end;
            continue;
        }
        qsizetype from = end + 1;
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
            if (after < page.size() && (IsSpace(page[after]) || page[after] == u'>'))
                ++depth;
            o = Markers::IndexOf(before, open, CMarkerFinder::AnyCase, after);
        }
        if (--depth == 0)
            return page.sliced(from, c - from);
        pos = c + close.size();
    }
}

QString DecodeResultLink(const QString& link) {
    QString url = link.trimmed();
    if (url.startsWith(u"//"))
        url.prepend(u"https:");
    QString target;
    if (url.contains(u"/url?"))
        target = QueryValue(url, u"q").isEmpty() ? QueryValue(url, u"url") : QueryValue(url, u"q");
    else if (url.contains(u"/l/?"))
        target = QueryValue(url, u"uddg");
    else if (url.contains(u"/ck/a?"))
        target = FromBing(url);
    else if (url.contains(u"/RU="))
        target = FromYahoo(url);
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
        u"consent.google.com",                       // Google consent wall
        u"g-recaptcha",                              // reCAPTCHA
        u"id=\"b_captcha",                           // Bing
        u"captcha-delivery.com",                     // hosted captcha
        u"/errors/validateCaptcha",                  // Amazon's robot check
        u"cf-challenge",                             // hosted challenge
    };
    for (QStringView marker : kMarkers)
        if (Markers::Contains(page, marker, CMarkerFinder::AnyCase))
            return true;
    return false;
}
