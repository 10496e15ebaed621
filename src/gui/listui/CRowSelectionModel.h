#pragma once

#include <QItemSelectionModel>
#include <QList>
#include <QPair>

// The selection of a report list, kept as sorted spans of whole rows instead
// of Qt's persistent index ranges: selecting every third row of a million
// costs a list of spans, not a persistent index per range, and asking
// whether a row is selected is a binary search.
//
// The view's own selection handling goes through the virtual select()
// overloads, with their Clear / Select / Deselect / Toggle / Current
// meaning; Qt's non-virtual queries (isSelected, selection, hasSelection)
// do not see these spans, so the lists ask IsRowSelected and Ranges.
class CRowSelectionModel : public QItemSelectionModel {
    Q_OBJECT
public:
    using Spans = QList<QPair<int, int>>; // [first, last] row spans

    explicit CRowSelectionModel(QAbstractItemModel* model, QObject* parent = nullptr);

    // Sorted, non-overlapping, non-adjacent.
    const Spans& Ranges() const { return m_Effective; }
    qint64 SelectedCount() const { return m_nCount; }
    bool IsRowSelected(int row) const;
    bool HasSelectedRows() const { return !m_Effective.isEmpty(); }
    // Replaces the selection; spans are sorted, joined and kept to the rows
    // of the model.
    void SetRanges(Spans spans);
    void ClearRows();

    void select(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override;
    void select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) override;
    void clear() override;
    void reset() override;

    // Sorts and joins overlapping or adjacent spans.
    static void Normalize(Spans& spans);
    static Spans Union(const Spans& a, const Spans& b);
    static Spans Difference(const Spans& a, const Spans& b);
    static Spans SymmetricDifference(const Spans& a, const Spans& b);

Q_SIGNALS:
    // The selected rows changed; `rowsAdded` when some row became selected.
    void RowsSelectionChanged(bool rowsAdded);

private:
    void Apply(Spans spans, QItemSelectionModel::SelectionFlags command);
    void Update(const Spans& before);
    void Recompute();
    void Clip(Spans& spans) const;
    void OnRowsInserted(const QModelIndex& parent, int first, int last);
    void OnRowsRemoved(const QModelIndex& parent, int first, int last);
    void OnModelReset();

    Spans m_Committed;
    Spans m_Current; // the selection in progress (a drag, a shift move)
    QItemSelectionModel::SelectionFlags m_CurrentCommand = QItemSelectionModel::NoUpdate;
    Spans m_Effective;
    qint64 m_nCount = 0;
};
