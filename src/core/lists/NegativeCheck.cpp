#include "core/lists/NegativeCheck.h"

#include "core/lists/ListModifying.h"
#include "core/util/CaseFold.h"
#include "core/util/IProgressSink.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <vector>

namespace {

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// The text inside a negative's or an entry's match marks.
QStringView Unmarked(QStringView text, int* type = nullptr) {
    QStringView t = text.trimmed();
    int kind = MatchBroad;
    if (t.size() >= 2 && t.front() == u'"' && t.back() == u'"') {
        kind = MatchPhrase;
        t = t.mid(1, t.size() - 2);
    } else if (t.size() >= 2 && t.front() == u'[' && t.back() == u']') {
        kind = MatchExact;
        t = t.mid(1, t.size() - 2);
    }
    if (type)
        *type = kind;
    return t;
}

QStringList FoldedWords(QStringView text) {
    QStringList words;
    const qsizetype n = text.size();
    qsizetype start = -1;
    for (qsizetype i = 0; i <= n; ++i) {
        const bool brk = i == n || IsSpace(text[i].unicode());
        if (brk && start >= 0) {
            words.append(AsciiCase::Lower(text.mid(start, i - start)));
            start = -1;
        } else if (!brk && start < 0) {
            start = i;
        }
    }
    return words;
}

// Words as numbers, for the entries and the negatives alike.
struct CWordIds {
    QHash<QString, int> ids;
    std::vector<qsizetype> entries; // per word: how many entries hold it

    int Add(const QString& word) {
        const auto it = ids.constFind(word);
        if (it != ids.constEnd())
            return *it;
        const int id = int(entries.size());
        ids.insert(word, id);
        entries.push_back(0);
        return id;
    }
    int Find(const QString& word) const { return ids.value(word, -1); }
};

QString SequenceKey(const int* ids, qsizetype n) {
    QString key;
    key.reserve(n * 2);
    for (qsizetype i = 0; i < n; ++i)
        key += QString::number(ids[i], 36) + u' ';
    return key;
}

struct CNegative {
    int m_nType = MatchBroad;
    std::vector<int> m_Words;
};

// `inEntry[id] == stamp` marks the entry's words.
bool Blocks(const CNegative& neg, const int* words, qsizetype count, const std::vector<qsizetype>& inEntry,
            qsizetype stamp) {
    if (neg.m_nType == MatchPhrase) {
        const qsizetype k = qsizetype(neg.m_Words.size());
        for (qsizetype at = 0; at + k <= count; ++at)
            if (std::equal(neg.m_Words.begin(), neg.m_Words.end(), words + at))
                return true;
        return false;
    }
    for (int w : neg.m_Words)
        if (inEntry[size_t(w)] != stamp)
            return false;
    return true;
}

} // namespace

int NegativeMatchType(QStringView negative) {
    int type = MatchBroad;
    Unmarked(negative, &type);
    return type;
}

