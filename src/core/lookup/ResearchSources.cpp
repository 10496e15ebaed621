#include "core/lookup/ResearchSources.h"

#include "core/lookup/CompetitionSources.h"
#include "core/util/CaseFold.h"

#include <QStringList>

using namespace ResearchColumns;

const std::array<ResearchSourceRow, 6> ResearchSourceTable = {{
    {kAmazonStamp,
     u"amazon amazonproducts",
     {{{kProduct, 32778, u"From Products That Sell", u"products", u"products"}}}},
    {kNewsStamp, u"recentnews", {{{kNews, 32784, u"From Recent News", u"news", u"headlines"}}}},
    {kTweetsStamp, u"", {{{kTweets, 32781, u"From Recent Social Messages", u"tweets", u"tweets"}}}},
    {kEbayStamp, u"ebay", {{{kEbay, 32785, u"From Buy & Sell Marketplace", u"marketplace", u"listings"}}}},
    {kCompetitionStamp,
     u"Google Yahoo Bing DuckDuckGo",
     {{{kTitle, 32780, u"From Top Ranked Page Titles", u"titles", u"titles"},
       {kSemantic, 32779, u"From Semantic Words", u"semantic", u"semantic words"}}}},
    {kSuggestionsStamp,
     u"suggest",
     {{{kSuggestions, 32787, u"From Search Suggestions", u"suggestions", u"suggestions"}}}},
}};

const ResearchSourceRow* FindResearchSource(QStringView name) {
    for (const ResearchSourceRow& row : ResearchSourceTable)
        if (row.name == name)
            return &row;
    return nullptr;
}

const ResearchIdeaColumn* FindIdeaColumn(QStringView ideasName) {
    for (const ResearchSourceRow& row : ResearchSourceTable)
        for (const ResearchIdeaColumn& column : row.columns)
            if (!column.ideasName.isEmpty() && AsciiCase::Equal(column.ideasName, ideasName))
                return &column;
    return nullptr;
}

QString IdeaColumnNames() {
    QStringList names;
    for (const ResearchSourceRow& row : ResearchSourceTable)
        for (const ResearchIdeaColumn& column : row.columns)
            if (!column.ideasName.isEmpty())
                names << column.ideasName.toString();
    return names.join(QStringLiteral(", "));
}
