/*
 * Removes whole entries by word count or by a term at a position, and cuts terms, character sets
 * and repeated characters out of entries. Each operation fills a CListOutcome, hands a per-entry
 * predicate or rewriter to ListWalk::Filter or ListWalk::Rewrite, and then sets the notify and
 * snapshot flags. Substring removal splits the typed text into terms with SplitTerms and screens
 * each entry with a CTermMatcher for any term. It then applies every term in order through
 * CutTerm. Only the middle position needs a KMP border table per term, built once before the walk.
 */
#include "core/lists/ListCleaning.h"

#include "core/lists/CCharSet.h"
#include "core/lists/CTermMatcher.h"
#include "core/lists/ListEditing.h"
#include "core/lists/ListWalk.h"

#include <algorithm>
#include <vector>

// Counts one word for any non-empty text and one more for each space followed by a non-space.
// Pairs are checked only up to index len-2, so both characters lie inside the first 256. Example:
// "a  b c" gives 1, then the space at index 2 (before b) and at index 4 (before c) add one each,
// for 3. A space at index 0 never counts, and a text of spaces alone counts 1.
int CountWords(QStringView text) {
    const qsizetype len = std::min<qsizetype>(text.size(), 256);
    if (len == 0)
        return 0;
    int words = 1;
    for (qsizetype k = 1; k <= len - 2; ++k)
        if (text[k] == u' ' && text[k + 1] != u' ')
            ++words;
    return words;
}

// Any comparison code other than less, equal or more gives false, so no entry matches.
bool CompareWordCount(int words, int n, int comparison) {
    switch (comparison) {
    case CompareLess:
        return words < n;
    case CompareEqual:
        return words == n;
    case CompareMore:
        return words > n;
    default:
        return false;
    }
}

CListOutcome RemoveByWordCount(QStringList& list, int n, int comparison, IProgressSink* sink) {
    CListOutcome out;
    ListWalk::Filter(list, QStringLiteral("Removing Entries..."), sink, true, out, [&](const QString& e) {
        // The count is taken after trimming, so leading or trailing white space neither adds a
        // word nor takes room in the 256-character window.
        return CompareWordCount(CountWords(QStringView(e).trimmed()), n, comparison);
    });
    // An unchanged list asks for neither a view update nor an Undo snapshot.
    out.m_bNotify = out.m_bSnapshot = out.m_nRemoved > 0;
    return out;
}

CListOutcome RemoveEntriesContaining(QStringList& list, QStringView text, int position, IProgressSink* sink) {
    CListOutcome out;
    // The size is filled in before the early return, so an empty list or a text with no terms
    // still reports the size, without notify or snapshot.
    out.m_nSize = list.size();
    CTermMatcher matcher(SplitTerms(text), position, false);
    if (list.isEmpty() || matcher.IsEmpty())
        return out;
    ListWalk::Filter(list, QStringLiteral("Removing Entries..."), sink, true, out,
                     [&](const QString& e) { return matcher.Matches(e); });
    out.m_bNotify = out.m_bSnapshot = out.m_nRemoved > 0;
    return out;
}

namespace {

// Failure function of KMP: fail[i] is the length of the longest proper
// border of t[0..i].
std::vector<int> BorderTable(QStringView t) {
    // Example: for "abab" the table is 0, 0, 1, 2.
    std::vector<int> fail(size_t(t.size()), 0);
    // k is the length of the border being extended; on a mismatch it falls back through shorter
    // borders until one can be extended or it reaches 0.
    for (qsizetype i = 1, k = 0; i < t.size(); ++i) {
        while (k > 0 && t[i] != t[k])
            k = fail[size_t(k - 1)];
        if (t[i] == t[k])
            ++k;
        fail[size_t(i)] = int(k);
    }
    return fail;
}

// Removes the first occurrence of t over and over while it stands inside e:
// not at index 0 and with at least one character after it. Occurrences all
// have t's length, so the first to start is the first to end: a left-to-right
// pass that keeps the text so far with its match state, and drops a match as
// soon as it completes, removes the same occurrences in one pass.
bool RemoveInnerOccurrences(const QString& e, QStringView t, const std::vector<int>& fail, QString& result) {
    const qsizetype n = e.size();
    // t is never empty here because SplitText skips empty pieces, and t[0] is read for the very
    // first character.
    const qsizetype lt = t.size();
    QString kept;
    kept.reserve(n);
    std::vector<int> state; // match length after each kept character
    state.reserve(size_t(n));
    bool changed = false;
    for (qsizetype j = 0; j < n; ++j) {
        const QChar c = e[j];
        // The match state resumes from the last kept character, so after a cut the text before the
        // removed occurrence can join what follows into a new occurrence. Example: e = "aabb", t =
        // "ab": "ab" completes at j = 2 with p = 1 and is cut, leaving "a" with state 1. The last
        // "b" then completes "ab" at p = 0, which ends the loop, giving "ab".
        qsizetype s = state.empty() ? 0 : state.back();
        while (s > 0 && t[s] != c)
            s = fail[size_t(s - 1)];
        if (t[s] == c)
            ++s;
        kept.append(c);
        state.push_back(int(s));
        if (s == lt) {
            // p is where the match starts in the current text, and len is that text's length: kept
            // characters plus those of e not yet read. A match at index 0, or with nothing after
            // it, ends the repetition, and the rest of e is copied unchanged. Example: e = "xab",
            // t = "ab": p = 1, len = 3, 1 >= 3 - 2, so nothing is cut.
            const qsizetype p = kept.size() - lt;
            const qsizetype len = kept.size() + (n - j - 1);
            if (p < 1 || p >= len - lt) {
                kept.append(QStringView(e).mid(j + 1));
                break;
            }
            // Dropping lt state entries together with the lt characters keeps state one-to-one
            // with kept.
            kept.chop(lt);
            state.resize(state.size() - size_t(lt));
            changed = true;
        }
    }
    if (changed)
        result = std::move(kept);
    return changed;
}

// One term at one position, applied to the entry's current text.
void CutTerm(QString& e, const QString& t, const std::vector<int>& fail, int position) {
    const qsizetype lt = t.size();
    if (position == PositionStart || position == PositionStartOrEnd) {
        qsizetype off = 0;
        // Strips back-to-back copies from the front. Example: "ababx" with "ab" loses two copies
        // and leaves "x"; for PositionStartOrEnd the end check then runs on that shortened text.
        while (off < e.size() && QStringView(e).mid(off).startsWith(t))
            off += lt;
        if (off > 0)
            e = e.mid(off);
    }
    if (position == PositionEnd || position == PositionStartOrEnd) {
        // The text left before the first occurrence holds no occurrence, so
        // one cut is all the repetition can do.
        const qsizetype p = e.indexOf(t);
        if (p >= 0 && p == e.size() - lt)
            e.truncate(p);
    }
    if (position == PositionMiddle) {
        const qsizetype p = e.indexOf(t);
        QString result;
        // The first occurrence must itself be inner before the pass runs, since the pass stops at
        // the first occurrence that is not.
        if (p >= 1 && p < e.size() - lt && RemoveInnerOccurrences(e, t, fail, result))
            e = std::move(result);
    }
    if (position == PositionAnywhere && e.contains(t))
        e.remove(t);
}

} // namespace

