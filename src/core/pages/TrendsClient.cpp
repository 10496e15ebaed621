#include "core/pages/TrendsClient.h"

#include "core/app/CSettingsStore.h"
#include "core/app/SettingsKeys.h"
#include "core/fetch/CRequestQueue.h"
#include "core/fetch/TextHelpers.h"
#include "core/project/COrmondDoc.h"
#include "core/util/DateText.h"

#include <QDate>

#include <utility>

#include <QDateTime>
#include <QUrl>

namespace {

const QString kRawDataColumn = QStringLiteral("RawData");
constexpr QStringView kListMarker = u"<pre>\n";

constexpr std::array<QStringView, 21> kTrendRegions = {
    u"World",   u"USA",         u"UK",     u"Canada",  u"Australia", u"India",       u"Russia",
    u"Japan",   u"Germany",     u"France", u"Belgium", u"Spain",     u"New Zealand", u"Singapore",
    u"Ukraine", u"Netherlands", u"Sweden", u"Brazil",  u"Portugal",  u"Italy",       u"Norway",
};
constexpr std::array<QStringView, 12> kSearchRegions = {
    u"USA",   u"Canada",    u"UK",     u"Germany",   u"Russia",    u"Israel",
    u"India", u"Singapore", u"Taiwan", u"Hong Kong", u"Australia", u"Japan",
};

template <size_t N> QStringList ToList(const std::array<QStringView, N>& items) {
    QStringList list;
    list.reserve(qsizetype(N));
    for (QStringView s : items)
        list << s.toString();
    return list;
}

} // namespace

const std::array<TrendsSourceRow, 2> TrendsSourceTable = {{
    {kTopTrendsSource, u"Top Trends", SettingsKeys::kTwitterTrends,
     u"cmd=last&num={num}&region={region}&fromdate={date}", u"trends", 200, false},
    {kTopSearchesSource, u"Top Searches", SettingsKeys::kGhsTrends,
     u"cmd=ghs&num={num}&region={region}&fromdate={date}", u"ghs", 100, true},
}};

const TrendsSourceRow& TrendsSourceFor(int sourceIndex) {
    return TrendsSourceTable[sourceIndex == kTopSearchesSource ? 1 : 0];
}

const TrendsSourceRow* TrendsSourceForKind(QStringView kind) {
    for (const TrendsSourceRow& row : TrendsSourceTable)
        if (row.kind == kind)
            return &row;
    return nullptr;
}

QStringList TrendsRegions(int sourceIndex) {
    return TrendsSourceFor(sourceIndex).searchRegions ? ToList(kSearchRegions) : ToList(kTrendRegions);
}

std::optional<TrendsSelection> GetTrendsSelection(int sourceIndex, const QStringList& regionEntries,
                                                  int regionIndex, const CDateValue& date) {
    if (regionIndex < 0 || regionIndex >= regionEntries.size() || !date.IsValid())
        return std::nullopt;
    TrendsSelection selection;
    selection.nSource = sourceIndex;
    selection.strRegion = regionEntries[regionIndex];
    selection.date = date;
    return selection;
}

SavedTrendsChoice ReadTrendsChoice(int sourceIndex) {
    const QStringView section = TrendsSourceFor(sourceIndex).section;
    SavedTrendsChoice choice;
    choice.nRegion = CSettingsStore::Get(SettingsKeys::TrendRegion.In(section));
    choice.strDate = CSettingsStore::Get(SettingsKeys::TrendDate.In(section));
    return choice;
}

void SaveTrendsSelection(int sourceIndex, int regionIndex, const CDateValue& date) {
    const QStringView section = TrendsSourceFor(sourceIndex).section;
    CSettingsStore::Set(SettingsKeys::TrendSource, sourceIndex);
    CSettingsStore::Set(SettingsKeys::TrendRegion.In(section), regionIndex);
    CSettingsStore::Set(SettingsKeys::TrendDate.In(section), FormatIsoDateTime(date));
}

std::optional<CDateValue> ParseTrendsDate(const QString& text) {
    if (text.isEmpty())
        return std::nullopt;
    CDateValue date;
    QString hint = QStringLiteral("mmdd");
    if (!ParseDateText(text, date, hint))
        return std::nullopt;
    return date;
}

std::optional<CDateValue> RestoreTrendsDate(int sourceIndex) {
    return ParseTrendsDate(ReadTrendsChoice(sourceIndex).strDate);
}

// The check number is the 32-bit FNV-1a hash of the "s" text's characters
// (offset basis 2166136261, prime 16777619), taken over their UTF-16 code
// units. The service recomputes it from the "s" value it receives, so a
// request whose signature was cut or altered on the way is told apart.
quint32 TrendsCheckNumber(QStringView sText) {
    quint32 hash = 2166136261u;
    for (const QChar ch : sText) {
        hash ^= ch.unicode();
        hash *= 16777619u;
    }
    return hash;
}

QString TrendsSignature(double secondsSinceEpoch) {
    const QString s = QString::asprintf("%lf", secondsSinceEpoch);
    return QStringLiteral("&s=") + s +
           QString::asprintf("&c=%lu", static_cast<unsigned long>(TrendsCheckNumber(s)));
}