CNegativeCheck FindBlockedEntries(const QStringList& list, const QStringList& negatives, IProgressSink* sink) {
    CNegativeCheck result;
    const qsizetype n = list.size();
    // The entries' words as numbers, and how many entries hold each word.
    CWordIds words;
    std::vector<int> entryWords;
    std::vector<qsizetype> firstWord(size_t(n) + 1, 0);
    std::vector<qsizetype> inEntry; // per word: the last entry that holds it
    for (qsizetype e = 0; e < n; ++e) {
        for (const QString& w : FoldedWords(Unmarked(list.at(e)))) {
            const int id = words.Add(w);
            if (size_t(id) >= inEntry.size())
                inEntry.push_back(-1);
            entryWords.push_back(id);
            if (inEntry[size_t(id)] != e) {
                inEntry[size_t(id)] = e;
                ++words.entries[size_t(id)];
            }
        }
        firstWord[size_t(e) + 1] = qsizetype(entryWords.size());
    }

    // Every negative needs all its words in the entry, whatever its type: one
    // with a word no entry holds blocks nothing. An [exact] one is found by
    // the entry's whole word sequence; the others are tried only on the
    // entries holding their rarest word, and a negative written twice only
    // once (the first blocks first).
    QHash<QString, qsizetype> exact; // word sequence -> first negative
    QList<CNegative> parsed(negatives.size());
    std::vector<std::vector<qsizetype>> byRarestWord(words.entries.size());
    QSet<QString> written;
    for (qsizetype i = 0; i < negatives.size(); ++i) {
        CNegative& neg = parsed[i];
        const QStringList folded = FoldedWords(Unmarked(negatives.at(i), &neg.m_nType));
        if (folded.isEmpty())
            continue;
        bool known = true;
        for (const QString& w : folded) {
            const int id = words.Find(w);
            if (id < 0) {
                known = false;
                neg.m_Words.clear();
                break;
            }
            neg.m_Words.push_back(id);
        }
        if (!known)
            continue;
        if (neg.m_nType == MatchExact)
            continue; // below
        std::vector<int> key = neg.m_Words;
        if (neg.m_nType == MatchBroad)
            std::sort(key.begin(), key.end()); // any order blocks alike
        const QString canonical = QString::number(neg.m_nType) + u':' + SequenceKey(key.data(), qsizetype(key.size()));
        if (written.contains(canonical))
            continue;
        written.insert(canonical);
        int rarest = neg.m_Words.front();
        for (int w : neg.m_Words)
            if (words.entries[size_t(w)] < words.entries[size_t(rarest)])
                rarest = w;
        byRarestWord[size_t(rarest)].push_back(i);
    }
    // QHash::insert keeps the last: the first negative of a sequence wins.
    for (qsizetype i = negatives.size() - 1; i >= 0; --i)
        if (parsed[i].m_nType == MatchExact && !parsed[i].m_Words.empty())
            exact.insert(SequenceKey(parsed[i].m_Words.data(), qsizetype(parsed[i].m_Words.size())), i);

    std::fill(inEntry.begin(), inEntry.end(), -1);
    std::vector<qsizetype> tried(inEntry.size(), -1); // per word: the last entry its negatives were tried on
    CProgressTicker ticker(sink, n, QStringLiteral("Checking Negative Keywords..."));
    for (qsizetype e = 0; e < n; ++e) {
        const int* ew = entryWords.data() + firstWord[size_t(e)];
        const qsizetype count = firstWord[size_t(e) + 1] - firstWord[size_t(e)];
        for (qsizetype k = 0; k < count; ++k)
            inEntry[size_t(ew[k])] = e;
        qsizetype best = exact.isEmpty() || count == 0 ? -1 : exact.value(SequenceKey(ew, count), -1);
        for (qsizetype k = 0; k < count; ++k) {
            // A word the entry holds twice has its negatives tried once.
            if (tried[size_t(ew[k])] == e)
                continue;
            tried[size_t(ew[k])] = e;
            for (qsizetype ni : byRarestWord[size_t(ew[k])]) {
                if (best >= 0 && ni >= best)
                    break; // in negative order
                if (Blocks(parsed.at(ni), ew, count, inEntry, e))
                    best = ni;
            }
        }
        if (best >= 0)
            result.m_Blocked.append({e, best});
        if (!ticker.Step(e + 1)) {
            result.m_bCancelled = e + 1 < n;
            break;
        }
    }
    return result;
}

CListOutcome RemoveBlockedEntries(QStringList& list, const CNegativeCheck& check) {
    CListOutcome out;
    out.m_nSize = list.size();
    if (check.m_Blocked.isEmpty())
        return out;
    QStringList kept;
    kept.reserve(list.size() - check.m_Blocked.size());
    qsizetype next = 0;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (next < check.m_Blocked.size() && check.m_Blocked.at(next).m_nEntry == i) {
            ++next;
            continue;
        }
        kept.append(list.at(i));
    }
    out.m_nRemoved = list.size() - kept.size();
    list = std::move(kept);
    out.m_nSize = list.size();
    out.m_bChanged = out.m_bNotify = out.m_bSnapshot = out.m_nRemoved > 0;
    return out;
}
