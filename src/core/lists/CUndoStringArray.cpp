#include "core/lists/CUndoStringArray.h"

void CUndoStringArray::SaveUndoState() {
    m_UndoStack.prepend(Strings());
    while (m_UndoStack.size() > m_nMaxUndo)
        m_UndoStack.removeLast();
}

bool CUndoStringArray::Undo() {
    if (m_UndoStack.size() < 2)
        return false;
    m_UndoStack.removeFirst();
    Strings() = m_UndoStack.first();
    return true;
}
