/*
 * List operations that rewrite, multiply, sort or extend a keyword list in place and report in a
 * CListOutcome the final size, the counts added and removed, whether the list changed or the walk
 * was cancelled, and whether to notify and take an undo snapshot. Entry-by-entry rewrites go
 * through ListWalk::Rewrite with a lambda that returns false to leave an entry as it was.
 * Operations that grow the list walk it themselves with a CProgressTicker and stop when Step
 * returns false, counting as cancelled only when entries were left unwalked.
 */
#include "project/ListModifying.h"

#include "project/CCharSet.h"
#include "project/FoldedOrder.h"
#include "project/ListCleaning.h"
#include "project/ListEditing.h"
#include "project/ListWalk.h"
#include "util/AsciiCase.h"
#include "util/IProgressSink.h"

#include <QStringMatcher>

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

namespace {

constexpr QStringView kWrapTrimChars = u"\r\n\t \"[];'`";
constexpr QStringView kBroadTrimChars = u"\"[]";
constexpr QStringView kBroadMultiplyTrimChars = u"[]\"\r\n\t ;'`";
constexpr QStringView kRecombineDelimiters = u" .:;";

// Only a-z change; every other character, non-ASCII included, passes through.
char16_t Upper(char16_t c) {
    return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
}

bool IsAsciiLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Stable order of the indices 0..n-1 by a small integer key, in one pass.
std::vector<qsizetype> CountingOrder(const std::vector<int>& keys, int maxKey, bool ascending) {
    // One counter per key, shifted up by one, so after the prefix sum start[k] is where key k's
    // first index goes. Example: keys {2, 0, 2} ascending give order {1, 0, 2}; equal keys keep
    // their input order in both directions, since descending only maps k to maxKey - k. Keys must
    // lie in 0..maxKey.
    std::vector<qsizetype> start(size_t(maxKey) + 2, 0);
    for (int k : keys)
        ++start[size_t(ascending ? k : maxKey - k) + 1];
    std::partial_sum(start.begin(), start.end(), start.begin());
    std::vector<qsizetype> order(keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        order[size_t(start[size_t(ascending ? keys[i] : maxKey - keys[i])]++)] = qsizetype(i);
    return order;
}

} // namespace

CListOutcome ChangeCase(QStringList& list, int change, IProgressSink* sink) {
    CListOutcome out;
    ListWalk::Rewrite(
        list, QStringLiteral("Changing Case..."), sink, false, out, [&](const QString& e, QString& result) {
            switch (change) {
            case CaseLower:
                result = AsciiCase::Lower(e);
                return true;
            case CaseUpper: {
                result = e;
                QChar* p = result.data();
                for (qsizetype i = 0; i < result.size(); ++i)
                    p[i] = QChar(Upper(p[i].unicode()));
                return true;
            }
            case CaseFirstLetters: {
                result = e;
                QChar* p = result.data();
                // Only the first 256 characters are touched; the rest keep their case. Example:
                // "hELLO wORLD" becomes "Hello World".
                const qsizetype head = std::min<qsizetype>(result.size(), 256);
                for (qsizetype i = 0; i < head; ++i) {
                    // A word starts at index 0 or after a space; tabs and other separators do not
                    // start one.
                    const bool first = i == 0 || p[i - 1] == u' ';
                    p[i] = QChar(first ? Upper(p[i].unicode()) : AsciiCase::Fold(p[i].unicode()));
                }
                return true;
            }
            default:
                return false;
            }
        });
    out.m_bNotify = out.m_bSnapshot = true;
    return out;
}

CListOutcome WrapEntries(QStringList& list, QChar open, QChar close, IProgressSink* sink) {
    CListOutcome out;
    const CCharSet trim(kWrapTrimChars);
    ListWalk::Rewrite(list, QStringLiteral("Wrapping Data..."), sink, false, out,
                      [&](const QString& e, QString& result) {
                          const QStringView v(e);
                          // The end is found in the whole entry and the start only in the part
                          // before it, so start never passes end.
                          const qsizetype end = trim.SpanEnd(v);
                          const qsizetype start = trim.SpanStart(v.left(end));
                          result.reserve(end - start + 2);
                          result.append(open);
                          result.append(v.mid(start, end - start));
                          result.append(close);
                          return true;
                      });
    out.m_bNotify = out.m_bSnapshot = true;
    return out;
}

CListOutcome ApplyMatchType(QStringList& list, int type, IProgressSink* sink) {
    switch (type) {
    case MatchPhrase:
        return WrapEntries(list, u'"', u'"', sink);
    case MatchExact:
        return WrapEntries(list, u'[', u']', sink);
    case MatchBroad:
        // Broad trims with the quote and bracket characters instead of wrapping.
        return TrimEntries(list, kBroadTrimChars, sink);
    default: {
        // An unknown type returns the size alone, with neither notify nor snapshot set.
        CListOutcome out;
        out.m_nSize = list.size();
        return out;
    }
    }
}

CListOutcome MultiplyMatchType(QStringList& list, int type, IProgressSink* sink) {
    CListOutcome out;
    out.m_nSize = list.size();
    if (type != MatchPhrase && type != MatchExact && type != MatchBroad)
        return out;
    const QStringList before = list;
    QStringList copy = list;
    // The converted copies go after the originals and RemoveDuplicates then merges the two; Broad
    // here trims a wider set, including whitespace and more punctuation, than ApplyMatchType's
    // Broad.
    const CListOutcome walk = type == MatchBroad ? TrimEntries(copy, kBroadMultiplyTrimChars, sink)
                                                 : ApplyMatchType(copy, type, sink);
    list.append(copy);
    out.m_nAdded = copy.size();
    out.m_nSize = RemoveDuplicates(list);
    // Example: 2 entries, 2 copies and a final size of 3 give m_nRemoved = 2 + 2 - 3 = 1.
    out.m_nRemoved = before.size() + copy.size() - out.m_nSize;
    out.m_bCancelled = walk.m_bCancelled;
    out.m_bChanged = list != before;
    out.m_bNotify = out.m_bSnapshot = true;
    return out;
}

namespace {

// Every occurrence of `find` in `e` replaced by `with`, left to right without
// overlap, each found once by the matcher built for the whole walk. False,
// and `result` untouched, when there is none.
bool ReplaceAll(const QString& e, const QStringMatcher& find, QStringView with, QString& result) {
    const qsizetype findLength = find.pattern().size();
    qsizetype at = find.indexIn(QStringView(e));
    if (at < 0)
        return false;
    const QStringView v(e);
    result.clear();
    // Reserved for one occurrence lengthening the text; more occurrences let the string grow
    // further.
    result.reserve(e.size() + std::max<qsizetype>(0, with.size() - findLength));
    qsizetype done = 0;
    do {
        result.append(v.mid(done, at - done));
        result.append(with);
        done = at + findLength;
        // The search resumes after the whole match, so "aa" in "aaa" is found once. Example: "-"
        // with "+" in "a-b-c" appends "a+", "b+", then the tail "c".
        at = find.indexIn(v, done);
    } while (at >= 0);
    result.append(v.mid(done));
    return true;
}

} // namespace

CListOutcome ReplaceInEntries(QStringList& list, QStringView find, QStringView with, IProgressSink* sink) {
    CListOutcome out;
    out.m_nSize = list.size();
    // An empty `with` returns early as well, so this cannot delete text.
    if (find.isEmpty() || with.isEmpty())
        return out;
    const QStringMatcher matcher(find.toString());
    ListWalk::Rewrite(
        list, QStringLiteral("Search && Replace..."), sink, false, out,
        [&](const QString& e, QString& result) { return ReplaceAll(e, matcher, with, result); });
    out.m_bNotify = out.m_bSnapshot = true;
    return out;
}

CListOutcome MultiplyByReplace(QStringList& list, QStringView find, QStringView with, IProgressSink* sink) {
    CListOutcome out;
    out.m_nSize = list.size();
    if (find.isEmpty() || with.isEmpty())
        return out;
    const QStringMatcher matcher(find.toString());
    const qsizetype n = list.size();
    QStringList added;
    QString replaced;
    CProgressTicker ticker(sink, n, QStringLiteral("Search && Replace..."));
    for (qsizetype i = 0; i < n; ++i) {
        // Only entries that contain `find` yield a variant; the originals stay and no duplicates
        // are removed.
        if (ReplaceAll(std::as_const(list).at(i), matcher, with, replaced))
            added.append(std::exchange(replaced, QString()));
        if (!ticker.Step(i + 1)) {
            out.m_bCancelled = i + 1 < n;
            break;
        }
    }
    list.append(added);
    out.m_nAdded = added.size();
    out.m_nSize = list.size();
    out.m_bChanged = !added.isEmpty();
    out.m_bNotify = out.m_bSnapshot = true;
    return out;
}

CListOutcome AppendWords(QStringList& list, QStringView text, int position, bool modifying,
                         IProgressSink* sink) {
    CListOutcome out;
    out.m_nSize = list.size();
    const QStringList words = SplitTerms(text);
    const qsizetype n = list.size();
    // Only start and end positions are accepted; an empty list or no words changes nothing.
    if (n == 0 || words.isEmpty() || (position != PositionStart && position != PositionEnd))
        return out;
    QStringList added;
    added.reserve(n * words.size());
    qsizetype first = n; // lowest index walked
    CProgressTicker ticker(sink, n, QStringLiteral("Appending Words..."));
    // Walked from the last entry back, so a cancelled walk has covered a tail of the list, from
    // `first` to the end.
    for (qsizetype i = n - 1; i >= 0; --i) {
        const QString& e = std::as_const(list).at(i);
        // Example: list {a, b}, words {x}, end gives added {bx, ax}; with modifying the list
        // becomes {bx, ax}.
        for (const QString& w : words)
            added.append(position == PositionStart ? w + e : e + w);
        first = i;
        if (!ticker.Step(n - i)) {
            out.m_bCancelled = i > 0;
            break;
        }
    }
    if (modifying) {
        // The walked entries are the back of the list; they give way to their variants.
        list.erase(list.begin() + first, list.end());
        out.m_nRemoved = n - first;
    }
    list.append(added);
    out.m_nAdded = added.size();
    out.m_nSize = list.size();
    out.m_bChanged = true;
    out.m_bNotify = out.m_bSnapshot = true;
    return out;
}

CListOutcome SortList(QStringList& list, int column, bool ascending) {
    CListOutcome out;
    out.m_nSize = list.size();
    if (column != SortByWordCount && column != SortAlphabetical && column != SortByLength)
        return out;
    const QStringList before = list;
    if (column == SortAlphabetical) {
        // Alphabetical order comes from FoldedOrder; the other two columns use the counting order
        // on small integer keys.
        list = FoldedOrder::SortedList(before, ascending);
    } else {
        std::vector<int> keys(size_t(list.size()));
        for (qsizetype i = 0; i < list.size(); ++i) {
            const QString& e = before.at(i);
            // Length is capped at 256, so all longer entries share one key and keep their relative
            // order.
            keys[size_t(i)] =
                column == SortByWordCount ? CountWords(e) : int(std::min<qsizetype>(e.size(), 256));
        }
        const std::vector<qsizetype> order = CountingOrder(keys, 256, ascending);
        QStringList sorted;
        sorted.reserve(list.size());
        for (qsizetype i : order)
            sorted.append(before.at(i));
        list = std::move(sorted);
    }
    out.m_bChanged = list != before;
    out.m_bNotify = true;
    // A new order is a change like any other: Undo brings the old one back.
    out.m_bSnapshot = out.m_bChanged;
    return out;
}

namespace {

// The misspellings of one entry, in the order they are added. Each variant
// is written once into a string of its final length.
void AppendMisspellings(const QString& s, int kinds, QStringList& added) {
    const qsizetype n = s.size();
    const QChar* src = s.constData();
    // Appends a string of exactly `len` uninitialised characters and returns its buffer; each kind
    // below fills every slot, e.g. Missing copies i + (n - i - 1) = n - 1 characters.
    auto variant = [&](qsizetype len) {
        added.append(QString(len, Qt::Uninitialized));
        return added.last().data();
    };
    // Example for "ab" with all kinds but Qwerty: missing gives "b" and "a", swapped at 0 gives
    // "ba", duplicate gives "aab" and "abb".
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = src[i];
        // Only letters and digits are varied; spaces and punctuation are never dropped, swapped
        // from or doubled.
        if (!c.isLetter() && !c.isDigit())
            continue;
        if ((kinds & MisspellMissing) && n > 1) {
            QChar* v = variant(n - 1);
            std::copy(src, src + i, v);
            std::copy(src + i + 1, src + n, v + i);
        }
        if ((kinds & MisspellSwapped) && i + 1 < n) {
            QChar* v = variant(n);
            std::copy(src, src + n, v);
            std::swap(v[i], v[i + 1]);
        }
        if (kinds & MisspellDuplicate) {
            QChar* v = variant(n + 1);
            std::copy(src, src + i + 1, v);
            std::copy(src + i, src + n, v + i + 1);
        }
        if ((kinds & MisspellQwerty) && IsAsciiLetter(c.unicode())) {
            // Among ASCII letters a code at or below 'Z' is upper case, and the replacement gets
            // the same case.
            const bool upper = c.unicode() <= u'Z';
            const QStringView row = QwertyNeighbours[AsciiCase::Fold(c.unicode()) - u'a'];
            // The row's entries from index 1 on each give one variant with position i replaced.
            for (qsizetype k = 1; k < row.size(); ++k) {
                QChar* v = variant(n);
                std::copy(src, src + n, v);
                v[i] = QChar(upper ? Upper(row[k].unicode()) : row[k].unicode());
            }
        }
    }
}

} // namespace

