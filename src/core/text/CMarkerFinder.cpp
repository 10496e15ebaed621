#include "core/text/CMarkerFinder.h"

#include "core/util/CaseFold.h"

inline char16_t CMarkerFinder::Conv(char16_t c) const {
    return m_noCase ? Latin1Case::Fold(c) : c;
}

CMarkerFinder::CMarkerFinder(QStringView marker, Case mode) : m_noCase(mode == AnyCase) {
    m_marker.reserve(size_t(marker.size()));
    for (QChar c : marker)
        m_marker.push_back(Conv(c.unicode()));
    // Knuth-Morris-Pratt failure table.
    m_fail.assign(m_marker.size(), 0);
    size_t k = 0;
    for (size_t i = 1; i < m_marker.size(); ++i) {
        while (k > 0 && m_marker[i] != m_marker[k])
            k = m_fail[k - 1];
        if (m_marker[i] == m_marker[k])
            ++k;
        m_fail[i] = k;
    }
    // The first character can be skipped to with a plain character search
    // when no other character folds to it.
    if (!m_marker.empty()) {
        const char16_t first = m_marker[0];
        m_plainFirst = !m_noCase || Latin1Case::OnlyItselfFoldsTo(first);
    }
}

qsizetype CMarkerFinder::IndexIn(const QChar* hay, qsizetype from, qsizetype end) const {
    const size_t m = m_marker.size();
    if (m == 0)
        return from <= end ? from : -1;
    size_t k = 0;
    for (qsizetype i = from; i < end; ++i) {
        if (k == 0) {
            // Skip to the next character that can start a match: the first
            // itself, or its capital when it folds from one (always 32 below).
            if (m_plainFirst) {
                const qsizetype j = QStringView(hay + i, end - i).indexOf(QChar(m_marker[0]));
                if (j < 0)
                    return -1;
                i += j;
            } else {
                const char16_t lower = m_marker[0], upper = char16_t(lower - 32);
                while (i < end && hay[i].unicode() != lower && hay[i].unicode() != upper)
                    ++i;
                if (i == end)
                    return -1;
            }
            if (m == 1)
                return i;
            k = 1;
            continue;
        }
        const char16_t c = Conv(hay[i].unicode());
        while (k > 0 && c != m_marker[k])
            k = m_fail[k - 1];
        if (c == m_marker[k] && ++k == m)
            return i - qsizetype(m) + 1;
    }
    return -1;
}
