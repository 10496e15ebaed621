/*
 * Applies bulk transforms to a keyword list: case changes, wrapping or trimming for match types,
 * search and replace, appending words, sorting, and generating misspellings and word reorderings.
 * MultiplyByReplace, AppendWords, GenerateMisspellings and RecombineWords first build a
 * CListEstimate of the entries and characters they would add. When it does not fit, they return a
 * refused outcome and leave the list as it was. Transforms that rewrite entries in place go
 * through ListWalk::Rewrite. Those that add entries make the new ones in a walk driven by
 * CProgressTicker and append them afterwards, so a cancel keeps what was made so far.
 */
#include "core/lists/ListModifying.h"

#include "core/lists/CCharSet.h"
#include "core/lists/FoldedOrder.h"
#include "core/lists/ListCleaning.h"
#include "core/lists/ListEditing.h"
#include "core/lists/ListWalk.h"
#include "core/lists/TextSearch.h"
#include "core/util/CaseFold.h"
#include "core/util/IProgressSink.h"

#include <QSet>

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

namespace {

constexpr QStringView kWrapTrimChars = u"\r\n\t \"[];'`";
constexpr QStringView kBroadTrimChars = u"\"[]";
constexpr QStringView kBroadMultiplyTrimChars = u"[]\"\r\n\t ;'`";
// Recombination splits at spaces, periods, colons and semicolons, and rejoins with single spaces.
constexpr QStringView kRecombineDelimiters = u" .:;";

// Only ASCII a-z is raised; every other code unit is returned as it is.
char16_t Upper(char16_t c) {
    return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
}

bool IsAsciiLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Within the first 256 characters, each word's first letter in title case
// and the rest in lower case (every letter, with the full case mappings);
// the remaining characters as they are.
QString FirstLetters(const QString& e) {
    const qsizetype head = std::min<qsizetype>(e.size(), 256);
    QString result;
    result.reserve(e.size());
    bool first = true;
    // A surrogate pair is taken as one code point only when both halves lie inside the first 256
    // characters; a high surrogate at index 255 is handled alone, and its low half is copied with
    // the tail.
    for (qsizetype i = 0; i < head;) {
        char32_t cp = e.at(i).unicode();
        qsizetype len = 1;
        if (QChar::isHighSurrogate(cp) && i + 1 < head && e.at(i + 1).isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(e.at(i), e.at(i + 1));
            len = 2;
        }
        if (first) {
            // Title case: the digraph letters take their own upper-lower form.
            const char32_t title = QChar::toTitleCase(cp);
            result += QString::fromUcs4(&title, 1);
        } else
            result += e.mid(i, len).toLower();
        // The text's first character starts a word, and so does each character after a space; a
        // space itself goes through title case unchanged. Example: "hELLO  wORLD" becomes "Hello
        // World".
        first = cp == u' ';
        i += len;
    }
    result += QStringView(e).mid(head);
    return result;
}

// Stable order of the indices 0..n-1 by a small integer key, in one pass.
std::vector<qsizetype> CountingOrder(const std::vector<int>& keys, int maxKey, bool ascending) {
    // start has one slot per key plus one. After each key k is counted into slot k+1, the prefix
    // sum makes start[k] the first output position for key k. Descending maps k to maxKey - k, and
    // keys must lie in 0..maxKey. Example: keys {2, 0, 2} ascending give {1, 0, 2}; equal keys
    // keep input order because indices are placed in ascending order.
    std::vector<qsizetype> start(size_t(maxKey) + 2, 0);
    for (int k : keys)
        ++start[size_t(ascending ? k : maxKey - k) + 1];
    std::partial_sum(start.begin(), start.end(), start.begin());
    std::vector<qsizetype> order(keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        order[size_t(start[size_t(ascending ? keys[i] : maxKey - keys[i])]++)] = qsizetype(i);
    return order;
}

// The refusal of an operation that would not fit: nothing changes.
CListOutcome Refused(const QStringList& list, const CListEstimate& estimate) {
    // Failed, with the estimate's text as message, and with neither notify nor snapshot, so the
    // list is left as it was.
    CListOutcome out;
    out.m_nSize = list.size();
    out.m_bFailed = true;
    out.m_strMessage = estimate.Describe();
    return out;
}

// As EstimateRecombine uses it, n is at most 7, so the largest value is 7! = 5040.
double Factorial(qsizetype n) {
    double f = 1;
    for (qsizetype i = 2; i <= n; ++i)
        f *= double(i);
    return f;
}

} // namespace

QString CListEstimate::Describe() const {
    const double added = Added();
    if (Fits() && added <= 0)
        return QStringLiteral("This would add 0 entries.");
    // A refusal names all it would make; a confirmation what the list grows by.
    const double bytes = Fits() && m_fEntries > 0 ? Bytes() * added / m_fEntries : Bytes();
    const double entries = Fits() ? added : m_fEntries;
    // Below 1 GiB the size is whole megabytes, truncated and then raised by one. Example: 3.5 MiB
    // gives qint64(3.5) + 1 = 4, shown as "4 MB"; 1.5 GiB shows as "1.5 GB".
    const QString size = bytes >= 1024.0 * 1024 * 1024
                             ? QStringLiteral("%1 GB").arg(bytes / (1024.0 * 1024 * 1024), 0, 'f', 1)
                             : QStringLiteral("%1 MB").arg(qint64(bytes / (1024.0 * 1024)) + 1);
    const QString what = QStringLiteral("This would add %1 %2 (about %3)")
                             .arg(QString::number(entries, 'f', 0),
                                  entries == 1 ? QStringLiteral("entry") : QStringLiteral("entries"), size);
    if (Fits())
        return what + QLatin1Char('.');
    return what + QStringLiteral(", more than the list can hold (%1 MB); nothing was changed.")
                      .arg(kMaxListOutputBytes >> 20);
}

CListEstimate EstimateMisspellings(const QStringList& list, int kinds) {
    CListEstimate e;
    for (const QString& s : list) {
        const qsizetype n = s.size();
        double letters = 0, swappable = 0, qwerty = 0;
        for (qsizetype i = 0; i < n; ++i) {
            const QChar c = s.at(i);
            if (!c.isLetter() && !c.isDigit())
                continue;
            // Within a run of one letter, dropping or doubling any of them
            // gives the same text, and swapping two of them none.
            if (i == 0 || s.at(i - 1) != c)
                ++letters;
            // Counted for each letter or digit whose next character, of any kind, differs, just as
            // AppendMisspellings swaps.
            if (i + 1 < n && s.at(i + 1) != c)
                ++swappable;
            // Each neighbour after the first in the letter's row is one replacement, since
            // AppendMisspellings skips the row's first entry.
            if (IsAsciiLetter(c.unicode()))
                qwerty += double(QwertyNeighbours[AsciiCase::Fold(c.unicode()) - u'a'].size() - 1);
        }
        const double len = double(n);
        // Example: "book" has 3 runs (b, oo, k) and 2 swappable positions, so missing letters add
        // 3 entries of 3 characters and swaps add 2 of 4. Kinds are counted separately, while
        // AppendMisspellings drops texts that repeat across kinds, so the estimate can exceed what
        // is added.
        if ((kinds & MisspellMissing) && n > 1) {
            e.m_fEntries += letters;
            e.m_fChars += letters * (len - 1);
        }
        if (kinds & MisspellSwapped) {
            e.m_fEntries += swappable;
            e.m_fChars += swappable * len;
        }
        if (kinds & MisspellDuplicate) {
            e.m_fEntries += letters;
            e.m_fChars += letters * (len + 1);
        }
        if (kinds & MisspellQwerty) {
            e.m_fEntries += qwerty;
            e.m_fChars += qwerty * len;
        }
    }
    return e;
}

CListEstimate EstimateRecombine(const QStringList& list) {
    CListEstimate e;
    QStringList words;
    for (const QString& s : list) {
        words.clear();
        const QStringView trimmed = QStringView(s).trimmed();
        SplitText(trimmed, words, kRecombineDelimiters);
        // Entries of more than 7 words are left alone by RecombineWords and add nothing here.
        if (words.size() > 7)
            continue;
        // An entry with no words makes no orderings; any other entry makes words! of them. Each is
        // counted at the trimmed length, although rejoining with single spaces can make it
        // shorter.
        const double orderings = words.isEmpty() ? 0 : Factorial(words.size());
        e.m_fEntries += orderings;
        e.m_fChars += orderings * double(trimmed.size());
    }
    return e;
}

CListEstimate EstimateAppendWords(const QStringList& list, QStringView text, bool modifying) {
    CListEstimate e;
    const QStringList words = SplitTerms(text);
    double listChars = 0, wordChars = 0;
    for (const QString& s : list)
        listChars += double(s.size());
    for (const QString& w : words)
        wordChars += double(w.size());
    // Every entry meets every word: n times w entries, with each entry's text counted w times and
    // each word's text n times.
    e.m_fEntries = double(list.size()) * double(words.size());
    e.m_fChars = listChars * double(words.size()) + wordChars * double(list.size());
    if (modifying && !words.isEmpty())
        e.m_fReplaced = double(list.size());
    return e;
}

CListEstimate EstimateMultiplyByReplace(const QStringList& list, QStringView find, QStringView with) {
    CListEstimate e;
    if (find.isEmpty() || with.isEmpty())
        return e;
    // Each non-overlapping hit changes the length by the size of with minus that of find. An entry
    // with at least one hit makes exactly one new entry.
    const double growth = double(with.size()) - double(find.size());
    for (const QString& s : list) {
        double hits = 0;
        for (qsizetype at = TextSearch::Find(s, find); at >= 0; at = TextSearch::Find(s, find, at + find.size()))
            ++hits;
        if (hits > 0) {
            e.m_fEntries += 1;
            e.m_fChars += double(s.size()) + hits * growth;
        }
    }
    return e;
}

CListEstimate EstimateMatchType(const QStringList& list, int type) {
    CListEstimate e;
    if (type != MatchPhrase && type != MatchExact && type != MatchBroad)
        return e;
    e.m_fEntries = double(list.size());
    // Phrase and exact add two wrapping characters per entry; broad adds none.
    for (const QString& s : list)
        e.m_fChars += double(s.size()) + (type == MatchBroad ? 0 : 2);
    return e;
}

CListOutcome ChangeCase(QStringList& list, int change, IProgressSink* sink) {
    CListOutcome out;
    ListWalk::Rewrite(
        list, QStringLiteral("Changing Case..."), sink, false, out, [&](const QString& e, QString& result) {
            switch (change) {
            case CaseLower:
                result = e.toLower();
                return true;
            case CaseUpper:
                result = e.toUpper();
                return true;
            case CaseFirstLetters:
                result = FirstLetters(e);
                return true;
            // An unknown change code rewrites nothing, yet notify and snapshot are still set
            // below.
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
                          // The trim characters come off both ends before wrapping, so an entry
                          // already wrapped is re-wrapped, not wrapped twice. Example: "[red car]"
                          // as a phrase becomes "\"red car\""; an entry of trim characters only
                          // becomes just open and close.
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
        // Broad takes only quotes and brackets off the ends.
        return TrimEntries(list, kBroadTrimChars, sink);
    default: {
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
    // The converted copy is appended after the originals. RemoveDuplicates then keeps the first of
    // equal entries, so copies equal to their originals go, including those a cancelled walk left
    // unconverted, and the list comes back sorted.
    QStringList copy = list;
    // Broad here uses a wider trim set than ApplyMatchType, also taking white space, semicolons,
    // apostrophes and backticks off the ends.
    const CListOutcome walk = type == MatchBroad ? TrimEntries(copy, kBroadMultiplyTrimChars, sink)
                                                 : ApplyMatchType(copy, type, sink);
    list.append(copy);
    out.m_nAdded = copy.size();
    out.m_nSize = RemoveDuplicates(list);
    // Example: 3 entries whose copies all differ from them, one copy being equal to another entry,
    // end as 5, so m_nRemoved = 3 + 3 - 5 = 1.
    out.m_nRemoved = before.size() + copy.size() - out.m_nSize;
    out.m_bCancelled = walk.m_bCancelled;
    out.m_bChanged = list != before;
    out.m_bNotify = out.m_bSnapshot = true;
    return out;
}

namespace {

// Every occurrence of `find` in `e` replaced by `with`, left to right without
// overlap. False, and `result` untouched, when there is none.
bool ReplaceAll(const QString& e, QStringView find, QStringView with, QString& result) {
    const qsizetype findLength = find.size();
    // Each search starts just past the previous match, so matches never overlap: replacing "aa" in
    // "aaa" with "b" gives "ba".
    qsizetype at = TextSearch::Find(e, find);
    if (at < 0)
        return false;
    const QStringView v(e);
    result.clear();
    result.reserve(e.size() + std::max<qsizetype>(0, with.size() - findLength));
    qsizetype done = 0;
    do {
        result.append(v.mid(done, at - done));
        result.append(with);
        done = at + findLength;
        at = TextSearch::Find(v, find, done);
    } while (at >= 0);
    result.append(v.mid(done));
    return true;
}

} // namespace

CListOutcome ReplaceInEntries(QStringList& list, QStringView find, QStringView with, IProgressSink* sink) {
    CListOutcome out;
    out.m_nSize = list.size();
    // An empty find or replacement returns at once, with the size but without notify or snapshot.
    if (find.isEmpty() || with.isEmpty())
        return out;
    ListWalk::Rewrite(
        list, QStringLiteral("Search && Replace..."), sink, false, out,
        [&](const QString& e, QString& result) { return ReplaceAll(e, find, with, result); });
    out.m_bNotify = out.m_bSnapshot = true;
    return out;
}

CListOutcome MultiplyByReplace(QStringList& list, QStringView find, QStringView with, IProgressSink* sink) {
    CListOutcome out;
    out.m_nSize = list.size();
    if (find.isEmpty() || with.isEmpty())
        return out;
    // The estimate is checked before any work, so a refusal leaves the list unchanged.
    if (const CListEstimate e = EstimateMultiplyByReplace(list, find, with); !e.Fits())
        return Refused(list, e);
    const qsizetype n = list.size();
    QStringList added;
    QString replaced;
    CProgressTicker ticker(sink, n, QStringLiteral("Search && Replace..."));
    for (qsizetype i = 0; i < n; ++i) {
        // Only entries with a hit add a variant; std::exchange moves the text out and leaves
        // replaced empty for the next entry.
        if (ReplaceAll(std::as_const(list).at(i), find, with, replaced))
            added.append(std::exchange(replaced, QString()));
        if (!ticker.Step(i + 1)) {
            // A cancel keeps the variants made so far and counts as cancelled only when entries
            // remained.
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
    // Only the start and end positions are handled; any other position, an empty list or no words
    // returns at once.
    if (n == 0 || words.isEmpty() || (position != PositionStart && position != PositionEnd))
        return out;
    if (const CListEstimate e = EstimateAppendWords(list, text); !e.Fits())
        return Refused(list, e);
    QStringList added;
    added.reserve(n * words.size());
    qsizetype first = n; // lowest index walked
    CProgressTicker ticker(sink, n, QStringLiteral("Appending Words..."));
    // The walk runs from the last entry back, so the walked entries always form the tail from
    // first to n, even after a cancel. Erasing that tail in the modifying form therefore removes
    // exactly the entries that got variants. Example: {a, b} with words {x, y} at the end adds bx,
    // by, ax, ay; modifying leaves just those four.
    for (qsizetype i = n - 1; i >= 0; --i) {
        const QString& e = std::as_const(list).at(i);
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
    // Reaching here means at least one entry was walked and got one variant per word, so the list
    // did change.
    out.m_bChanged = true;
    out.m_bNotify = out.m_bSnapshot = true;
    return out;
}

CListOutcome SortList(QStringList& list, int column, bool ascending) {
    CListOutcome out;
    out.m_nSize = list.size();
    // Unknown column codes leave the list untouched; the outcome carries only the size.
    if (column != SortByWordCount && column != SortAlphabetical && column != SortByLength)
        return out;
    const QStringList before = list;
    if (column == SortAlphabetical) {
        list = FoldedOrder::SortedList(before, ascending);
    } else {
        std::vector<int> keys(size_t(list.size()));
        for (qsizetype i = 0; i < list.size(); ++i) {
            const QString& e = before.at(i);
            // Keys stay within CountingOrder's range of 256: the length through min, and the word
            // count because CountWords reads no more than 256 characters.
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

// The misspellings of one entry, in the order they first arise: never the
// entry itself (two equal letters swapped), never the same text twice.
void AppendMisspellings(const QString& s, int kinds, QStringList& added) {
    const qsizetype n = s.size();
    const QChar* src = s.constData();
    // seen starts with the entry, so no variant equals it. It holds only this entry's variants, so
    // one equal to another entry, or to another entry's variant, is still appended.
    QSet<QString> seen{s};
    QString v;
    auto add = [&] {
        if (!seen.contains(v)) {
            seen.insert(v);
            added.append(v);
        }
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = src[i];
        if (!c.isLetter() && !c.isDigit())
            continue;
        if ((kinds & MisspellMissing) && n > 1) {
            // Missing: the text with character i left out. Example: "cat" at i = 1 gives "ct".
            v = QString(n - 1, Qt::Uninitialized);
            std::copy(src, src + i, v.data());
            std::copy(src + i + 1, src + n, v.data() + i);
            add();
        }
        if ((kinds & MisspellSwapped) && i + 1 < n && src[i] != src[i + 1]) {
            // Swapped: character i exchanged with the next one, which may be of any kind; it is
            // skipped when both are equal, since that would give the entry back.
            v = s;
            std::swap(v.data()[i], v.data()[i + 1]);
            add();
        }
        if (kinds & MisspellDuplicate) {
            // Duplicate: characters 0..i, then i..n-1, so character i appears twice. Example:
            // "cat" at i = 1 gives "caat".
            v = QString(n + 1, Qt::Uninitialized);
            std::copy(src, src + i + 1, v.data());
            std::copy(src + i, src + n, v.data() + i + 1);
            add();
        }
        if ((kinds & MisspellQwerty) && IsAsciiLetter(c.unicode())) {
            // An upper-case letter keeps its case in each replacement through Upper; the row's
            // first entry is skipped.
            const bool upper = c.unicode() <= u'Z';
            const QStringView row = QwertyNeighbours[AsciiCase::Fold(c.unicode()) - u'a'];
            for (qsizetype k = 1; k < row.size(); ++k) {
                v = s;
                v.data()[i] = QChar(upper ? Upper(row[k].unicode()) : row[k].unicode());
                add();
            }
        }
    }
}

} // namespace

CListOutcome GenerateMisspellings(QStringList& list, int kinds, IProgressSink* sink) {
    if (const CListEstimate e = EstimateMisspellings(list, kinds); !e.Fits())
        return Refused(list, e);
    CListOutcome out;
    // Only the n original entries are walked; variants appended during the walk are not misspelled
    // in turn.
    const qsizetype n = list.size();
    CProgressTicker ticker(sink, n, QStringLiteral("Creating Misspelled Words..."));
    for (qsizetype i = 0; i < n; ++i) {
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
    if (const CListEstimate e = EstimateRecombine(list); !e.Fits())
        return Refused(list, e);
    CListOutcome out;
    const QStringList before = list;
    const qsizetype n = list.size();
    std::vector<bool> removed(size_t(n), false);
    QStringList added;
    QStringList words;
    std::vector<int> idx;
    CProgressTicker ticker(sink, n, QStringLiteral("Combining Words..."));
    // The walk runs from the last entry back. An entry of at most 7 words is marked removed and
    // gives all orderings of its words, so added holds the later entries' orderings first.
    for (qsizetype i = n - 1; i >= 0; --i) {
        words.clear();
        SplitText(QStringView(std::as_const(list).at(i)).trimmed(), words, kRecombineDelimiters);
        if (words.size() <= 7) {
            removed[size_t(i)] = true;
            ++out.m_nRemoved;
            // Index orderings in lexicographic order: each word in turn first,
            // followed by the orderings of the rest in their entry order.
            idx.resize(size_t(words.size()));
            std::iota(idx.begin(), idx.end(), 0);
            if (!idx.empty()) {
                // next_permutation runs over word indices, not words, so repeated words still give
                // all n! orderings, some of them equal. Example: "red car" gives "red car" and
                // then "car red"; an entry with no words is removed and adds nothing.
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
            // After a cancel, the unwalked entries at the front keep their place and are not
            // recombined.
            out.m_bCancelled = i > 0;
            break;
        }
    }
    QStringList result;
    result.reserve(n - out.m_nRemoved + added.size());
    // Kept entries stay in list order, followed by all the orderings.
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
