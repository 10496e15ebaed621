#include "core/lists/NegativeCheck.h"

#include "core/lists/ListModifying.h"
#include "core/util/CaseFold.h"
#include "core/util/IProgressSink.h"

#include <QHash>

#include <algorithm>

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

struct CNegative {
    int m_nType = MatchBroad;
    QStringList m_Words;
};

bool Blocks(const CNegative& neg, const QStringList& words) {
    switch (neg.m_nType) {
    case MatchExact:
        return neg.m_Words == words;
    case MatchPhrase: {
        const qsizetype k = neg.m_Words.size();
        for (qsizetype at = 0; at + k <= words.size(); ++at)
            if (std::equal(neg.m_Words.begin(), neg.m_Words.end(), words.begin() + at))
                return true;
        return false;
    }
    default:
        for (const QString& w : neg.m_Words)
            if (!words.contains(w))
                return false;
        return true;
    }
}

} // namespace

int NegativeMatchType(QStringView negative) {
    int type = MatchBroad;
    Unmarked(negative, &type);
    return type;
}

CNegativeCheck FindBlockedEntries(const QStringList& list, const QStringList& negatives, IProgressSink* sink) {
    CNegativeCheck result;
    // Every negative needs its first word in the entry, whatever its type:
    // only the negatives keyed by one of the entry's words are tried.
    QList<CNegative> parsed;
    QHash<QString, QList<qsizetype>> byFirstWord;
    for (qsizetype i = 0; i < negatives.size(); ++i) {
        CNegative neg;
        neg.m_Words = FoldedWords(Unmarked(negatives.at(i), &neg.m_nType));
        if (!neg.m_Words.isEmpty())
            byFirstWord[neg.m_Words.first()].append(i);
        parsed.append(std::move(neg));
    }
    const qsizetype n = list.size();
    CProgressTicker ticker(sink, n, QStringLiteral("Checking Negative Keywords..."));
    for (qsizetype e = 0; e < n; ++e) {
        const QStringList words = FoldedWords(Unmarked(list.at(e)));
        qsizetype best = -1;
        for (const QString& w : words) {
            const auto it = byFirstWord.constFind(w);
            if (it == byFirstWord.constEnd())
                continue;
            for (qsizetype ni : *it) {
                if (best >= 0 && ni >= best)
                    break; // keyed lists are in negative order
                if (Blocks(parsed.at(ni), words))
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

qsizetype RemoveBlockedEntries(QStringList& list, const CNegativeCheck& check) {
    if (check.m_Blocked.isEmpty())
        return 0;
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
    const qsizetype removed = list.size() - kept.size();
    list = std::move(kept);
    return removed;
}
