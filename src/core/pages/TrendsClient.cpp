#include "pages/TrendsClient.h"

#include "app/CSettingsStore.h"
#include "app/SettingsKeys.h"
#include "fetch/CRequestQueue.h"
#include "project/COrmondDoc.h"
#include "util/DateText.h"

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

TrendsRequestResult RequestTrends(CRequestQueue& queue, const QString& region, const CDateValue& date,
                                  int count, QStringView query, const QString& kind) {
    const QString service = CSettingsStore::Get(SettingsKeys::ServiceTrends).trimmed();
    if (service.isEmpty())
        return TrendsRequestResult::NoServiceAddress;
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
        "No trends service address is configured (\"Trends Service\" in \"Service Addresses\")");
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
