#pragma once

#include <QList>
#include <QString>

// Codes shared by the list operations and the dialogs that collect their
// parameters. Operations take them as plain ints, so a stored or typed code
// goes straight through; a code outside the range matches nothing.

// Where a term or a character must stand in an entry.
enum ListPosition : int {
    PositionStart = 0,
    PositionEnd = 1,
    PositionMiddle = 2,
    PositionAnywhere = 3,
    PositionStartOrEnd = 4,
};

// How an entry's word count compares with N.
enum WordComparison : int {
    CompareLess = 0,
    CompareEqual = 1,
    CompareMore = 2,
};

// Row indices of a list, ascending.
using RowList = QList<qsizetype>;

// What a list operation did, and what its caller owes the document: when
// m_bNotify is set, the document hears that the list changed and, with
// m_bSnapshot, the list saves an undo state (ApplyListOutcome does both).
struct CListOutcome {
    qsizetype m_nSize = 0;     // the list's size afterwards
    qsizetype m_nAdded = 0;    // entries appended
    qsizetype m_nRemoved = 0;  // entries taken out
    qsizetype m_nModified = 0; // entries rewritten to a different text
    bool m_bChanged = false;   // the entries or their order differ from before
    bool m_bNotify = false;
    bool m_bSnapshot = false;
    bool m_bCancelled = false; // the walk stopped early; the rest is as it was
    bool m_bFailed = false;    // an input could not be read
    QString m_strMessage;      // the text the command shows afterwards, if any
};
