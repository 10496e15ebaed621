// Search-engine result pages: the Google, Yahoo, Bing, DuckDuckGo and RSS
// readers, the redirect links and the challenge test over any text, then
// the whole analysis with the text as every engine's page. The addresses
// read are kept as a research row keeps them and read back; the text itself
// is grouped as a kept "Result URLs" cell (a project file brings any).
#include "core/research/CSearchResultTableData.h"
#include "core/research/PageReading.h"
#include "core/research/ResultAddresses.h"
#include "core/research/ResultGroups.h"
#include "core/research/ResultParsers.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString page = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    QStringList urls, titles, snippets;
    ParseGoogleResults(page, urls, titles, snippets);
    ParseYahooResults(page, urls, titles, snippets);
    ParseBingResults(page, urls, titles, snippets);
    ParseRssItems(page, urls, titles, snippets);
    ParseDuckDuckGoResults(page, urls, titles, snippets);
    IsChallengePage(page);
    DecodeResultLink(page);
    if (urls.size() != titles.size() || titles.size() != snippets.size())
        __builtin_trap();
    // Every result in full, each with its sponsored flag; hidden text and
    // addresses removed from any markup.
    for (ResultReader reader : {ResultReader::Google, ResultReader::Yahoo, ResultReader::Bing, ResultReader::DuckDuckGo}) {
        ResultPage all;
        ReadResultPage(reader, page, all);
        if (all.sponsored.size() != all.size() || all.titles.size() != all.size())
            __builtin_trap();
    }
    RemoveHiddenText(page);
    QString words = page;
    RemoveWebAddresses(words);

    // Kept addresses read back as written: one line each but the empty ones.
    const QString cell = ReplaceEngineAddresses(page, QStringLiteral("Google"), urls);
    qsizetype google = 0;
    ForEachResultAddress(cell, [&](const CResultAddress& a) {
        google += a.m_strEngine == u"Google";
        NormalizeResultAddress(a.m_strAddress);
    });
    qsizetype kept = 0;
    for (qsizetype i = 0; i < urls.size() && i < kKeptResultAddresses; ++i) {
        QString clean = urls[i];
        clean.remove(u'\t');
        clean.remove(u'\r');
        clean.remove(u'\n');
        kept += !clean.trimmed().isEmpty();
    }
    if (google != kept)
        __builtin_trap();
    for (ResultGroupMode mode : {ResultGroupMode::Soft, ResultGroupMode::Hard}) {
        CResultGroupOptions options;
        options.m_nMinShared = 1;
        options.m_Mode = mode;
        const CResultGrouping g = GroupByResults({"a", "b", "c"}, {page, cell, page}, {3, 1, 2}, options);
        if (g.m_Shared.size() != g.m_Grouping.m_Groups.size())
            __builtin_trap();
    }

    // Storing takes the current time only; no settings are read.
    CSearchResultTableData table;
    for (const char* engine : {"Google", "Yahoo", "Bing", "DuckDuckGo"})
        table.StoreLookupResult(QStringLiteral("red shoes"), QString::fromLatin1(engine), page);
    table.AnalyzeSearchResults(QStringLiteral("red shoes"));
    table.AnalyzeSearchResults(QStringLiteral("red shoes"));
    return 0;
}
