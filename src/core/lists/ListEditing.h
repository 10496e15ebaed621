#pragma once

#include "core/lists/ListTypes.h"

#include <QString>
#include <QStringList>
#include <QStringView>

class CUndoStringArray;
class IProgressSink;

// Basic editing of a keyword list and the helpers every list operation
// shares. A walk reports to `sink` (may be null) and, when the sink cancels,
// stops after the current entry and leaves the rest as it was.

namespace ListTexts {
inline constexpr QStringView kKeywordDelimiters = u"\r\n";
inline constexpr QStringView kTermDelimiters = u"\r\n\t";
inline constexpr QStringView kDuplicateTrimChars = u"\t\r\n ";
inline constexpr QStringView kDeleteAllQuestion = u"Delete all entries?";
inline constexpr QStringView kNoDuplicatesFound = u"No duplicates found";
// "%d duplicate entries removed." with the number filled in.
QString DuplicatesRemoved(qsizetype count);
} // namespace ListTexts

// Appends the pieces of `text` between runs of `delimiters` to `array`
// (empty pieces skipped, nothing trimmed); returns the array's size.
qsizetype SplitText(QStringView text, QStringList& array, QStringView delimiters);
// The terms of a typed text: pieces between carriage returns, line feeds and tabs.
QStringList SplitTerms(QStringView text);
// Every item followed by the separator, the last one too.
QString JoinText(const QStringList& array, QStringView separator);

// SplitText with progress ("Extracting Data..."). m_nSize is the list's size;
// notifies whenever the list is not empty afterwards, which is how Add,
// Import and Paste end (pieces added before a cancel count).
CListOutcome AddKeywordsFromText(QStringView text, QStringList& list,
                                 QStringView delimiters = ListTexts::kKeywordDelimiters,
                                 IProgressSink* sink = nullptr);
// Import: ReadTextFile, then AddKeywordsFromText at line breaks.
// m_bFailed when the file could not be opened (the notify rule still holds).
CListOutcome ImportKeywords(const QString& path, QStringList& list, IProgressSink* sink = nullptr);

// Reads a whole text file: UTF-16LE after an FF FE byte-order mark, UTF-16BE
// after FE FF,
// otherwise UTF-8 (a UTF-8 byte-order mark is dropped), or Windows-1252 when
// the bytes are not valid UTF-8. Returns the number of characters read, 0 when
// the file cannot be opened.
qsizetype ReadTextFile(const QString& path, QString& text);
// The decoding of ReadTextFile, for bytes already read.
QString DecodeTextBytes(const QByteArray& bytes);

// Removes the characters of `chars` from the end, then the start, of every
// entry ("Trimming Entries..."). Notifies with a snapshot (the broad-match
// command ends so); an empty list or set returns at once.
CListOutcome TrimEntries(QStringList& list, QStringView chars, IProgressSink* sink = nullptr);
// Collapses every run of spaces within the first 256 characters of each entry
// to one space; the rest of a longer entry is kept as it is ("Removing
// Duplicate Spaces..."). Notifies with a snapshot.
CListOutcome CollapseRepeatedSpaces(QStringList& list, IProgressSink* sink = nullptr);
// Sorts ignoring case (A-Z only) and keeps one of each group of equal
// entries: the first in list order. Returns the list's size.
qsizetype RemoveDuplicates(QStringList& list);

// The "Duplicate" command: TrimEntries (tab, CR, LF, space),
// CollapseRepeatedSpaces, RemoveDuplicates. m_strMessage is the text to show;
// m_nRemoved the duplicates removed.
CListOutcome RemoveDuplicateKeywords(QStringList& list, IProgressSink* sink = nullptr);

// Deletes the given rows (any order; repeats and rows out of range ignored).
CListOutcome DeleteSelected(QStringList& list, const RowList& rows);
// Empties a non-empty list when the caller's kDeleteAllQuestion was answered Yes.
CListOutcome DeleteAll(QStringList& list, bool confirmed);
// Undo on the list; when it went back, notifies without a snapshot.
CListOutcome UndoList(CUndoStringArray& list);
// Redo on the list; when it went forward, notifies without a snapshot.
CListOutcome RedoList(CUndoStringArray& list);
