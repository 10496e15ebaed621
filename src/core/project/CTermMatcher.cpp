/*
 * Matches list entries against a set of terms by the position rules of the header; the constructor
 * prepares the terms once, and Matches folds each entry into a reused buffer before trying every
 * term.
 */
#include "project/CTermMatcher.h"

#include "project/ListTypes.h"
#include "util/AsciiCase.h"

CTermMatcher::CTermMatcher(const QStringList& terms, int position, bool ignoreCase)
    : m_nPosition(position), m_bIgnoreCase(ignoreCase) {
    m_Terms.reserve(terms.size());
    // Empty terms are dropped, and with ignoreCase the terms are lowered once here, so only the
    // entry needs folding per call.
    for (const QString& t : terms)
        if (!t.isEmpty())
            m_Terms.append(ignoreCase ? AsciiCase::Lower(t) : t);
}

bool CTermMatcher::TermMatches(QStringView entry, QStringView term, int position) {
    const qsizetype d = entry.size() - term.size();
    if (d < 0)
        return false;
    switch (position) {
    case PositionStart:
        return entry.startsWith(term);
    case PositionEnd:
        // the end counts only when no earlier occurrence exists
        return entry.endsWith(term) && entry.indexOf(term) == d;
    case PositionStartOrEnd:
        return entry.startsWith(term) || (entry.endsWith(term) && entry.indexOf(term) == d);
    case PositionMiddle: {
        const qsizetype p = entry.indexOf(term);
        // Example: term "ab" in "xaby" gives p = 1 and d = 2, so it stands in the middle; in
        // "abab" p = 0 and it does not.
        return p > 0 && p < d;
    }
    case PositionAnywhere:
        return entry.indexOf(term) >= 0;
    default:
        return false;
    }
}

bool CTermMatcher::Matches(QStringView entry) {
    QStringView e = entry;
    if (m_bIgnoreCase) {
        m_strFolded.resize(entry.size());
        QChar* p = m_strFolded.data();
        for (qsizetype i = 0; i < entry.size(); ++i)
            p[i] = QChar(AsciiCase::Fold(entry[i].unicode()));
        e = m_strFolded;
    }
    for (const QString& t : m_Terms)
        if (TermMatches(e, t, m_nPosition))
            return true;
    return false;
}
