#pragma once

#include "core/util/CDateValue.h"

#include <QString>
#include <QStringList>

#include <optional>

class COrmondDoc;

// The trends page: the cached answer of the trends service for the chosen
// source, region and day, rendered as the body of the trends page template.
//
// The answer is outside input. Everything taken from it that lands in the
// page is written as text (&, <, > and " escaped), and its own addresses
// become links only when they are http or https addresses, so an answer can
// neither add markup nor put script addresses into the page.

// Source indices of the trends source box.
inline constexpr int kTopTrendsSource = 0;
inline constexpr int kTopSearchesSource = 1;

// The choice the trends controls hold.
struct TrendsSelection {
    int nSource = kTopTrendsSource;
    QString strRegion;
    CDateValue date;
};

// Base addresses of the five search links of a row ("Service Addresses"),
// and whether only today's trends can be asked (no "Trends Service": the
// page's introduction then says "today").
struct TrendsLinkHosts {
    QString google; // "{domain}" already replaced by "com"
    QString bing;
    QString yahoo;
    QString trends;
    QString news;
    bool todayOnly = false;

    static TrendsLinkHosts FromSettings();
};

// The day of a date as "yyyy-mm-dd" ("%04d-%02d-%02d"); a field the date
// cannot give is -1.
QString TrendsDayText(const CDateValue& date);
// The cache key of a region and day: region + ";" + day, e.g. "USA;2014-05-01".
QString TrendsKey(const QString& region, const CDateValue& date);

// The cached answer for the selection (the "RawData" of the row whose
// "Region" is the key, in the cache of the source), or empty text when there
// is no project, no selection, no such source or no row.
QString GetCurrentTrendsData(const COrmondDoc* doc, const std::optional<TrendsSelection>& selection);

// The first field of every line of an answer that has one, appended to
// phrases; returns the array's size.
qsizetype ExtractTrendPhrases(const QString& raw, QStringList& phrases);

// The page body for an answer of each source. The hosts are read from the
// settings unless given.
QString RenderTopSearchesPage(const QString& raw);
QString RenderTopSearchesPage(const QString& raw, const TrendsLinkHosts& hosts);
QString RenderTopTrendsPage(const QString& raw);
QString RenderTopTrendsPage(const QString& raw, const TrendsLinkHosts& hosts);

// The body the trends view shows for the selection: the rendered cached
// answer of its source, or empty text when GetCurrentTrendsData finds none.
QString RenderCurrentTrendsPage(const COrmondDoc* doc, const std::optional<TrendsSelection>& selection);

// The phrase of a row's Analyze link, from the address the browser reports
// for it (which may be resolved against the page and percent-encoded): the
// text between "{{lu:" (ignoring case) and the next "}}", with every "#"
// removed. False, phrase untouched, when the address is no such link.
bool PhraseFromTrendsLink(const QString& address, QString& phrase);
