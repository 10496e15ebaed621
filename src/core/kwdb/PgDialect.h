#pragma once

#include <QString>

// The keyword database's conditions in PostgreSQL's terms.
namespace PgDialect {

// The expression folded A-Z to a-z, as the file's keyword column compares;
// for the keyword column this is the expression of its unique index.
QString Fold(const QString& expression);
// Databases made by earlier versions index translate(...) instead of
// lower(... COLLATE "C"); the same fold, but a statement must name the
// index's own expression. Set when such a database is opened.
void UseTranslateFold(bool translate);
// The keyword column as indexes and searches use it.
QString FoldedKeyword();

// A condition in the file's dialect, optionally followed by " ORDER BY
// [column] ASC|DESC": bracketed names become quoted names; "x Like
// 'pattern'" with the file's patterns ("%", "_", "[list]") becomes a LIKE
// with an explicit ESCAPE on the folded value (or a regular expression when
// the pattern has a character list); "[Keyword] = 'text'" compares folded.
// `orderBy` receives the ordering with the file's order of NULLs (first when
// ascending) and of the keyword column (A-Z folded, then by bytes), ties
// broken by "SID"; without an ordering, "SID" alone. Anything else of the
// text is passed on unchanged, for the server to accept or refuse.
void TranslateCondition(const QString& condition, QString& where, QString& orderBy);

// A LIKE pattern of the file (A-Z folded by the caller's choice) as a
// PostgreSQL LIKE pattern with "\" as its escape; false when it needs a
// regular expression (a character list) or is malformed (`malformed` set).
bool LikeToPg(const QString& pattern, QString& out, bool& malformed);
// The same pattern as an anchored regular expression; false when malformed.
bool LikeToRegex(const QString& pattern, QString& out);

} // namespace PgDialect
