#pragma once

#include "cli/SharedLines.h"
#include "core/lists/ListTypes.h"

#include <QString>
#include <QStringList>

// Plain keyword lists on the command line: one entry per line, read whole and
// written in large UTF-8 blocks.
namespace Cli {

// Reads a whole list file, or standard input for "-", as a text file is read
// (DecodeTextBytes): UTF-16 after a byte-order mark, otherwise UTF-8, or
// Windows-1252 when the bytes are not UTF-8. Prints the error and returns
// false when it cannot be read.
bool ReadListText(const QString& path, QString& text);

// Writes the entries, or only those of `rows` (ascending, within the list),
// one per line as UTF-8: to `path` through a file that replaces it only when
// complete, or to standard output when `path` is empty. Prints the error and
// returns false when the text could not be written.
bool WriteLines(const QStringList& list, const RowList* rows, const QString& path);

} // namespace Cli
