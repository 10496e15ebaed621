/*
 * Keeps a list view's row selection as sorted, non-overlapping row spans rather than per-index
 * ranges. The select overloads reduce what they get to spans of the model's own rows and pass them
 * to Apply, which keeps a committed set plus the selection in progress and its command. Recompute
 * combines these into the effective spans read by IsRowSelected and the row count. Update reports
 * changes of the effective spans, and the model's insert, remove and reset signals shift or drop
 * the spans so they follow the rows.
 */
#include "gui/listui/CRowSelectionModel.h"

#include <algorithm>
#include <limits>

namespace {

using Spans = CRowSelectionModel::Spans;

// Walks the boundaries of both span lists once and keeps the rows for which
// `keep(inA, inB)` holds.
template <class Keep> Spans Combine(const Spans& a, const Spans& b, Keep keep) {
    // Stands for "no boundary left" in a list; when both lists reach it the loop ends. Both inputs
    // must be sorted and non-overlapping, as Normalize leaves them.
    constexpr qint64 kEnd = std::numeric_limits<qint64>::max();
    Spans out;
    out.reserve(a.size() + b.size());
    qsizetype i = 0, j = 0;
    bool inA = false, inB = false, inOut = false;
    qint64 start = 0;
    for (;;) {
        // A span's boundaries are its start and one past its end: (3,5) gives 3 and 6. The 64-bit
        // sum keeps a span ending at the largest int from overflowing.
        const qint64 nextA = i < a.size() ? (inA ? qint64(a[i].second) + 1 : a[i].first) : kEnd;
        const qint64 nextB = j < b.size() ? (inB ? qint64(b[j].second) + 1 : b[j].first) : kEnd;
        const qint64 p = qMin(nextA, nextB);
        if (p == kEnd)
            break;
        if (nextA == p) {
            if (inA)
                ++i;
            inA = !inA;
        }
        if (nextB == p) {
            if (inB)
                ++j;
            inB = !inB;
        }
        // Union of (1,3) and (2,6) meets boundaries 1, 2, 4 and 7; the kept state turns on at 1
        // and off at 7, giving (1,6).
        const bool now = keep(inA, inB);
        if (now && !inOut) {
            start = p;
            inOut = true;
        } else if (!now && inOut) {
            out.append({int(start), int(p - 1)});
            inOut = false;
        }
    }
    return out;
}

// Summed in 64 bits so large spans cannot overflow.
qint64 CountRows(const Spans& spans) {
    qint64 n = 0;
    for (const auto& s : spans)
        n += qint64(s.second) - s.first + 1;
    return n;
}

// Rows [first, first + count) inserted: later rows move down, a span that
// the insertion splits becomes two.
void ShiftForInsert(Spans& spans, int first, int count) {
    // Span (2,8) with 3 rows inserted at 5 becomes (2,4) and (8,11); the new rows are not
    // selected.
    Spans out;
    out.reserve(spans.size() + 1);
    for (const auto& s : spans) {
        if (s.second < first) {
            out.append(s);
        } else if (s.first >= first) {
            out.append({s.first + count, s.second + count});
        } else {
            out.append({s.first, first - 1});
            out.append({first + count, s.second + count});
        }
    }
    spans = std::move(out);
}

// Rows [first, last] removed: their selection goes, later rows move up.
void ShiftForRemove(Spans& spans, int first, int last) {
    // Spans (2,8) with rows 4..5 removed: Difference gives (2,3) and (6,8), the second moves up by
    // 2 to (4,6), and Normalize joins the two into (2,6).
    const int count = last - first + 1;
    Spans out = CRowSelectionModel::Difference(spans, {{first, last}});
    for (auto& s : out) {
        if (s.first > last) {
            s.first -= count;
            s.second -= count;
        }
    }
    CRowSelectionModel::Normalize(out);
    spans = std::move(out);
}

} // namespace

CRowSelectionModel::CRowSelectionModel(QAbstractItemModel* model, QObject* parent)
    : QItemSelectionModel(model, parent) {
    if (model) {
        connect(model, &QAbstractItemModel::rowsInserted, this, &CRowSelectionModel::OnRowsInserted);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &CRowSelectionModel::OnRowsRemoved);
        connect(model, &QAbstractItemModel::modelReset, this, &CRowSelectionModel::OnModelReset);
    }
}

void CRowSelectionModel::Normalize(Spans& spans) {
    // The sort is skipped when the spans are already in order.
    if (!std::is_sorted(spans.cbegin(), spans.cend()))
        std::sort(spans.begin(), spans.end());
    qsizetype out = 0;
    for (qsizetype i = 0; i < spans.size(); ++i) {
        // Reversed spans are dropped; overlapping or touching ones merge, so (1,3), (4,6) and
        // (5,9) become (1,9).
        if (spans[i].first > spans[i].second)
            continue;
        if (out > 0 && qint64(spans[i].first) <= qint64(spans[out - 1].second) + 1)
            spans[out - 1].second = qMax(spans[out - 1].second, spans[i].second);
        else
            spans[out++] = spans[i];
    }
    spans.resize(out);
}

Spans CRowSelectionModel::Union(const Spans& a, const Spans& b) {
    return Combine(a, b, [](bool x, bool y) { return x || y; });
}

Spans CRowSelectionModel::Difference(const Spans& a, const Spans& b) {
    return Combine(a, b, [](bool x, bool y) { return x && !y; });
}

Spans CRowSelectionModel::SymmetricDifference(const Spans& a, const Spans& b) {
    return Combine(a, b, [](bool x, bool y) { return x != y; });
}

