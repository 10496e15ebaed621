#pragma once

#include <QList>
#include <QStringList>

// One keyword list with its undo history. The strings are the list itself;
// the snapshots share their data with it until either side changes, so a
// snapshot of an unchanged list costs nothing.
class CUndoStringArray : public QStringList {
public:
    CUndoStringArray() = default;

    // Pushes a copy of the current strings as the newest snapshot, keeping at
    // most m_nMaxUndo.
    void SaveUndoState();
    // Restores the snapshot before the newest; false when fewer than two exist.
    bool Undo();
    bool CanUndo() const { return m_UndoStack.size() >= 2; }
    void ClearUndo() { m_UndoStack.clear(); }
    // Starts a new history whose only snapshot is the current content, so the
    // first change after it can be undone.
    void ResetUndo() {
        m_UndoStack.clear();
        SaveUndoState();
    }
    qsizetype UndoDepth() const { return m_UndoStack.size(); }

    QStringList& Strings() { return *this; }
    const QStringList& Strings() const { return *this; }

    int m_nMaxUndo = 16;

private:
    QList<QStringList> m_UndoStack; // newest first
};
