/*
 * Splits entries into folded words at a fixed set of break characters, counts how many entries
 * contain each word, and puts each entry into one group named by a word. GroupKeywords makes two
 * passes over the list, reporting progress on one ticker over 2n steps, and returns early with
 * m_bCancelled set when the sink stops it. A final pass fills the groups in list order.
 * GroupingCsv writes them as rows.
 */
#include "core/lists/KeywordGroups.h"

#include "core/util/CaseFold.h"
#include "core/util/CsvField.h"
#include "core/util/IProgressSink.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <vector>

namespace {

// Any character in this switch ends a word. Every other UTF-16 unit, letters outside A-Z included,
// belongs to one.
bool IsWordBreak(char16_t c) {
    switch (c) {
    case u' ': case u'\t': case u'\r': case u'\n': case u'"': case u'[': case u']': case u',':
    case u'.': case u';': case u':': case u'!': case u'?': case u'(': case u')': case u'+':
        return true;
    default:
        return false;
    }
}

// The index n counts as a break, so the last word is passed too, and runs of breaks yield no empty
// word. For example, "red, shoes" gives "red" and "shoes".
template <typename Fn> void ForEachWord(QStringView entry, Fn fn) {
    const qsizetype n = entry.size();
    qsizetype start = -1;
    for (qsizetype i = 0; i <= n; ++i) {
        const bool brk = i == n || IsWordBreak(entry[i].unicode());
        if (brk && start >= 0) {
            fn(entry.mid(start, i - start));
            start = -1;
        } else if (!brk && start < 0) {
            start = i;
        }
    }
}

} // namespace

// Comparing by name is enough because no word can be "(ungrouped)": "(" and ")" are break
// characters.
qsizetype CKeywordGrouping::GroupedCount() const {
    qsizetype n = 0;
    for (const CKeywordGroup& g : m_Groups)
        if (g.m_strName != UngroupedName)
            n += g.m_Entries.size();
    return n;
}

// Words keep their first-seen order, and the set only drops repeats. For example, "Red red shoes"
// gives "red" and "shoes".
QStringList GroupingWords(QStringView entry) {
    QStringList words;
    QSet<QString> seen;
    ForEachWord(entry, [&](QStringView w) {
        QString folded = AsciiCase::Lower(w);
        if (!seen.contains(folded)) {
            seen.insert(folded);
            words.append(std::move(folded));
        }
    });
    return words;
}