bool CRowSelectionModel::IsRowSelected(int row) const {
    // The last span starting at or before the row.
    auto it = std::upper_bound(m_Effective.cbegin(), m_Effective.cend(), row,
                               [](int r, const QPair<int, int>& s) { return r < s.first; });
    // With spans (2,4) and (8,9), row 6 finds (2,4) and lies past its end, so it is not selected.
    return it != m_Effective.cbegin() && row <= (it - 1)->second;
}

void CRowSelectionModel::Clip(Spans& spans) const {
    // With 10 rows, (-3,2) and (8,15) become (0,2) and (8,9), and spans wholly outside are
    // removed; without a model every span goes.
    const int rows = model() ? model()->rowCount() : 0;
    Normalize(spans);
    while (!spans.isEmpty() && spans.last().first >= rows)
        spans.removeLast();
    if (!spans.isEmpty())
        spans.last().second = qMin(spans.last().second, rows - 1);
    qsizetype skip = 0;
    while (skip < spans.size() && spans[skip].second < 0)
        ++skip;
    spans.remove(0, skip);
    if (!spans.isEmpty())
        spans.first().first = qMax(0, spans.first().first);
}

void CRowSelectionModel::SetRanges(Spans spans) {
    // Replaces the whole selection, including any selection in progress, and reports the change
    // like a select call.
    const Spans before = m_Effective;
    Clip(spans);
    m_Committed = std::move(spans);
    m_Current.clear();
    m_CurrentCommand = NoUpdate;
    Update(before);
}

void CRowSelectionModel::ClearRows() {
    SetRanges({});
}

void CRowSelectionModel::select(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) {
    Spans spans;
    if (index.isValid() && index.model() == model())
        spans.append({index.row(), index.row()});
    Apply(std::move(spans), command);
}

void CRowSelectionModel::select(const QItemSelection& selection,
                                QItemSelectionModel::SelectionFlags command) {
    Spans spans;
    spans.reserve(selection.size());
    for (const QItemSelectionRange& r : selection)
        if (r.isValid() && r.model() == model())
            spans.append({r.top(), r.bottom()});
    Apply(std::move(spans), command);
}

void CRowSelectionModel::Apply(Spans spans, QItemSelectionModel::SelectionFlags command) {
    if (command == NoUpdate)
        return;
    const Spans before = m_Effective;
    Clip(spans);
    if (command & Clear) {
        m_Committed.clear();
        m_Current.clear();
        m_CurrentCommand = NoUpdate;
    }
    // Without Current the selection in progress is settled first; with it,
    // the new spans replace the one in progress.
    if (!(command & Current)) {
        Recompute();
        m_Committed = m_Effective;
        m_Current.clear();
        m_CurrentCommand = NoUpdate;
    }
    // A command without Toggle, Select or Deselect leaves nothing in progress, so Clear alone
    // empties the selection.
    if (command & (Toggle | Select | Deselect)) {
        // Repeated Select|Current calls, as during a drag, each replace the spans in progress, so
        // rows leave the selection again when the range shrinks.
        m_Current = std::move(spans);
        m_CurrentCommand = command;
    }
    Update(before);
}

void CRowSelectionModel::Recompute() {
    // Select is checked before Deselect and Toggle, so it wins when several are set.
    if (m_Current.isEmpty())
        m_Effective = m_Committed;
    else if (m_CurrentCommand & Select)
        m_Effective = Union(m_Committed, m_Current);
    else if (m_CurrentCommand & Deselect)
        m_Effective = Difference(m_Committed, m_Current);
    else if (m_CurrentCommand & Toggle)
        m_Effective = SymmetricDifference(m_Committed, m_Current);
    else
        m_Effective = m_Committed;
    m_nCount = CountRows(m_Effective);
}

void CRowSelectionModel::Update(const Spans& before) {
    Recompute();
    if (m_Effective == before)
        return;
    // True when at least one row is selected now that was not before.
    const bool added = !Difference(m_Effective, before).isEmpty();
    Q_EMIT RowsSelectionChanged(added);
    // Views repaint on this; the spans themselves are not handed out as
    // index ranges.
    Q_EMIT selectionChanged(QItemSelection(), QItemSelection());
}

void CRowSelectionModel::clear() {
    ClearRows();
    // The rows are cleared and reported before the base class clears its own state.
    QItemSelectionModel::clear();
}

void CRowSelectionModel::reset() {
    // Unlike clear, the spans are dropped without this class emitting any signal.
    m_Committed.clear();
    m_Current.clear();
    m_CurrentCommand = NoUpdate;
    Recompute();
    QItemSelectionModel::reset();
}

void CRowSelectionModel::OnRowsInserted(const QModelIndex& parent, int first, int last) {
    // Only top-level rows carry a selection here.
    if (parent.isValid())
        return;
    const int count = last - first + 1;
    ShiftForInsert(m_Committed, first, count);
    ShiftForInsert(m_Current, first, count);
    // An insertion moves selected rows but selects or deselects none, so nothing is emitted.
    Recompute();
}

void CRowSelectionModel::OnRowsRemoved(const QModelIndex& parent, int first, int last) {
    if (parent.isValid())
        return;
    const Spans before = m_Effective;
    ShiftForRemove(m_Committed, first, last);
    ShiftForRemove(m_Current, first, last);
    Recompute();
    // Only a change in the count is reported: removing selected rows emits, while removing
    // unselected ones only moves the spans.
    if (m_nCount != CountRows(before))
        Q_EMIT RowsSelectionChanged(false);
}

void CRowSelectionModel::OnModelReset() {
    // A reset reports a change only when rows were selected before it.
    const bool had = !m_Effective.isEmpty();
    m_Committed.clear();
    m_Current.clear();
    m_CurrentCommand = NoUpdate;
    Recompute();
    if (had)
        Q_EMIT RowsSelectionChanged(false);
}
