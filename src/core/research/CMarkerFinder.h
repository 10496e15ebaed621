#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

// Marker search for the page parsers: linear in page plus marker whatever the
// page holds. "As written" compares code units; "any case" folds A-Z and the
// Latin-1 capitals U+00C0..U+00DE (not U+00D7), as the fetch helpers do.
class CMarkerFinder {
public:
    enum Case { AsWritten, AnyCase };

    CMarkerFinder(QStringView marker, Case mode);

    qsizetype Size() const { return qsizetype(m_marker.size()); }

    // First match starting at or after from and ending by end, or -1. An
    // empty marker matches at from.
    qsizetype IndexIn(QStringView text, qsizetype from = 0) const { return IndexIn(text, from, text.size()); }
    qsizetype IndexIn(QStringView text, qsizetype from, qsizetype end) const;
    bool IsIn(QStringView text) const { return IndexIn(text) >= 0; }

private:
    char16_t Conv(char16_t c) const;

    std::vector<char16_t> m_marker;
    std::vector<size_t> m_fail;
    bool m_noCase;
    bool m_plainFirst = false;
};

// The next occurrence of one marker at or after a position that only moves
// forward: a search that found nothing is not repeated, a match ahead of the
// position is reused. Walks that ask "the next X, or else the next Y" stay
// linear this way.
class CMarkerCursor {
public:
    CMarkerCursor(QStringView text, QStringView marker, CMarkerFinder::Case mode)
        : m_text(text), m_finder(marker, mode) {}

    qsizetype Next(qsizetype from);
    qsizetype Size() const { return m_finder.Size(); }

private:
    QStringView m_text;
    CMarkerFinder m_finder;
    qsizetype m_from = -1;  // where the cached answer was searched from
    qsizetype m_found = -2; // -2: nothing cached
};

namespace Markers {

qsizetype IndexOf(QStringView text, QStringView marker, CMarkerFinder::Case mode, qsizetype from = 0);
inline bool Contains(QStringView text, QStringView marker, CMarkerFinder::Case mode) {
    return IndexOf(text, marker, mode) >= 0;
}

// Appends the entity-decoded text after every open marker (any case) up to
// the next close marker (any case). The next open marker is sought after
// that close marker, so the texts never overlap and the whole walk is
// linear. Returns the number appended.
qsizetype ExtractAllSpans(QStringView source, QStringList& list, QStringView openMarker,
                          QStringView closeMarker);

// Every occurrence (as written) replaced in one pass, left to right; the
// replacement is not searched again.
void ReplaceAll(QString& text, QStringView marker, QStringView replacement);
// Every occurrence removed the same way.
inline void RemoveAll(QString& text, QStringView marker) {
    ReplaceAll(text, marker, QStringView());
}

// Trims the given characters from both ends.
void TrimChars(QString& text, QStringView chars);

// White space as the parsers trim it: space and \t \n \v \f \r.
void TrimWhite(QString& text);

} // namespace Markers
