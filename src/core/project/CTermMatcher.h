#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// Tests whether any of a set of terms stands at a position code in an entry.
// Only a term's first occurrence counts: with p its index (or -1) and D the
// entry's length less the term's, the term stands
//   at the start (0) when p = 0, at the end (1) when p >= 0 and p = D,
//   in the middle (2) when 0 < p < D, anywhere (3) when p >= 0,
//   at the start or the end (4) when either of 0 and 1 holds.
// Any other position code matches nothing. Terms are compared exactly, or with
// A-Z/a-z folded when ignoreCase is set.
class CTermMatcher {
public:
    CTermMatcher(const QStringList& terms, int position, bool ignoreCase);

    bool IsEmpty() const { return m_Terms.isEmpty(); }
    // True when some term stands at the position in `entry`.
    bool Matches(QStringView entry);
    // The same for one term.
    static bool TermMatches(QStringView entry, QStringView term, int position);

private:
    QStringList m_Terms;
    int m_nPosition;
    bool m_bIgnoreCase;
    QString m_strFolded; // reused buffer for the folded entry
};
