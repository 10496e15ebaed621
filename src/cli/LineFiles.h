#pragma once

#include "project/ListTypes.h"

#include <QString>
#include <QStringList>

// Plain keyword lists on the command line: one entry per line, read whole and
// written in large UTF-8 blocks.
namespace Cli {

// The entries of `text` as Add takes them: the pieces between runs of carriage
// returns and line feeds, empty pieces skipped. Each entry refers to the
// characters of `text` instead of copying them (an entry the operation
// rewrites gets its own copy), so `text` must stay alive and unchanged for as
// long as the list or any entry taken from it.
QStringList SplitSharedLines(const QString& text);

// Writes the entries, or only those of `rows` (ascending, within the list),
// one per line as UTF-8: to `path` through a file that replaces it only when
// complete, or to standard output when `path` is empty. Prints the error and
// returns false when the text could not be written.
bool WriteLines(const QStringList& list, const RowList* rows, const QString& path);

} // namespace Cli