CListOutcome RemoveSubstrings(QStringList& list, QStringView text, int position, IProgressSink* sink) {
    CListOutcome out;
    out.m_nSize = list.size();
    const QStringList terms = SplitTerms(text);
    if (list.isEmpty() || terms.isEmpty())
        return out;
    // One slot per term keeps fails index-aligned with terms; tables are built only for the middle
    // position, the only one that runs the KMP pass.
    std::vector<std::vector<int>> fails;
    for (const QString& t : terms)
        fails.push_back(position == PositionMiddle ? BorderTable(t) : std::vector<int>());
    // Every cut needs an occurrence, so an entry holding no term stays as it is.
    CTermMatcher anyTerm(terms, PositionAnywhere, false);
    ListWalk::Rewrite(list, QStringLiteral("Cleaning Entries..."), sink, true, out,
                      [&](const QString& e, QString& result) {
                          if (!anyTerm.Matches(e))
                              return false;
                          result = e;
                          // Terms are applied in list order, each to the text the earlier ones
                          // left, so one term's cut can expose or break up another term's
                          // occurrence.
                          for (qsizetype i = 0; i < terms.size(); ++i)
                              CutTerm(result, terms[i], fails[size_t(i)], position);
                          // Every cut shortens the text because terms are never empty, so an equal
                          // length means nothing was cut.
                          return result.size() != e.size();
                      });
    // Reached only with entries and terms, so notify and snapshot are set even when no entry
    // changed.
    out.m_bNotify = out.m_bSnapshot = true;
    return out;
}

CListOutcome RemoveCharacters(QStringList& list, QStringView chars, int position, IProgressSink* sink) {
    CListOutcome out;
    out.m_nSize = list.size();
    // A set of 1000 characters or more is refused before the walk; the outcome carries only the
    // size.
    if (list.isEmpty() || chars.size() >= 1000)
        return out;
    const CCharSet set(chars);
    auto removeAll = [&](QStringView s, QString& into) {
        for (QChar c : s)
            if (!set.Contains(c))
                into.append(c);
    };
    ListWalk::Rewrite(list, QStringLiteral("Removing Characters..."), sink, false, out,
                      [&](const QString& e, QString& result) {
                          const QStringView v(e);
                          switch (position) {
                          case PositionStart:
                              result = e.mid(set.SpanStart(v));
                              break;
                          case PositionEnd:
                              result = e.left(set.SpanEnd(v));
                              break;
                          case PositionStartOrEnd: {
                              // The end is found first and the start is searched only within it,
                              // so an entry made wholly of set characters becomes empty instead of
                              // getting a start past its end.
                              const qsizetype end = set.SpanEnd(v);
                              const qsizetype start = set.SpanStart(v.left(end));
                              result = e.mid(start, end - start);
                              break;
                          }
                          case PositionAnywhere:
                              result.reserve(e.size());
                              removeAll(v, result);
                              break;
                          case PositionMiddle: {
                              // Here the leading and trailing runs of set characters stay, and
                              // only set characters between them go. Example: set "-", entry
                              // "-a-b-": end 4, start 1, giving "-" + "ab" + "-" = "-ab-".
                              const qsizetype end = set.SpanEnd(v);
                              if (end == 0)
                                  return false; // only set characters: unchanged
                              const qsizetype start = set.SpanStart(v);
                              result.reserve(e.size());
                              result.append(v.left(start));
                              removeAll(v.mid(start, end - start), result);
                              result.append(v.mid(end));
                              break;
                          }
                          default:
                              return false;
                          }
                          // Characters are only ever removed, so an unchanged length means none
                          // was taken out.
                          return result.size() != e.size();
                      });
    out.m_bNotify = out.m_bSnapshot = true;
    return out;
}

CListOutcome RemoveRepeatedCharacters(QStringList& list, IProgressSink* sink) {
    CListOutcome out;
    ListWalk::Rewrite(list, QStringLiteral("Removing Duplicate Characters..."), sink, false, out,
                      [](const QString& e, QString& result) { return ListWalk::CollapseRuns(e, result, 0); });
    out.m_bNotify = out.m_bSnapshot = true;
    return out;
}
