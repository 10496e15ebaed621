#include "core/pages/TrendsPage.h"

#include "core/app/CSettingsStore.h"
#include "core/app/SettingsKeys.h"
#include "core/text/TextHelpers.h"
#include "core/project/COrmondDoc.h"
#include "core/util/CaseFold.h"

#include <QByteArray>
#include <QDate>
#include <QTime>
#include <QUrl>
#include <QVarLengthArray>

namespace {

const QString kRegionColumn = QStringLiteral("Region");
const QString kRawDataColumn = QStringLiteral("RawData");

constexpr QStringView kListMarker = u"<pre>\n";
constexpr QStringView kPhraseLinkOpen = u"{{lu:";
constexpr QStringView kPhraseLinkClose = u"}}";

constexpr QStringView kSearchesInfo =
    u"<p>Find the top search phrases on <b>any specified date</b> (data available from <b>August 15, "
    u"2013</b>). You can use this tool to get <b>insights</b> into what people are interested in, what "
    u"keywords you may want to target and so on.</p>";
constexpr QStringView kTrendsInfo =
    u"<p>Find the top trending phrases on <b>any specified date</b> (data available from <b>August 15, "
    u"2013</b>). You can use this tool to get <b>insights</b> into what people are interested in, what "
    u"keywords you may want to target and so on.</p>";

// Without a trends service the trending-searches feed knows only today.
constexpr QStringView kTrendsTodayInfo =
    u"<p>Find the top trending phrases of <b>today</b> in any country the trending-searches feed serves. "
    u"You can use this tool to get <b>insights</b> into what people are interested in, what keywords you "
    u"may want to target and so on. Other days show what this project stored; set a trends service to ask "
    u"for any day.</p>";

constexpr QStringView kControlBoxOpen = u"<div class=\"controlbox\"><p>";
constexpr QStringView kControlBoxClose = u"</p>\n</div>\n<div class=\"clear\"></div>\n";
// Keeps a short line's links in the links column.
constexpr QStringView kEmptyDateBox = u"<div class=\"datebox\"><p>&nbsp;</p>\n</div>\n";
constexpr QStringView kRowOpen = u"<div class=\"row\">\n";
constexpr QStringView kRowClose = u"</div>\n<div class=\"clear\"></div>\n";

// Field positions the renderers read.
constexpr qsizetype kSearchesDateField = 1;
constexpr qsizetype kSearchesControlField = 2;
constexpr qsizetype kSearchesLink1Field = 10;
constexpr qsizetype kSearchesLink2Field = 14;
constexpr qsizetype kTrendsTwitterField = 1;
constexpr qsizetype kTrendsDateField = 3;
constexpr qsizetype kTrendsLinkField = 4;
constexpr qsizetype kTrendsLinkPosition = 6;

using Fields = QVarLengthArray<QStringView, 16>;

// The list part of an answer: what follows the first "<pre>" and line feed,
// or the whole text when it has none.
QStringView ListPart(const QString& raw) {
    const qsizetype at = raw.indexOf(kListMarker);
    return at < 0 ? QStringView(raw) : QStringView(raw).mid(at + kListMarker.size());
}

// Calls fn(fields) for every line of the list that has at least one field.
// Lines end at line feeds, fields at tabs; empty lines and empty fields do
// not count, so a field's position is its place among the non-empty ones.
template <class Fn> void ForEachTrendLine(const QString& raw, Fn fn) {
    const QStringView list = ListPart(raw);
    const QChar* p = list.data();
    const qsizetype n = list.size();
    Fields fields;
    qsizetype fieldStart = 0;
    for (qsizetype i = 0; i <= n; ++i) {
        const char16_t c = i < n ? p[i].unicode() : u'\n';
        if (c != u'\t' && c != u'\n')
            continue;
        if (i > fieldStart)
            fields.append(list.mid(fieldStart, i - fieldStart));
        fieldStart = i + 1;
        if (c == u'\n') {
            if (!fields.isEmpty())
                fn(fields);
            fields.clear();
        }
    }
}

// Only web addresses from the answer become links; anything else (a script
// or data address, a relative path) would act inside the page.
bool IsWebAddress(QStringView text) {
    return AsciiCase::StartsWith(text, u"http://") || AsciiCase::StartsWith(text, u"https://");
}

// An optional link field: shown when it holds an address other than "-".
bool IsShownLink(QStringView field) {
    return !field.isEmpty() && field != u"-" && IsWebAddress(field);
}

// A search term as one query value. UrlEncode keeps "%", "&" and "+", which
// inside a query value would start an escape, end the value or stand for a
// space, so those are escaped first and UrlEncode keeps the escapes.
QString SearchTerm(QStringView phrase) {
    QString pre;
    pre.reserve(phrase.size() + 8);
    for (const QChar ch : phrase) {
        switch (ch.unicode()) {
        case u'%':
            pre += u"%25";
            break;
        case u'&':
            pre += u"%26";
            break;
        case u'+':
            pre += u"%2B";
            break;
        default:
            pre += ch;
        }
    }
    return UrlEncode(pre);
}

void AppendSearchLink(QString& out, const QString& host, QStringView pathAndQuery, const QString& term,
                      QStringView label) {
    out += u"&nbsp; <a href=\"";
    out += host.toHtmlEscaped();
    out += pathAndQuery;
    out += term;
    out += u"\">";
    out += label;
    out += u"</a>";
}

// The Analyze link (its address is the phrase as it is) and the five search
// links of a row.
void AppendPhraseLinks(QString& out, QStringView phrase, const TrendsLinkHosts& hosts, bool leadingSpace) {
    if (leadingSpace)
        out += u"&nbsp; ";
    out += u"<a href=\"";
    out += kPhraseLinkOpen;
    out += phrase.toString().toHtmlEscaped();
    out += kPhraseLinkClose;
    out += u"\">Analyze</a>";
    const QString term = SearchTerm(phrase);
    AppendSearchLink(out, hosts.google, u"/search?num=100&q=", term, u"Google");
    AppendSearchLink(out, hosts.bing, u"/search?count=50&q=", term, u"Bing");
    AppendSearchLink(out, hosts.yahoo, u"/search?n=100&p=", term, u"Yahoo");
    AppendSearchLink(out, hosts.trends, u"/trends/explore?q=", term, u"Trends");
    AppendSearchLink(out, hosts.news, u"/news/search?q=", term, u"News");
}

// "&nbsp; <a href=...>label</a>" for an optional link field.
void AppendFieldLink(QString& out, QStringView field, QStringView label) {
    if (!IsShownLink(field))
        return;
    out += u"&nbsp; <a href=\"";
    out += field.toString().toHtmlEscaped();
    out += u"\">";
    out += label;
    out += u"</a>";
}

void AppendIndexAndPhrase(QString& out, int n, QStringView phrase) {
    out += u"<div class=\"indexbox\"><p>";
    out += QString::number(n);
    out += u"</p>\n</div>\n<div class=\"phrasebox\"><p><b>";
    out += phrase.toString().toHtmlEscaped();
    out += u"</b></p>\n</div>\n";
}

// The date box shows a date and time without its seconds: the field up to
// its last ":".
void AppendDateBox(QString& out, QStringView field) {
    const qsizetype colon = field.lastIndexOf(u':');
    out += u"<div class=\"datebox\"><p>";
    out += (colon < 0 ? field : field.first(colon)).toString().toHtmlEscaped();
    out += u"</p>\n</div>\n";
}

void AppendPageStart(QString& out, QStringView info) {
    out += u"<div class=\"infobox\">\n";
    out += info;
    out += u"\n</div>\n<div class=\"wrapper\">\n";
}

// A top searches row: 0 phrase, 1 date, 2 opens the control box (its own
// text is not shown), 10 and 14 optional links. A short line shows the
// fields it has; its phrase still gets its links, in their usual column. The control box is always
// closed at the row's end.
void AppendSearchesRow(QString& out, int n, const Fields& f, const TrendsLinkHosts& hosts) {
    out += kRowOpen;
    bool controlOpen = false;
    for (qsizetype i = 0; i < f.size(); ++i) {
        switch (i) {
        case 0:
            AppendIndexAndPhrase(out, n, f[0]);
            break;
        case kSearchesDateField:
            AppendDateBox(out, f[i]);
            break;
        case kSearchesControlField:
            out += kControlBoxOpen;
            AppendPhraseLinks(out, f[0], hosts, false);
            controlOpen = true;
            break;
        case kSearchesLink1Field:
            AppendFieldLink(out, f[i], u"n01");
            break;
        case kSearchesLink2Field:
            AppendFieldLink(out, f[i], u"n02");
            break;
        default:
            break;
        }
    }
    if (!controlOpen) {
        if (f.size() <= kSearchesDateField)
            out += kEmptyDateBox;
        out += kControlBoxOpen;
        AppendPhraseLinks(out, f[0], hosts, false);
    }
    out += kControlBoxClose;
    out += kRowClose;
}

// The control box of a top trends row: the Twitter link, then the phrase's
// links.
void AppendTrendsControls(QString& out, const Fields& f, const TrendsLinkHosts& hosts) {
    out += kControlBoxOpen;
    const bool twitter = f.size() > kTrendsTwitterField && IsWebAddress(f[kTrendsTwitterField]);
    if (twitter) {
        out += u"<a href=\"";
        out += f[kTrendsTwitterField].toString().toHtmlEscaped();
        out += u"\">Twitter</a>";
    }
    AppendPhraseLinks(out, f[0], hosts, twitter);
}

// A top trends row: 0 phrase, 1 Twitter address, 3 date (and the control
// box), 4 an optional link written at position 6. A short line shows the
// fields it has: its control box (in its usual column) and link come at its
// end.
void AppendTrendsRow(QString& out, int n, const Fields& f, const TrendsLinkHosts& hosts) {
    out += kRowOpen;
    bool controlOpen = false;
    for (qsizetype i = 0; i < f.size(); ++i) {
        switch (i) {
        case 0:
            AppendIndexAndPhrase(out, n, f[0]);
            break;
        case kTrendsDateField:
            AppendDateBox(out, f[i]);
            AppendTrendsControls(out, f, hosts);
            controlOpen = true;
            break;
        case kTrendsLinkPosition:
            AppendFieldLink(out, f[kTrendsLinkField], u"Link");
            break;
        default:
            break;
        }
    }
    if (!controlOpen) {
        out += kEmptyDateBox;
        AppendTrendsControls(out, f, hosts);
    }
    if (f.size() > kTrendsLinkField && f.size() <= kTrendsLinkPosition)
        AppendFieldLink(out, f[kTrendsLinkField], u"Link");
    out += kControlBoxClose;
    out += kRowClose;
}

// The cached answer of the selection. A row without an answer (a failed
// request) is found with empty text; no project, selection, source or row
// finds nothing.
bool FindCachedAnswer(const COrmondDoc* doc, const std::optional<TrendsSelection>& selection, QString& raw) {
    if (!doc || !selection)
        return false;
    const CPivotedTableData* cache = nullptr;
    if (selection->nSource == kTopSearchesSource)
        cache = &doc->m_GhsTrendsCache;
    else if (selection->nSource == kTopTrendsSource)
        cache = &doc->m_TrendsCache;
    else
        return false;
    const int row = cache->FindRowByText(kRegionColumn, TrendsKey(selection->strRegion, selection->date));
    if (row < 0)
        return false;
    raw = cache->GetCellText(row, kRawDataColumn);
    return true;
}

template <class RowFn> QString RenderPage(const QString& raw, QStringView info, RowFn row) {
    QString out;
    out.reserve(1024 + raw.size() * 4);
    AppendPageStart(out, info);
    int n = 0;
    ForEachTrendLine(raw, [&](const Fields& f) { row(out, ++n, f); });
    out += u"</div>\n";
    return out;
}

} // namespace

