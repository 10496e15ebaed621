#pragma once

#include "core/text/CMarkerFinder.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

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

// Appends the entity-decoded text (the text as written when `decode` is
// false) after every open marker (any case) up to the next close marker (any
// case). The next open marker is sought after that close marker, so the
// texts never overlap and the whole walk is linear. Returns the number
// appended.
qsizetype ExtractAllSpans(QStringView source, QStringList& list, QStringView openMarker,
                          QStringView closeMarker, bool decode = true);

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
