/*
 * Builds the requests of a keyword suggestion lookup and gathers their answers into one ranked
 * list. SuggestionQueries gives the queries for a keyword, and SuggestionRequestUrl turns each
 * query into an address for each service whose address setting is non-empty.
 * SuggestionServiceOfKind maps a request kind such as "suggest Bing" back to its table row.
 * ParseSuggestionAnswer pulls the suggestion texts out of a JSON answer. A CSuggestionTally takes
 * each parsed answer through Add, and Ordered gives the final list.
 */
#include "core/research/SearchSuggestions.h"

#include "core/app/CSettingsStore.h"
#include "core/text/TextHelpers.h"
#include "core/research/SearchQueries.h"
#include "core/util/CaseFold.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSet>

#include <algorithm>

using namespace SettingsKeys;

const std::array<SuggestionServiceRow, 4> SuggestionServiceTable = {{
    {&ServiceSuggestGoogle, u"Google"},
    {&ServiceSuggestYouTube, u"YouTube"},
    {&ServiceSuggestBing, u"Bing"},
    {&ServiceSuggestDuckDuckGo, u"DuckDuckGo"},
}};

// Yields 1 + 26 + 9 + 3 = 39 queries. For "shoes" they are "shoes", then "shoes a" to "shoes z",
// then "how shoes" to "best shoes", then "shoes vs", "shoes for" and "shoes near".
QStringList SuggestionQueries(const QString& keyword) {
    QStringList queries{keyword};
    for (char16_t c = u'a'; c <= u'z'; ++c)
        queries << keyword + u' ' + QChar(c);
    for (QStringView q : {u"how", u"what", u"why", u"where", u"which", u"who", u"can", u"is", u"best"})
        queries << q.toString() + u' ' + keyword;
    for (QStringView m : {u"vs", u"for", u"near"})
        queries << keyword + u' ' + m.toString();
    return queries;
}

QString SuggestionRequestUrl(const SuggestionServiceRow& service, const QString& query, const QString& region) {
    // An empty or blank setting means the service is off, so no request is built for it.
    QString address = CSettingsStore::Get(*service.address).trimmed();
    if (address.isEmpty())
        return QString();
    // The region's language comes from its TodaysRegion row, so codes outside that table get the
    // "us" row's language.
    address.replace(QStringLiteral("{lang}"), TodaysRegionFor(region).language.toString());
    // The encoded query goes at the very end, after any "{lang}" part of the address.
    return address + UrlEncode(query);
}

const SuggestionServiceRow* SuggestionServiceOfKind(const QString& kind) {
    // The prefix is matched ignoring case, and the rest is compared with AsciiCase::Equal, so
    // "SUGGEST bing" finds the Bing row.
    if (!kind.startsWith(kSuggestKindPrefix, Qt::CaseInsensitive))
        return nullptr;
    const QStringView name = QStringView(kind).sliced(kSuggestKindPrefix.size());
    for (const SuggestionServiceRow& row : SuggestionServiceTable)
        if (AsciiCase::Equal(row.name, name))
            return &row;
    return nullptr;
}

bool ParseSuggestionAnswer(const QString& text, QStringList& suggestions) {
    QJsonParseError error;
    // The expected shape is ["query", ["idea 1", "idea 2", ...], ...]. Broken JSON, or a top level
    // that is not an array, is rejected before anything is appended.
    const QJsonDocument doc = QJsonDocument::fromJson(text.trimmed().toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return false;
    const QJsonArray answer = doc.array();
    // Element 0 and any element after 1 are ignored, and non-text items inside element 1 are
    // skipped.
    if (answer.size() < 2 || !answer.at(1).isArray())
        return false;
    for (const QJsonValue& v : answer.at(1).toArray()) {
        if (!v.isString())
            continue;
        // A line break would make two ideas of one, and control characters
        // would be stored raw: spaced out as an imported keyword's are.
        QString text = v.toString();
        SpaceOutControlChars(text);
        text = text.trimmed();
        if (!text.isEmpty())
            suggestions << text;
    }
    return true;
}

// seen holds the entry numbers of this answer, so a suggestion repeated within one answer, even in
// another case, counts once. For Add("Shoes", {"red shoes", "Red Shoes", "shoes"}), "shoes" is
// dropped as the keyword itself, and "red shoes" gains one count. A new entry keeps the spelling
// it had when first seen.
void CSuggestionTally::Add(const QString& keyword, const QStringList& suggestions) {
    const QString self = AsciiCase::Lower(keyword.trimmed());
    QSet<int> seen;
    for (const QString& s : suggestions) {
        const QString key = AsciiCase::Lower(s);
        if (key == self)
            continue;
        auto it = m_index.find(key);
        if (it == m_index.end()) {
            it = m_index.insert(key, int(m_entries.size()));
            m_entries.append({s, 0, int(m_entries.size())});
        }
        if (!seen.contains(it.value())) {
            seen.insert(it.value());
            ++m_entries[it.value()].count;
        }
    }
}

QStringList CSuggestionTally::Ordered() const {
    QList<Entry> sorted = m_entries;
    // stable_sort keeps equal counts in m_entries order, which is first-seen order. Counts a=1,
    // b=3, c=3 give b, c, a.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Entry& a, const Entry& b) { return a.count > b.count; });
    QStringList out;
    out.reserve(sorted.size());
    for (const Entry& e : sorted)
        out << e.text;
    return out;
}