TrendsLinkHosts TrendsLinkHosts::FromSettings() {
    using namespace SettingsKeys;
    TrendsLinkHosts hosts;
    hosts.google = CSettingsStore::Get(ServiceGoogle);
    hosts.google.replace(kGoogleDomainPlaceholder.toString(), kGoogleDefaultDomain.toString());
    hosts.bing = CSettingsStore::Get(ServiceBing);
    hosts.yahoo = CSettingsStore::Get(ServiceYahoo);
    hosts.trends = CSettingsStore::Get(ServiceGoogleTrends);
    hosts.news = CSettingsStore::Get(ServiceGoogleNews);
    hosts.todayOnly = CSettingsStore::Get(ServiceTrends).trimmed().isEmpty();
    return hosts;
}

QString TrendsDayText(const CDateValue& date) {
    int year = -1, month = -1, day = -1;
    QDate d;
    QTime t;
    if (date.IsValid() && OleDate::ToDateAndTime(date.GetOleDate(), d, t)) {
        year = d.year();
        month = d.month();
        day = d.day();
    }
    return QString::asprintf("%04d-%02d-%02d", year, month, day);
}

QString TrendsKey(const QString& region, const CDateValue& date) {
    return region + u';' + TrendsDayText(date);
}

QString GetCurrentTrendsData(const COrmondDoc* doc, const std::optional<TrendsSelection>& selection) {
    QString raw;
    FindCachedAnswer(doc, selection, raw);
    return raw;
}