CListOutcome GenerateMisspellings(QStringList& list, int kinds, IProgressSink* sink) {
    CListOutcome out;
    const qsizetype n = list.size();
    CProgressTicker ticker(sink, n, QStringLiteral("Creating Misspelled Words..."));
    for (qsizetype i = 0; i < n; ++i) {
        // Copied because appending to the same list may move its storage; the loop stops at the
        // original count n, so new variants are never misspelled again.
        const QString entry = list.at(i); // the list grows under it
        AppendMisspellings(entry, kinds, list);
        if (!ticker.Step(i + 1)) {
            out.m_bCancelled = i + 1 < n;
            break;
        }
    }
    out.m_nAdded = list.size() - n;
    out.m_nSize = list.size();
    out.m_bChanged = out.m_nAdded > 0;
    out.m_bNotify = out.m_bSnapshot = true;
    return out;
}

CListOutcome RecombineWords(QStringList& list, IProgressSink* sink) {
    CListOutcome out;
    const QStringList before = list;
    const qsizetype n = list.size();
    std::vector<bool> removed(size_t(n), false);
    QStringList added;
    QStringList words;
    std::vector<int> idx;
    CProgressTicker ticker(sink, n, QStringLiteral("Combining Words..."));
    // Walked from the back; a cancelled walk leaves the unwalked front entries as they were.
    for (qsizetype i = n - 1; i >= 0; --i) {
        words.clear();
        // Split at space, period, colon and semicolon after trimming; the parts are rejoined with
        // single spaces.
        SplitText(QStringView(std::as_const(list).at(i)).trimmed(), words, kRecombineDelimiters);
        // Entries of up to seven words, at most 7! = 5040 orderings, are replaced by every
        // ordering; longer entries stay. An entry with no words is removed and adds nothing.
        if (words.size() <= 7) {
            removed[size_t(i)] = true;
            ++out.m_nRemoved;
            // Index orderings in lexicographic order: each word in turn first,
            // followed by the orderings of the rest in their entry order.
            idx.resize(size_t(words.size()));
            std::iota(idx.begin(), idx.end(), 0);
            if (!idx.empty()) {
                do {
                    QString joined = words[idx[0]];
                    for (size_t k = 1; k < idx.size(); ++k) {
                        joined += u' ';
                        joined += words[idx[k]];
                    }
                    added.append(std::move(joined));
                } while (std::next_permutation(idx.begin(), idx.end()));
            }
        }
        if (!ticker.Step(n - i)) {
            out.m_bCancelled = i > 0;
            break;
        }
    }
    // Kept entries come first in their old order, then the variants in walk order, the last
    // entry's first.
    QStringList result;
    result.reserve(n - out.m_nRemoved + added.size());
    for (qsizetype i = 0; i < n; ++i)
        if (!removed[size_t(i)])
            result.append(std::as_const(list).at(i));
    result.append(added);
    list = std::move(result);
    out.m_nAdded = added.size();
    out.m_nSize = list.size();
    out.m_bChanged = list != before;
    out.m_bNotify = out.m_bSnapshot = true;
    return out;
}
