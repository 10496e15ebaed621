#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <vector>

// Tests whether any of a set of terms stands at a position code in an entry.
// Only a term's first occurrence counts: with p its index (or -1) and D the
// entry's length less the term's, the term stands
//   at the start (0) when p = 0, at the end (1) when p >= 0 and p = D,
//   in the middle (2) when 0 < p < D, anywhere (3) when p >= 0,
//   at the start or the end (4) when either of 0 and 1 holds.
// Any other position code matches nothing. Terms are compared exactly, or with
// A-Z/a-z folded when ignoreCase is set.
//
// The terms are compiled into one automaton (Aho-Corasick) that reads an
// entry once whatever the number of terms; a term set too large for its table
// is tested term by term instead.
class CTermMatcher {
public:
    CTermMatcher(const QStringList& terms, int position, bool ignoreCase);

    bool IsEmpty() const { return m_Terms.isEmpty(); }
    // True when some term stands at the position in `entry`.
    bool Matches(QStringView entry);
    // The same for one term, compared exactly.
    static bool TermMatches(QStringView entry, QStringView term, int position);

private:
    bool Build();
    int32_t Step(int32_t state, QChar c) const {
        return m_Next[size_t(state) * m_nSymbols + m_Symbol[c.unicode()]];
    }
    // The states of the terms that end where `state` has read to, longest first.
    int32_t FirstOutput(int32_t state) const {
        return m_TermAt[size_t(state)] >= 0 ? state : m_Dict[size_t(state)];
    }
    bool AtStart(QStringView entry) const;
    bool AtEnd(QStringView entry);
    bool InMiddle(QStringView entry);
    bool Anywhere(QStringView entry) const;
    uint32_t NextGeneration();

    QStringList m_Terms;
    int m_nPosition;
    bool m_bIgnoreCase;
    QString m_strFolded; // reused buffer for the folded entry of the term-by-term test

    bool m_bAutomaton = false;
    std::vector<uint16_t> m_Symbol; // code unit -> symbol; 0 for units in no term
    size_t m_nSymbols = 0;
    std::vector<int32_t> m_Next;   // state * m_nSymbols + symbol -> state
    std::vector<int32_t> m_TermAt; // term ending at this state, or -1
    std::vector<int32_t> m_Dict;   // nearest shorter suffix state where a term ends, or -1
    std::vector<uint8_t> m_Ends;   // 1 where some term ends at the state or a suffix of it
    std::vector<int32_t> m_Depth;  // characters read to reach the state
    std::vector<uint32_t> m_Seen;  // per term: generation of the entry it was last found in
    uint32_t m_nGeneration = 0;
};
