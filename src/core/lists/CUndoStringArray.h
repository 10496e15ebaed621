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
    // most m_nMaxUndo. A new change ends the steps that could be redone.
    void SaveUndoState();
    // Restores the snapshot before the newest; false when fewer than two exist.
    // The snapshot left becomes the first step Redo brings back.
    bool Undo();
    // Brings back the snapshot the last Undo left; false when there is none.
    bool Redo();
    bool CanUndo() const { return m_UndoStack.size() >= 2; }
    bool CanRedo() const { return !m_RedoStack.isEmpty(); }
    void ClearUndo() {
        m_UndoStack.clear();
        m_RedoStack.clear();
    }
    // Starts a new history whose only snapshot is the current content, so the
    // first change after it can be undone.
    void ResetUndo() {
        ClearUndo();
        SaveUndoState();
    }
    qsizetype UndoDepth() const { return m_UndoStack.size(); }

    QStringList& Strings() { return *this; }
    const QStringList& Strings() const { return *this; }

    int m_nMaxUndo = 16;

private:
    QList<QStringList> m_UndoStack; // newest first
    QList<QStringList> m_RedoStack; // the next step to redo first
};
