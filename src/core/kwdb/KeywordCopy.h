#pragma once

#include <QString>

class IProgressSink;

// Copies a whole keyword database, file or server, into a new one at
// another address (file or server): every column in its order and type,
// every row with its SID, and the SID counter, so that imports into the
// copy number rows as they would have in the original. A file is written
// beside the target and renamed over it when complete; on a server the rows
// go in one transaction. `replace` allows an existing target to be
// replaced. Returns false with `why` set on failure.
bool CopyKeywordDatabase(const QString& from, const QString& to, bool replace, IProgressSink* progress,
                         QString& why, qint64& rows);
