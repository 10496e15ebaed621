#pragma once

#include "core/lists/ListTypes.h"

#include <QStringList>
#include <QStringView>

// Choosing rows of a list. Selecting never changes the list: each returns
// the rows that make up the whole new selection, ascending.

// Rows whose entry, trimmed of white space, has a word count that compares
// with n as the comparison code says.
RowList SelectByWordCount(const QStringList& list, int n, int comparison);
// Rows in which some term of `text` (split with SplitTerms) stands at the
// position, ignoring case (A-Z/a-z only). Start or end (4) is accepted too.
RowList SelectContaining(const QStringList& list, QStringView text, int position);
