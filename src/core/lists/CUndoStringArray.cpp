#include "core/lists/CUndoStringArray.h"

// Keeps the newest undo snapshot equal to the list's content: Undo moves it to the redo stack and
// restores the one below, Redo moves it back.
void CUndoStringArray::SaveUndoState() {
    m_RedoStack.clear();
    m_UndoStack.prepend(Strings());
    while (m_UndoStack.size() > m_nMaxUndo)
        m_UndoStack.removeLast();
}

bool CUndoStringArray::Undo() {
    if (m_UndoStack.size() < 2)
        return false;
    m_RedoStack.prepend(m_UndoStack.takeFirst());
    Strings() = m_UndoStack.first();
    return true;
}

bool CUndoStringArray::Redo() {
    if (m_RedoStack.isEmpty())
        return false;
    m_UndoStack.prepend(m_RedoStack.takeFirst());
    Strings() = m_UndoStack.first();
    return true;
}
