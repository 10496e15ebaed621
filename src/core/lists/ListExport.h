#pragma once

#include "core/lists/ListTypes.h"

#include <QString>
#include <QStringList>
#include <QStringView>

class IProgressSink;

// Writing a list, or its selected rows, elsewhere: as text for a file or the
// clipboard, or into another list of the project. Entries are written as they
// are, without quoting or escaping, each followed by the form's separator.

enum ExportForm : int {
    ExportLinesAll = 0,      // CR LF after each entry
    ExportLinesSelected = 1, // CR LF
    ExportCommaAll = 2,      // ", "
    ExportCommaSelected = 3, // "," (no space)
    ExportTabAll = 4,        // tab
    ExportTabSelected = 5,   // tab
};

enum ExportResult : int {
    ExportWritten = 0,
    ExportEmpty = 1,  // nothing to write: no file is made
    ExportFailed = 2, // the file could not be written; any earlier file is untouched
};

QStringView ExportSeparator(int form);
bool IsSelectedForm(int form);

// Every entry followed by the separator ("Converting List..."); a cancel
// keeps the text built so far. Returns the text's length.
qsizetype JoinWithProgress(const QStringList& list, QStringView separator, QString& text,
                           IProgressSink* sink = nullptr, bool* cancelled = nullptr);
// The entries of the given rows in row order (ascending, repeats and rows out
// of range ignored), each followed by the separator.
QString JoinSelected(const QStringList& list, const RowList& rows, QStringView separator);
// The text of an export form: all entries with progress, or the selected rows.
QString BuildExportText(const QStringList& list, int form, const RowList& rows = {},
                        IProgressSink* sink = nullptr);

// Writes UTF-16LE text after the byte-order mark FF FE, exactly as given, to
// a temporary file beside `path` that replaces it only once complete.
bool WriteUtf16TextFile(const QString& path, QStringView text);
// An export form to a file; an empty text writes nothing.
ExportResult ExportToFile(const QStringList& list, int form, const RowList& rows, const QString& path,
                          IProgressSink* sink = nullptr);

// Appends all entries of `source` (or the selected rows, in row order) to
// `target`. Nothing happens without a target or when it is the source itself.
// The outcome is the target's: notify it with a snapshot.
CListOutcome ExportToList(const QStringList& source, QStringList* target, bool selectedOnly = false,
                          const RowList& rows = {});
// Appends keywords chosen elsewhere (research results) to a list; notifies
// with a snapshot when there were any.
CListOutcome AppendEntries(QStringList& target, const QStringList& entries);
