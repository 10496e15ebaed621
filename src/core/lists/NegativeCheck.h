#pragma once

#include "core/lists/ListTypes.h"

#include <QList>
#include <QString>
#include <QStringList>

class IProgressSink;

// Which entries of a list the negative keywords would block, read with the
// match types of the list operations: "phrase" blocks an entry holding its
// words together in that order, [exact] one whose words are exactly its
// words, and a bare negative (broad) one holding all its words in any order.
// Words are split at white space and compared A-Z folded; an entry's own
// match marks are ignored.

struct CBlockedEntry {
    qsizetype m_nEntry = -1;    // index in the list
    qsizetype m_nNegative = -1; // index of the first negative (in list order) that blocks it
};

struct CNegativeCheck {
    QList<CBlockedEntry> m_Blocked; // in list order
    bool m_bCancelled = false;
};

// The match type of a negative as written: 0 phrase, 1 exact, 2 broad (MatchType).
int NegativeMatchType(QStringView negative);
CNegativeCheck FindBlockedEntries(const QStringList& list, const QStringList& negatives,
                                  IProgressSink* sink = nullptr);
// Removes the blocked entries from the list. Notifies with a snapshot when
// some were removed.
CListOutcome RemoveBlockedEntries(QStringList& list, const CNegativeCheck& check);