QString TrendsRequestUrl(const QString& serviceAddress, QStringView query, const QString& region,
                         const CDateValue& date, int count, double secondsSinceEpoch) {
    QString url = serviceAddress + query.toString();
    // One query value: "&", "#" or "=" in it must not rewrite the query.
    url.replace(QStringLiteral("{region}"), QString::fromLatin1(QUrl::toPercentEncoding(region)));
    url.replace(QStringLiteral("{num}"), QString::asprintf("%d", count));
    url.replace(QStringLiteral("{date}"), TrendsDayText(date));
    return url + TrendsSignature(secondsSinceEpoch);
}

QString TrendsRequestTag(const QString& region, const CDateValue& date, int count) {
    return region + u';' + TrendsDayText(date) + u';' + QString::asprintf("%d", count);
}

QString TrendsCountryCode(const QString& region) {
    static constexpr std::pair<QStringView, QStringView> kCodes[] = {
        {u"USA", u"US"},          {u"UK", u"GB"},          {u"Canada", u"CA"},    {u"Australia", u"AU"},
        {u"India", u"IN"},        {u"Russia", u"RU"},      {u"Japan", u"JP"},     {u"Germany", u"DE"},
        {u"France", u"FR"},       {u"Belgium", u"BE"},     {u"Spain", u"ES"},     {u"New Zealand", u"NZ"},
        {u"Singapore", u"SG"},    {u"Ukraine", u"UA"},     {u"Netherlands", u"NL"}, {u"Sweden", u"SE"},
        {u"Brazil", u"BR"},       {u"Portugal", u"PT"},    {u"Italy", u"IT"},     {u"Norway", u"NO"},
        {u"Israel", u"IL"},       {u"Taiwan", u"TW"},      {u"Hong Kong", u"HK"},
    };
    for (const auto& [name, code] : kCodes)
        if (region.compare(name, Qt::CaseInsensitive) == 0)
            return code.toString();
    return QString();
}

bool IsTodaysDate(const CDateValue& date) {
    return date.IsValid() && TrendsDayText(date) == TrendsDayText(CDateValue::Now());
}

QString TrendsFeedUrl(const QString& countryCode) {
    return CSettingsStore::Get(SettingsKeys::ServiceTrendsFeed).trimmed() + QStringLiteral("/trending/rss?geo=") +
           countryCode;
}

QString TrendsRequestMessage(TrendsRequestResult result) {
    switch (result) {
    case TrendsRequestResult::NoServiceAddress:
        return NoTrendsServiceMessage();
    case TrendsRequestResult::SearchesNeedService:
        return QStringLiteral("Top Searches needs a trends service (\"Trends Service\" in \"Service Addresses\": the Trends page of \"Settings...\")");
    case TrendsRequestResult::NoCountry:
        return QStringLiteral("Without a trends service, trends are fetched per country; \"World\" has none: "
                              "choose a country");
    case TrendsRequestResult::OnlyToday:
        return QStringLiteral("Only today's trends can be fetched without a trends service; other days show what "
                              "this project stored.");
    case TrendsRequestResult::Queued:
    case TrendsRequestResult::AlreadyQueued:
        break;
    }
    return QString();
}

namespace {

// Today's trends of the region's country from the trending-searches feed.
TrendsRequestResult RequestTrendsFeed(CRequestQueue& queue, const QString& region, const CDateValue& date,
                                      int count, const QString& kind) {
    if (kind != TrendsSourceFor(kTopTrendsSource).kind)
        return TrendsRequestResult::SearchesNeedService;
    if (CSettingsStore::Get(SettingsKeys::ServiceTrendsFeed).trimmed().isEmpty())
        return TrendsRequestResult::NoServiceAddress;
    const QString code = TrendsCountryCode(region);
    if (code.isEmpty())
        return TrendsRequestResult::NoCountry;
    if (!IsTodaysDate(date))
        return TrendsRequestResult::OnlyToday;
    return queue.QueueRequest(kTrendsFeedKind.toString(), TrendsRequestTag(region, date, count), TrendsFeedUrl(code),
                              false)
               ? TrendsRequestResult::Queued
               : TrendsRequestResult::AlreadyQueued;
}

// A feed field as one field of a line: no tabs or line breaks, "-" when
// empty (empty fields do not count in a line).
QString FeedField(QString text) {
    for (QChar& c : text)
        if (c == u'\t' || c == u'\n' || c == u'\r')
            c = u' ';
    text = text.trimmed();
    return text.isEmpty() ? QStringLiteral("-") : text;
}

QString FeedElement(const QString& item, QStringView name) {
    QString value;
    ExtractBetweenMarkersRaw(QStringLiteral("<%1>").arg(name), value, item, QStringLiteral("</%1>").arg(name));
    value.remove(QStringLiteral("<![CDATA["));
    value.remove(QStringLiteral("]]>"));
    return value;
}

} // namespace