qsizetype ExtractTrendPhrases(const QString& raw, QStringList& phrases) {
    ForEachTrendLine(raw, [&](const Fields& f) { phrases.append(f[0].toString()); });
    return phrases.size();
}

QString RenderTopSearchesPage(const QString& raw, const TrendsLinkHosts& hosts) {
    return RenderPage(raw, kSearchesInfo,
                      [&](QString& out, int n, const Fields& f) { AppendSearchesRow(out, n, f, hosts); });
}

QString RenderTopSearchesPage(const QString& raw) {
    return RenderTopSearchesPage(raw, TrendsLinkHosts::FromSettings());
}

QString RenderTopTrendsPage(const QString& raw, const TrendsLinkHosts& hosts) {
    return RenderPage(raw, hosts.todayOnly ? kTrendsTodayInfo : kTrendsInfo,
                      [&](QString& out, int n, const Fields& f) { AppendTrendsRow(out, n, f, hosts); });
}

QString RenderTopTrendsPage(const QString& raw) {
    return RenderTopTrendsPage(raw, TrendsLinkHosts::FromSettings());
}

QString RenderCurrentTrendsPage(const COrmondDoc* doc, const std::optional<TrendsSelection>& selection) {
    QString raw;
    if (!FindCachedAnswer(doc, selection, raw))
        return {};
    return selection->nSource == kTopSearchesSource ? RenderTopSearchesPage(raw) : RenderTopTrendsPage(raw);
}

bool PhraseFromTrendsLink(const QString& address, QString& phrase) {
    const QString decoded = QUrl::fromPercentEncoding(address.toUtf8());
    QString found;
    if (!ExtractBetweenMarkersRaw(kPhraseLinkOpen.toString(), found, decoded, kPhraseLinkClose.toString()))
        return false;
    found.remove(u'#');
    phrase = found;
    return true;
}