CKeywordGrouping GroupKeywords(const QStringList& list, const QString& baseKeyword, int minShare,
                               const QStringList& stopWords, IProgressSink* sink) {
    CKeywordGrouping result;
    QSet<QString> excluded;
    for (const QString& w : stopWords)
        excluded.insert(AsciiCase::Lower(w));
    // Excluded words never get an id, so they neither count toward any share nor qualify.
    for (const QString& w : GroupingWords(baseKeyword))
        excluded.insert(w);

    // Word ids per entry, and the number of entries each word is in.
    QHash<QString, int> ids;
    // Each new word gets the next id in first-seen order, and names, counts and lastEntry are all
    // indexed by it.
    QStringList names;
    std::vector<int> counts;
    std::vector<qsizetype> lastEntry; // per word: the last entry it was counted for
    std::vector<int> entryWords; // ids of all entries, back to back
    // Entry i's ids sit at entryWords[firstWord[i] .. firstWord[i+1]), so the second pass reads
    // them without splitting again.
    std::vector<qsizetype> firstWord(size_t(list.size()) + 1, 0);
    const qsizetype n = list.size();
    // The first pass reports steps 1..n and the second n+1..2n.
    CProgressTicker ticker(sink, n * 2, QStringLiteral("Grouping Keywords..."));
    QString folded;
    for (qsizetype i = 0; i < n; ++i) {
        ForEachWord(QStringView(list.at(i)), [&](QStringView w) {
            folded = AsciiCase::Lower(w);
            if (excluded.contains(folded))
                return;
            auto it = ids.constFind(folded);
            int id;
            if (it == ids.constEnd()) {
                id = int(names.size());
                ids.insert(folded, id);
                names.append(folded);
                counts.push_back(0);
                lastEntry.push_back(-1);
            } else {
                id = *it;
            }
            // Each word counts once per entry.
            if (lastEntry[size_t(id)] == i)
                return;
            // Stamping the entry index replaces a per-entry set: a word repeated within one entry
            // is neither counted nor stored twice.
            lastEntry[size_t(id)] = i;
            entryWords.push_back(id);
            ++counts[size_t(id)];
        });
        firstWord[size_t(i) + 1] = qsizetype(entryWords.size());
        // A cancelled run returns with no groups filled.
        if (!ticker.Step(i + 1)) {
            result.m_bCancelled = true;
            return result;
        }
    }

    // Each entry to its rarest qualifying word.
    std::vector<int> chosen(size_t(n), -1);
    std::vector<int> members(names.size(), 0);
    qsizetype ungrouped = 0;
    // For example, with "red shoes", "blue shoes", "red hat" and minShare 2, red and shoes both
    // count 2. "red shoes" goes to red by name order, "blue shoes" to shoes, "red hat" to red, and
    // blue and hat never qualify.
    for (qsizetype i = 0; i < n; ++i) {
        int best = -1;
        for (qsizetype k = firstWord[size_t(i)]; k < firstWord[size_t(i) + 1]; ++k) {
            const int id = entryWords[size_t(k)];
            if (counts[size_t(id)] < minShare)
                continue;
            // Name ties use QString's code-unit order, which works here because the names are
            // folded.
            if (best < 0 || counts[size_t(id)] < counts[size_t(best)] ||
                (counts[size_t(id)] == counts[size_t(best)] && names[id] < names[best]))
                best = id;
        }
        chosen[size_t(i)] = best;
        // An entry with no qualifying word, or with no words at all, goes to the ungrouped count.
        if (best >= 0)
            ++members[size_t(best)];
        else
            ++ungrouped;
        if (!ticker.Step(n + i + 1)) {
            result.m_bCancelled = true;
            return result;
        }
    }

    // Only words that won at least one entry become groups.
    std::vector<int> order;
    for (int id = 0; id < int(names.size()); ++id)
        if (members[size_t(id)] > 0)
            order.push_back(id);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        if (members[size_t(a)] != members[size_t(b)])
            return members[size_t(a)] > members[size_t(b)];
        return names[a] < names[b];
    });
    // slot maps a word id to its group's index, so the fill loop appends without searching.
    std::vector<int> slot(names.size(), -1);
    for (int id : order) {
        slot[size_t(id)] = int(result.m_Groups.size());
        CKeywordGroup g;
        g.m_strName = names[id];
        g.m_Entries.reserve(members[size_t(id)]);
        result.m_Groups.append(std::move(g));
    }
    CKeywordGroup rest;
    rest.m_strName = UngroupedName;
    rest.m_Entries.reserve(ungrouped);
    // A last pass in list order keeps each group's entries in the order of the list.
    for (qsizetype i = 0; i < n; ++i) {
        const int id = chosen[size_t(i)];
        if (id >= 0)
            result.m_Groups[slot[size_t(id)]].m_Entries.append(list.at(i));
        else
            rest.m_Entries.append(list.at(i));
    }
    // The ungrouped group is appended after the sort, so it always comes last, and only when it
    // has entries.
    if (!rest.m_Entries.isEmpty())
        result.m_Groups.append(std::move(rest));
    return result;
}

// Rows follow the group order, each group's entries in list order, and both fields go through
// CsvText::Field with the same cells mode.
QString GroupingCsv(const CKeywordGrouping& grouping, CsvText::Cells cells) {
    QString out = QStringLiteral("group,keyword\n");
    for (const CKeywordGroup& g : grouping.m_Groups)
        for (const QString& e : g.m_Entries)
            out += CsvText::Field(g.m_strName, cells) + u',' + CsvText::Field(e, cells) + u'\n';
    return out;
}
