#pragma once

#include "core/tables/CPivotedTableData.h"

#include <QString>
#include <QStringList>

#include <array>

class IRequestQueue;

// The search-engine lookups of the research: per keyword (its pivot rows,
// found ignoring case) the last result page of Google, Yahoo and Bing with
// the time it was stored, and the cached keyword suggestions. Once all three
// engines have answered, AnalyzeSearchResults ranks the result titles and
// derives the suggestions from the phrases that recur in titles and
// snippets. The project document holds one by value.
class CSearchResultTableData : public CPivotedTableData {
public:
    static constexpr int kEngineCount = 3;
    // "Google", "Yahoo", "Bing": the engines whose answers the analysis waits
    // for, in their order.
    static const std::array<QString, kEngineCount>& EngineNames();
    // Those three and "DuckDuckGo", which joins them when its address is set
    // ("DuckDuckGo" in "Service Addresses"). Its page is read with the others
    // when it has arrived; the analysis does not wait for it.
    static constexpr int kSearchEngineCount = 4;
    static const std::array<QString, kSearchEngineCount>& SearchEngineNames();
    // The result count of a page read with the reader of its engine (any
    // of the four names, ignoring case; 0 for another name).
    static qsizetype ParseEnginePage(const QString& engine, const QString& page, QStringList& urls,
                                     QStringList& titles, QStringList& snippets);

    // Stores an engine's page (possibly empty) with the current time as its
    // lookup time; adds the keyword's row when it has none. Returns false,
    // changing nothing, when the keyword or the source is empty.
    bool StoreLookupResult(const QString& keyword, const QString& source, const QString& pageText);

    // False when the keyword's lookup time for the source is usable and at
    // most maxAgeMinutes old (a time in the future counts as fresh).
    bool NeedsLookup(const QString& keyword, const QString& source, int maxAgeMinutes) const;

    // Queues "URL::keyword::engine" unless the engine was looked up in the
    // last 10 minutes (and force is not set) or the line is already queued.
    // True when it was queued.
    bool QueueLookupJob(const QString& keyword, const QString& engine, const QString& url, bool force,
                        IRequestQueue& jobs);

    // Queues the engines named by the selection ("All" or an engine name,
    // ignoring case) in the order Google, Yahoo, Bing, DuckDuckGo (when its
    // address is set), with 100 results asked of Google and Yahoo. Force first clears the keyword's lookup
    // times. Returns the number queued.
    int QueueSearchLookups(IRequestQueue& jobs, const QString& keyword, const QString& engineSelection,
                           const QString& marketRegion, bool force);

    // True when each of the three engines has a usable lookup time or
    // answered its last request with a challenge page (MarkEngineBlocked).
    bool AllEnginesLooked(const QString& keyword) const;

    // Empties the keyword's lookup times, its blocked marks and its
    // suggestion cache; the pages stay until new ones arrive.
    void ClearEngineLookups(const QString& keyword);

    // The engine answered with a challenge page: its stored page and lookup
    // time stay (so it is asked again next time), but the analysis need not
    // wait for it. Adds the keyword's row when it has none.
    void MarkEngineBlocked(const QString& keyword, const QString& engine);
    // True when the engine's last answer for the keyword was a challenge page.
    bool WasBlocked(const QString& keyword, const QString& engine) const;
    // True while a lookup queued by QueueLookupJob has not been answered.
    bool IsPending(const QString& keyword, const QString& engine) const;

    // Fills m_TitleTable (strongest first) and m_SuggestionTable (most
    // frequent first) for the keyword. False when the keyword has no row;
    // both tables stay empty unless all engines have answered.
    bool AnalyzeSearchResults(const QString& keyword);

    // Adds the words and the 2-, 3- and (from titles) 4-word phrases of one
    // result to m_PhraseLists, after title-casing both texts.
    void CollectPhrases(const QString& title, const QString& snippet);

    // The weight of a title found at a 0-based result position.
    static double TitleWeight(qsizetype position) {
        const double rank = double(position + 1);
        return 1000000.0 / (rank * rank);
    }

    // Column names of a source's page and lookup time.
    static QString DataColumn(const QString& source) { return source + QStringLiteral(" Data"); }
    static QString LookupAtColumn(const QString& source) { return source + QStringLiteral(" Lookup At"); }
    static QString BlockedAtColumn(const QString& source) { return source + QStringLiteral(" Blocked At"); }
    static QString PendingColumn(const QString& source) { return source + QStringLiteral(" Pending"); }

    static constexpr QStringView kKeywordColumn = u"Keyword";
    static constexpr QStringView kSuggestionsColumn = u"Keyword Suggestions";
    static constexpr QStringView kTitleColumn = u"Title";
    static constexpr QStringView kStrengthColumn = u"Raw Strength";
    static constexpr QStringView kFrequencyColumn = u"Frequency";

    CPivotedTableData m_TitleTable;      // "Title", "Raw Strength"
    CPivotedTableData m_SuggestionTable; // "Keyword", "Frequency"
    std::array<QStringList, 4> m_PhraseLists;
    std::array<QStringList, kSearchEngineCount> m_ResultUrls;
    std::array<QStringList, kSearchEngineCount> m_ResultTitles;
    std::array<QStringList, kSearchEngineCount> m_ResultSnippets;
    // Per result: sponsored (an ad). Ads are kept in the lists above but
    // neither ranked nor read for phrases.
    std::array<QList<bool>, kSearchEngineCount> m_ResultSponsored;

private:
    int FindKeywordRow(const QString& keyword) const;
    void ReportPhrases(const QString& keyword, QString& cacheText);
    void ReadSuggestionCache(const QString& cacheText);
};
