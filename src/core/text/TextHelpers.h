#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>

// String helpers shared by the fetch engine, the page parsers and the keyword
// database: page bytes to text, entity decoding, marker extraction and span
// removal, URL helpers and the small word tests of the result statistics. Free functions without
// state, safe to call from any thread.
//
// Marker searches ignore case: A-Z and the Latin-1 capitals U+00C0..U+00DE
// (not U+00D7) fold to their small letters, nothing else. Replacements and
// the entity table are case-sensitive.

// ---- Tables (their order is part of the behaviour) ----

struct HtmlEntityRow {
    QStringView search;
    QStringView replacement;
};
// A reference the table names (numeric ones by their value) becomes the
// row's replacement; a one-character row replaces that character as written.
extern const std::array<HtmlEntityRow, 48> HtmlEntityTable;

// Characters that ReplacePunctuationWithSpaces turns into spaces.
extern const std::array<char16_t, 32> PunctuationCharacters;

// Space-separated stop words; the text starts with a space so every word but
// the last (a comma that never matches) is enclosed in spaces.
inline constexpr QStringView StopWordList =
    u" while more said similar cached per _ co inc edu including I'm than says reported based com net org"
    u" 000 why llc us into let's 's s' 't 00 don't their his them they have ltd doesn't does its too im en"
    u" und la de at where how can from so will was any did be has that this my you with our your get want"
    u" we up if all not as also do no me only in an is for are the but i or to and of it he she her his on"
    u" \u2022 by 0 1 2 3 4 5 6 7 8 9 a b c d e f g h i j k l m n o p q r s t u v w x y z $ #183 nbsp ,";

struct CharsetRow {
    QStringView literal;
    int codePage;
};
// Tried in order; the first literal found anywhere (ignoring case) wins.
extern const std::array<CharsetRow, 30> CharsetTable;

// Copied unencoded by UrlEncode, as are ASCII letters and digits.
inline constexpr QStringView UrlSafeCharacters = u"$&+,./:;=?@-_!*()'%";

// ---- Character-set conversion ----

// Code page of the first charset-table literal found in the text, 0 if none.
int CodePageFromCharset(const QString& text);

// Converts the bytes up to the first NUL (or all of them) from the code page
// to text and assigns it to out. A code page without a converter is read as
// UTF-8. Malformed input never fails: each undecodable byte becomes U+FFFD.
// Returns false, out unchanged, only if the converter itself breaks down.
bool BytesToText(int codePage, const QByteArray& bytes, QString& out);

// The same for UTF-8 only.
bool Utf8ToText(const QByteArray& bytes, QString& out);

// Decodes one received chunk and appends it to textBuffer. codePage is held
// by the transfer for the whole response; 0 means not known yet, in which
// case the chunk (read as Latin-1) is searched for a charset declaration,
// and UTF-8 (65001) is taken when it has none. The chunk's text ends at its
// first NUL. Returns false (nothing appended) when the conversion fails.
//
// Without pendingBytes each chunk is converted by itself, so a character
// split between two reads comes out as two broken halves. With it, the bytes
// of an incomplete character at the end of a chunk are kept there and put in
// front of the next chunk; FlushPendingBytes ends the response.
bool AppendDecodedChunk(int& codePage, const QByteArray& chunk, QString& textBuffer,
                        QByteArray* pendingBytes = nullptr);

// Decodes what AppendDecodedChunk still holds at the end of a response (an
// incomplete character becomes U+FFFD), appends it and empties pendingBytes.
bool FlushPendingBytes(int codePage, QByteArray& pendingBytes, QString& textBuffer);

// The fold of FindStringNoCase and the marker searches, for hashing texts
// that are compared ignoring case.
QString FoldedNoCase(QStringView text);

// ---- HTML and text clean-up ----

// Every character reference of HTML, in one pass from left to right, so
// that nothing is decoded twice ("&AMP;lt;" gives "&lt;"): the named ones
// ("&deg;", "&ldquo;", ...; the list in HtmlNamedReferences.txt, with its
// ";") and the numeric ones, decimal and hex, over the whole Unicode range
// (0, surrogates and values beyond U+10FFFF give U+FFFD, other control
// characters a space, 0x80 to 0x9F the Windows-1252 characters). The entity
// table above goes first.
void DecodeHtmlEntities(QString& text);

// "\r\n" and each other control character (U+0000 to U+001F, U+007F)
// become one space: how keywords are stored, so that searching finds them.
void SpaceOutControlChars(QString& text);

// Punctuation to spaces, then CollapseDoubleSpaces, then trims white space
// (space, \t \n \v \f \r) at the end and then at the start.
void ReplacePunctuationWithSpaces(QString& text);

// Turns every run of spaces within the first 256 characters into one space;
// the characters after the 256th are kept as they are.
void CollapseDoubleSpaces(QString& text);

// Replaces every span from an open marker through the next close marker by
// one space, leftmost first, as if searching again from the start after each
// removal. An open marker without a later close marker ends the work; that
// text stays. Empty markers leave the text unchanged.
void RemoveMarkedSpans(QString& text, const QString& openMarker, const QString& closeMarker);

// ---- Marker extraction (false: a marker is missing, output untouched) ----

// Text strictly between the first open marker and the first close marker
// after it, entity-decoded.
bool ExtractBetweenMarkers(const QString& openMarker, QString& output, const QString& source,
                           const QString& closeMarker);
// The same without entity decoding.
bool ExtractBetweenMarkersRaw(const QString& openMarker, QString& output, const QString& source,
                              const QString& closeMarker);
// From the first open marker through the first close marker found at or after
// the open marker's start, both included, entity-decoded.
bool ExtractMarkedSpan(QString& output, const QString& source, const QString& openMarker,
                       const QString& closeMarker);
// Appends the entity-decoded text after every open marker up to the next
// close marker; each open-marker search resumes right after the previous open
// marker, so nested open markers give overlapping texts. Returns the list's
// size at the end (not the number appended). An empty open marker finds
// nothing.
qsizetype ExtractAllBetweenMarkers(const QString& source, QStringList& list, const QString& openMarker,
                                   const QString& closeMarker);

// ---- URLs ----

// Drops a leading "http://" or "https://" (any case), then everything from
// the first slash on. Case, port and a slash-less query stay.
void HostFromUrl(QString& url);

// "%" and the byte as two upper-case hex digits.
QString PercentEncodeByte(unsigned char byte);

// Query-string encoding: space to "+", '"' to "%22", letters, digits and
// UrlSafeCharacters as they are, everything else as percent-encoded UTF-8.
QString UrlEncode(const QString& text);

// ---- Word tests and small helpers ----

// True when a space-separated word of the phrase is not a word of the
// reference text and is either a stop word or one character long.
bool ContainsStrayStopWord(const QString& phrase, const QString& referenceText);

// True when two tokens (split at CR, LF, tab, ';', ',' and space) are equal
// ignoring case.
bool HasRepeatedWord(const QString& text);

// Index of the first element equal to text ignoring case, or -1.
qsizetype FindStringNoCase(const QStringList& list, const QString& text);

// Keeps only the digits 0-9, '.' and ','.
void KeepNumberCharacters(QString& text);
