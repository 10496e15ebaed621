#pragma once

#include "core/lists/ListTypes.h"

#include <QStringList>
#include <QStringView>

class IProgressSink;

// Removing entries by word count or content, and cutting characters,
// substrings and repetitions out of entries. None of them sorts the list or
// drops entries that become empty. Terms are typed text split at CR, LF and
// tab (SplitTerms); all comparisons here are exact and case-sensitive, and a
// term matches wherever its characters occur.

namespace ListTexts {
inline constexpr QStringView kRemoveRepeatedQuestion =
    u"This will remove all repeated characters.\n\nExample: 'accommodate' will become 'acomodate'\n\nAre you "
    u"sure?";
} // namespace ListTexts

// Words in the first 256 characters; only the space separates words.
int CountWords(QStringView text);
// Whether `words` compares with n as the comparison code says.
bool CompareWordCount(int words, int n, int comparison);

// Deletes entries whose word count (leading and trailing white space
// ignored) compares with n ("Removing Entries..."). Notifies with a snapshot
// only when the size changed.
CListOutcome RemoveByWordCount(QStringList& list, int n, int comparison, IProgressSink* sink = nullptr);
// Deletes entries in which some term stands at the position ("Removing
// Entries..."). Notifies with a snapshot only when the size changed.
CListOutcome RemoveEntriesContaining(QStringList& list, QStringView text, int position,
                                     IProgressSink* sink = nullptr);
// Cuts the terms, in order, out of every entry at the position ("Cleaning
// Entries..."). Notifies with a snapshot whenever there were entries and terms.
CListOutcome RemoveSubstrings(QStringList& list, QStringView text, int position,
                              IProgressSink* sink = nullptr);
// Removes the characters of `chars` from every entry at the position
// ("Removing Characters..."). Nothing happens for an empty list or a set of
// 1000 characters or more. Notifies with a snapshot (the command then updates
// the views once more, without one).
CListOutcome RemoveCharacters(QStringList& list, QStringView chars, int position,
                              IProgressSink* sink = nullptr);
// Collapses runs of an equal character within the first 256 characters of
// every entry ("Removing Duplicate Characters..."); the caller has asked
// kRemoveRepeatedQuestion. Notifies with a snapshot.
CListOutcome RemoveRepeatedCharacters(QStringList& list, IProgressSink* sink = nullptr);
