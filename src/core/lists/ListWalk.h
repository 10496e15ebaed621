#pragma once

#include "core/lists/ListTypes.h"
#include "core/util/IProgressSink.h"

#include <QStringList>

#include <algorithm>
#include <vector>

// The two walks most list operations are made of. Each entry is processed,
// the progress reported and the sink asked whether to stop; a stop leaves the
// entries not yet reached as they were. Walking backwards, those are the
// front of the list.
namespace ListWalk {

// Rewrites entries: fn(const QString& entry, QString& result) returns true
// when the entry becomes `result`. Unchanged entries keep sharing their data.
template <typename Fn>
void Rewrite(QStringList& list, const QString& status, IProgressSink* sink, bool backwards, CListOutcome& out,
             Fn&& fn) {
    const qsizetype n = list.size();
    CProgressTicker ticker(sink, n, status);
    QString result;
    for (qsizetype k = 0; k < n; ++k) {
        const qsizetype i = backwards ? n - 1 - k : k;
        result = QString();
        if (fn(std::as_const(list).at(i), result) && result != std::as_const(list).at(i)) {
            list[i] = std::move(result);
            ++out.m_nModified;
            out.m_bChanged = true;
        }
        if (!ticker.Step(k + 1)) {
            out.m_bCancelled = k + 1 < n;
            break;
        }
    }
    out.m_nSize = list.size();
}

// Marks entries for removal: pred(const QString& entry) returns true to
// remove it. The survivors keep their order; the list is rebuilt once.
template <typename Pred>
void Filter(QStringList& list, const QString& status, IProgressSink* sink, bool backwards, CListOutcome& out,
            Pred&& pred) {
    const qsizetype n = list.size();
    std::vector<bool> remove(size_t(n), false);
    qsizetype removed = 0;
    CProgressTicker ticker(sink, n, status);
    for (qsizetype k = 0; k < n; ++k) {
        const qsizetype i = backwards ? n - 1 - k : k;
        if (pred(std::as_const(list).at(i))) {
            remove[size_t(i)] = true;
            ++removed;
        }
        if (!ticker.Step(k + 1)) {
            out.m_bCancelled = k + 1 < n;
            break;
        }
    }
    if (removed > 0) {
        QStringList kept;
        kept.reserve(n - removed);
        for (qsizetype i = 0; i < n; ++i)
            if (!remove[size_t(i)])
                kept.append(std::as_const(list).at(i));
        list = std::move(kept);
        out.m_nRemoved += removed;
        out.m_bChanged = true;
    }
    out.m_nSize = list.size();
}

} // namespace ListWalk

namespace ListWalk {

// Collapses each run of one repeated character within the first 256
// characters of `e` to a single one: runs of `only`, or of any character when
// `only` is 0. The rest of a longer entry is kept as it is.
inline bool CollapseRuns(const QString& e, QString& result, char16_t only) {
    const qsizetype head = std::min<qsizetype>(e.size(), 256);
    const QChar* p = e.constData();
    auto repeated = [&](qsizetype i) { return p[i] == p[i + 1] && (only == 0 || p[i].unicode() == only); };
    qsizetype first = -1;
    for (qsizetype i = 0; i + 1 < head && first < 0; ++i)
        if (repeated(i))
            first = i;
    if (first < 0)
        return false;
    result.clear();
    result.reserve(e.size());
    result.append(p, first);
    for (qsizetype i = first; i < head; ++i)
        if (!(i + 1 < head && repeated(i)))
            result.append(p[i]);
    result.append(p + head, e.size() - head);
    return true;
}

} // namespace ListWalk
