#pragma once

#include "core/util/CsvField.h"

#include <QList>
#include <QString>
#include <QStringList>

class IProgressSink;

// Sorting the entries of a keyword list into groups by the words they share.

struct CKeywordGroup {
    QString m_strName;    // the shared word (folded A-Z), or UngroupedName
    QStringList m_Entries; // in list order
};

struct CKeywordGrouping {
    // Largest first, equal sizes by name; "(ungrouped)" last when not empty.
    QList<CKeywordGroup> m_Groups;
    bool m_bCancelled = false;
    qsizetype GroupedCount() const; // entries outside "(ungrouped)"
};

inline const QString UngroupedName = QStringLiteral("(ungrouped)");

// Words of an entry for grouping: split at white space, match-type marks and
// punctuation, folded A-Z, each once.
QStringList GroupingWords(QStringView entry);

// A word shared by at least `minShare` entries qualifies unless it is a stop
// word or a word of `baseKeyword` (compared A-Z folded). Each entry joins the
// group of its rarest qualifying word (equal counts: the word first in folded
// order); entries without one are "(ungrouped)". Empty groups are not listed.
CKeywordGrouping GroupKeywords(const QStringList& list, const QString& baseKeyword, int minShare,
                               const QStringList& stopWords, IProgressSink* sink = nullptr);

// "group,keyword" lines with a header, each field quoted when it needs to be
// and guarded against formulas unless `cells` is Raw (CsvText::Field).
QString GroupingCsv(const CKeywordGrouping& grouping, CsvText::Cells cells = CsvText::Cells::Guarded);