QString TrendsFeedToAnswer(const QString& feed, const CDateValue& day) {
    QStringList items;
    ExtractAllBetweenMarkers(feed, items, QStringLiteral("<item>"), QStringLiteral("</item>"));
    if (items.isEmpty())
        return QString();
    QString answer = QStringLiteral("<pre>\n");
    const QString dayText = TrendsDayText(day);
    for (const QString& item : std::as_const(items)) {
        const QString phrase = FeedField(FeedElement(item, u"title"));
        if (phrase == u"-")
            continue;
        answer += phrase + u'\t' + FeedField(FeedElement(item, u"ht:approx_traffic")) + u'\t' +
                  FeedField(FeedElement(item, u"ht:news_item_title")) + u'\t' + dayText + u'\t' +
                  FeedField(FeedElement(item, u"ht:news_item_url")) + u'\n';
    }
    return answer;
}

TrendsRequestResult RequestTrends(CRequestQueue& queue, const QString& region, const CDateValue& date,
                                  int count, QStringView query, const QString& kind) {
    const QString service = CSettingsStore::Get(SettingsKeys::ServiceTrends).trimmed();
    if (service.isEmpty())
        return RequestTrendsFeed(queue, region, date, count, kind);
    const double now = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    const QString url = TrendsRequestUrl(service, query, region, date, count, now);
    return queue.QueueRequest(kind, TrendsRequestTag(region, date, count), url, false)
               ? TrendsRequestResult::Queued
               : TrendsRequestResult::AlreadyQueued;
}

TrendsRequestResult RequestTrends(CRequestQueue& queue, const TrendsSelection& selection) {
    const TrendsSourceRow& source = TrendsSourceFor(selection.nSource);
    return RequestTrends(queue, selection.strRegion, selection.date, source.count, source.query,
                         source.kind.toString());
}

QString NoTrendsServiceMessage() {
    return QStringLiteral(
        "No trends service address is configured (\"Trends Service\" in \"Service Addresses\": the Trends page of \"Settings...\")");
}

QString TrendsListFromAnswer(const QString& text) {
    const qsizetype at = text.indexOf(kListMarker);
    if (at < 0)
        return QString();
    const qsizetype start = at + kListMarker.size();
    // The rest of the page after the list is not kept.
    const qsizetype end = text.indexOf(QLatin1String("</pre>"), start, Qt::CaseInsensitive);
    return text.mid(start, end < 0 ? -1 : end - start);
}

bool StoreTrendsResponse(COrmondDoc& doc, const QString& tag, const QString& kind, const QString& text) {
    if (kind == kTrendsFeedKind) {
        // The tag's day: "region;yyyy-mm-dd;count".
        const QStringList parts = tag.split(u';');
        const QDate day = QDate::fromString(parts.value(parts.size() - 2), Qt::ISODate);
        const QString answer = TrendsFeedToAnswer(
            text, day.isValid() ? CDateValue::FromYmd(day.year(), day.month(), day.day()) : CDateValue::Now());
        if (answer.isEmpty())
            return false;
        return StoreTrendsResponse(doc, tag, TrendsSourceFor(kTopTrendsSource).kind.toString(), answer);
    }
    CPivotedTableData* cache = nullptr;
    if (kind == u"ghs")
        cache = &doc.m_GhsTrendsCache;
    else if (kind == u"trends")
        cache = &doc.m_TrendsCache;
    else
        return false;
    const qsizetype lastSemicolon = tag.lastIndexOf(u';');
    const QString key = lastSemicolon < 0 ? tag : tag.left(lastSemicolon);
    int row = -1;
    doc.FindOrAddTrendsRow(*cache, key, row);
    if (row < 0)
        return false;
    cache->SetCellText(row, kRawDataColumn, TrendsListFromAnswer(text));
    doc.SetModifiedFlag(true);
    doc.UpdateAllViews();
    return true;
}

QString EmptyTrendsPageBody(const std::optional<TrendsSelection>& selection) {
    const auto escaped = [](QString text) { return text.toHtmlEscaped(); };
    QString what;
    if (selection)
        what = QStringLiteral("%1 of %2 on %3")
                   .arg(TrendsSourceFor(selection->nSource).entry.toString(), escaped(selection->strRegion),
                        TrendsDayText(selection->date));
    QString body = QStringLiteral("<div class=\"emptytrends\"><p><b>No trends stored");
    if (!what.isEmpty())
        body += QStringLiteral(" for ") + what;
    body += QStringLiteral(".</b></p>");
    const bool service = !CSettingsStore::Get(SettingsKeys::ServiceTrends).trimmed().isEmpty();
    if (service) {
        body += QStringLiteral("<p>Choose \"Retrieve Data\" to ask the trends service.</p>");
    } else {
        body += QStringLiteral("<p>No trends service is set (\"Trends Service\" in \"Service Addresses\": the Trends page of \"Settings...\"). "
                               "\"Retrieve Data\" fetches today's Top Trends of a country from the trending-"
                               "searches feed; choose a country and today's date.</p>"
                               "<p>Other days show what this project stored; Top Searches need a trends service.</p>");
    }
    body += QStringLiteral("</div>\n");
    return body;
}
