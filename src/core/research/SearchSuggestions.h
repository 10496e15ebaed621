#pragma once

#include "core/app/SettingsKeys.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>

// Keyword ideas from the search suggestion services: for a base keyword K
// each configured service is asked for K, for K followed by " a" ... " z"
// and for the question and modifier forms ("how K", ..., "K near"). The
// answers are JSON arrays whose element 1 is the list of suggestions; the
// ideas are de-duplicated ignoring case and ordered by how many requests
// returned them.

struct SuggestionServiceRow {
    const SettingsKeys::StringKey* address; // a whole address; the query is appended
    QStringView name;                       // "Google", ...: the request kind is "suggest " + name
};
extern const std::array<SuggestionServiceRow, 4> SuggestionServiceTable;

inline constexpr QStringView kSuggestKindPrefix = u"suggest ";

// The queries asked of each service for a keyword, in order.
QStringList SuggestionQueries(const QString& keyword);

// The request address of a query on a service whose address is set, with
// "{lang}" replaced by the region's language; empty when the service is off.
QString SuggestionRequestUrl(const SuggestionServiceRow& service, const QString& query, const QString& region);

// The service of a request kind ("suggest Google", ignoring case), or null.
const SuggestionServiceRow* SuggestionServiceOfKind(const QString& kind);

// Reads an answer: true, with the suggestions appended, when it is a JSON
// array whose element 1 is an array (its text elements are taken, with line
// breaks and control characters spaced out and trimmed); false for anything
// else.
bool ParseSuggestionAnswer(const QString& text, QStringList& suggestions);

// The suggestions of one lookup as they arrive.
class CSuggestionTally {
public:
    // Counts each suggestion once per answer, ignoring case (A-Z/a-z); the
    // keyword itself is no idea.
    void Add(const QString& keyword, const QStringList& suggestions);
    // Most often returned first; equal counts in the order first seen.
    QStringList Ordered() const;
    bool IsEmpty() const { return m_entries.isEmpty(); }

private:
    struct Entry {
        QString text;
        int count = 0;
        int first = 0;
    };
    QHash<QString, int> m_index; // folded text -> entry
    QList<Entry> m_entries;
};
