#pragma once

#include <QByteArrayList>
#include <QByteArrayView>

class CLineFileWriter;
class IProgressSink;

namespace Cli {

// The most terms RemoveLinesContaining takes: it reads the text once per term.
inline constexpr qsizetype kMaxInPlaceTerms = 4;

// remove-containing --position anywhere on a list that is UTF-8 throughout,
// done on its bytes: the entries (the pieces between carriage returns and
// line feeds, empty pieces skipped) that hold none of `terms` (UTF-8, without
// line breaks) go to `out` one per line, as the list operation writes them.
// The text is searched a block at a time for the terms themselves, and the
// lines between the entries removed are handed on where they stand, so an
// entry costs nothing of its own unless its block has a carriage return or an
// empty line. `text` starts after any byte-order mark and must outlive `out`'s
// Finish. False when a write failed (said already).
bool RemoveLinesContaining(QByteArrayView text, const QByteArrayList& terms, CLineFileWriter& out,
                           IProgressSink* sink);

// replace on a list that is UTF-8 throughout, done on its bytes in the same
// way: every place of `find` (UTF-8, without line breaks) in an entry, left
// to right, gives way to `with`, and the entries go to `out` one per line.
bool ReplaceInLines(QByteArrayView text, QByteArrayView find, QByteArrayView with, CLineFileWriter& out,
                    IProgressSink* sink);

} // namespace Cli
