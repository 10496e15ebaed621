#pragma once

#include "core/lists/ListTypes.h"

#include <QString>

// One line that says what a list operation did, for the status bar: how many
// entries were removed, added or changed and how many the list holds now.
// Empty when the operation did not touch the list.
QString ListOutcomeSummary(const CListOutcome& outcome, qsizetype listSize);

// A count with its noun, thousands grouped: "1 row", "11,601 rows".
QString CountText(qsizetype n, QStringView one, QStringView many);
// "11,601 rows written to /home/a/keywords.csv."
QString FileWrittenSummary(qsizetype n, QStringView one, QStringView many, const QString& path);
// "120 keywords sent to "My Primary Keywords"; 340 entries in the list."
QString SentToListSummary(qsizetype sent, const QString& listName, qsizetype listSize);
