/*
 * Compiles the terms into one dense transition table in Build, and Matches then picks a scan for
 * the position code. AtStart follows the trie from the entry's first character. AtEnd and InMiddle
 * walk the whole entry and stamp each term's first occurrence in m_Seen with a per-entry
 * generation. Anywhere stops at the first state where some term ends. When the table would pass
 * kMaxTable entries, or the code is outside the automaton's range, Matches tests each term with
 * TermMatches instead, on an entry folded into m_strFolded when case is ignored.
 */
#include "core/lists/CTermMatcher.h"

#include "core/lists/ListTypes.h"
#include "core/lists/TextSearch.h"
#include "core/util/CaseFold.h"

#include <algorithm>

namespace {
// Largest transition table built, in entries (16 MB).
constexpr size_t kMaxTable = size_t(1) << 22;
// Up to this many exact terms are looked for anywhere one by one.
constexpr qsizetype kFewTerms = 4;
} // namespace

CTermMatcher::CTermMatcher(const QStringList& terms, int position, bool ignoreCase)
    : m_nPosition(position), m_bIgnoreCase(ignoreCase) {
    m_Terms.reserve(terms.size());
    // Empty terms are dropped, so they never match. With ignoreCase the terms are lowered once
    // here, and the symbol table folds the entry's capitals, so no entry needs copying on the
    // automaton path.
    for (const QString& t : terms)
        if (!t.isEmpty())
            m_Terms.append(ignoreCase ? AsciiCase::Lower(t) : t);
    // With no terms or another position code, m_bAutomaton stays false. Matches then loops over
    // the terms, and TermMatches returns false for an unknown code.
    if (!m_Terms.isEmpty() && position >= PositionStart && position <= PositionStartOrEnd)
        m_bAutomaton = Build();
}

bool CTermMatcher::Build() {
    // Symbol 0 stands for every code unit found in no term, so the table needs one column only per
    // distinct unit used. For example, terms "ab" and "bd" give a→1, b→2, d→3, which makes four
    // columns.
    m_Symbol.assign(65536, 0);
    size_t symbols = 1;
    // One state for the root plus one per term character is an upper bound on the trie; shared
    // prefixes make fewer.
    size_t states = 1;
    for (const QString& t : m_Terms) {
        states += size_t(t.size());
        for (QChar c : t)
            if (m_Symbol[c.unicode()] == 0)
                m_Symbol[c.unicode()] = uint16_t(symbols++);
    }
    if (m_bIgnoreCase) // terms are folded: capitals read as their small letters
        for (char16_t c = u'A'; c <= u'Z'; ++c)
            m_Symbol[c] = m_Symbol[c + 32];
    // Past 4M entries Build gives up and clears m_Symbol. The constructor then records false, and
    // Matches tests term by term.
    if (states * symbols > kMaxTable) {
        m_Symbol.clear();
        return false;
    }
    m_nSymbols = symbols;

    // The trie of the terms.
    m_Next.assign(m_nSymbols, -1);
    m_TermAt.assign(1, -1);
    m_Depth.assign(1, 0);
    for (qsizetype k = 0; k < m_Terms.size(); ++k) {
        int32_t s = 0;
        for (QChar c : m_Terms[k]) {
            int32_t& next = m_Next[size_t(s) * m_nSymbols + m_Symbol[c.unicode()]];
            if (next < 0) {
                next = int32_t(m_TermAt.size());
                m_Next.resize(m_Next.size() + m_nSymbols, -1);
                m_TermAt.push_back(-1);
                m_Depth.push_back(m_Depth[size_t(s)] + 1);
            }
            // The resize above may move m_Next, so the reference `next` may no longer be valid;
            // the state is read again by index.
            s = m_Next[size_t(s) * m_nSymbols + m_Symbol[c.unicode()]];
        }
        // With duplicate terms the state keeps the first index. Each state therefore names one
        // term, and a repeat simply never gets reported on its own.
        if (m_TermAt[size_t(s)] < 0)
            m_TermAt[size_t(s)] = int32_t(k);
    }

    // Failure links, breadth first, folded into complete transitions.
    const size_t count = m_TermAt.size();
    std::vector<int32_t> fail(count, 0);
    m_Dict.assign(count, -1);
    std::vector<int32_t> queue;
    queue.reserve(count);
    queue.push_back(0);
    // Breadth first order means fail[s] is shallower than s, so its row is already complete when
    // viaFail reads it.
    for (size_t head = 0; head < queue.size(); ++head) {
        const int32_t s = queue[head];
        for (size_t a = 0; a < m_nSymbols; ++a) {
            int32_t& next = m_Next[size_t(s) * m_nSymbols + a];
            const int32_t viaFail = s == 0 ? 0 : m_Next[size_t(fail[size_t(s)]) * m_nSymbols + a];
            // A missing edge, and symbol 0 which no trie edge uses, takes the failure state's
            // transition. Every row ends up complete, so Step never has to backtrack.
            if (next < 0 || a == 0) {
                next = viaFail;
                continue;
            }
            fail[size_t(next)] = viaFail;
            // m_Dict skips suffix states where no term ends. Walking FirstOutput then m_Dict
            // visits only the terms that end at this point.
            m_Dict[size_t(next)] = m_TermAt[size_t(viaFail)] >= 0 ? viaFail : m_Dict[size_t(viaFail)];
            queue.push_back(next);
        }
    }
    m_Ends.resize(count);
    for (size_t s = 0; s < count; ++s)
        m_Ends[s] = FirstOutput(int32_t(s)) >= 0 ? 1 : 0;
    m_Seen.assign(size_t(m_Terms.size()), 0);
    return true;
}

// Bumping the generation marks every term unseen without clearing m_Seen. On wrap to 0 the array
// is cleared and counting restarts at 1, so an old stamp never equals the current one.
uint32_t CTermMatcher::NextGeneration() {
    if (++m_nGeneration == 0) {
        std::fill(m_Seen.begin(), m_Seen.end(), 0);
        m_nGeneration = 1;
    }
    return m_nGeneration;
}

bool CTermMatcher::AtStart(QStringView entry) const {
    int32_t s = 0;
    for (qsizetype j = 0; j < entry.size(); ++j) {
        s = Step(s, entry[j]);
        // A depth below j + 1 means a failure link was taken. The state is then no longer the
        // whole prefix read so far, so no term can start at index 0.
        if (m_Depth[size_t(s)] != j + 1)
            return false; // the entry's beginning has left the trie
        if (m_TermAt[size_t(s)] >= 0)
            return true;
    }
    return false;
}

// For example, in "abab" the term "ab" is stamped at j = 1 and found already seen at j = 3, so the
// result is false (p = 0, D = 2). In "xab" it is first seen at j = 2 and returns true.
bool CTermMatcher::AtEnd(QStringView entry) {
    const uint32_t gen = NextGeneration();
    const qsizetype n = entry.size();
    int32_t s = 0;
    for (qsizetype j = 0; j < n; ++j) {
        s = Step(s, entry[j]);
        for (int32_t u = FirstOutput(s); u >= 0; u = m_Dict[size_t(u)]) {
            uint32_t& seen = m_Seen[size_t(m_TermAt[size_t(u)])];
            if (j == n - 1 && seen != gen)
                return true; // ends the entry and was not found before
            seen = gen;
        }
    }
    return false;
}

// For example, in "xaby" the term "ab" is found at j = 2 with len 2, giving p = 1 and D = 2, so it
// returns true. In "abxab" the first occurrence at p = 0 is stamped, and the one at p = 3 is
// skipped.
bool CTermMatcher::InMiddle(QStringView entry) {
    const uint32_t gen = NextGeneration();
    const qsizetype n = entry.size();
    int32_t s = 0;
    for (qsizetype j = 0; j < n; ++j) {
        s = Step(s, entry[j]);
        for (int32_t u = FirstOutput(s); u >= 0; u = m_Dict[size_t(u)]) {
            uint32_t& seen = m_Seen[size_t(m_TermAt[size_t(u)])];
            if (seen == gen)
                continue; // only the first occurrence counts
            seen = gen;
            const qsizetype len = m_Depth[size_t(u)];
            const qsizetype p = j - len + 1;
            if (p > 0 && p < n - len)
                return true;
        }
    }
    return false;
}

// The raw pointers and m_Ends keep the loop to two loads per character, and a term ending on a
// suffix of the state counts too.
bool CTermMatcher::Anywhere(QStringView entry) const {
    const int32_t* const next = m_Next.data();
    const uint16_t* const symbol = m_Symbol.data();
    const uint8_t* const ends = m_Ends.data();
    const size_t symbols = m_nSymbols;
    int32_t s = 0;
    for (QChar c : entry) {
        s = next[size_t(s) * symbols + symbol[c.unicode()]];
        if (ends[size_t(s)])
            return true;
    }
    return false;
}

bool CTermMatcher::TermMatches(QStringView entry, QStringView term, int position) {
    // A negative d means the term is longer than the entry, so it cannot occur anywhere. This also
    // keeps the Find results below comparable with d.
    const qsizetype d = entry.size() - term.size();
    if (d < 0)
        return false;
    switch (position) {
    case PositionStart:
        return entry.startsWith(term);
    case PositionEnd:
        // the end counts only when no earlier occurrence exists
        return entry.endsWith(term) && TextSearch::Find(entry, term) == d;
    case PositionStartOrEnd:
        return entry.startsWith(term) || (entry.endsWith(term) && TextSearch::Find(entry, term) == d);
    case PositionMiddle: {
        const qsizetype p = TextSearch::Find(entry, term);
        return p > 0 && p < d;
    }
    case PositionAnywhere:
        return TextSearch::Find(entry, term) >= 0;
    default:
        return false;
    }
}

// For start-or-end, AtStart is tried first: it stops as soon as it leaves the trie, whereas AtEnd
// always reads the whole entry.
bool CTermMatcher::Matches(QStringView entry) {
    if (m_bAutomaton) {
        switch (m_nPosition) {
        case PositionStart:
            return AtStart(entry);
        case PositionEnd:
            return AtEnd(entry);
        case PositionStartOrEnd:
            return AtStart(entry) || AtEnd(entry);
        case PositionMiddle:
            return InMiddle(entry);
        case PositionAnywhere:
            // A few exact terms are found faster one by one, eight places at
            // a time, than by the automaton's step per character.
            if (!m_bIgnoreCase && m_Terms.size() <= kFewTerms) {
                for (const QString& t : m_Terms)
                    if (TextSearch::Find(entry, t) >= 0)
                        return true;
                return false;
            }
            return Anywhere(entry);
        default:
            return false;
        }
    }
    // The fallback compares exactly, so the entry is folded here into the reused buffer to meet
    // the lowered terms. `e` views that buffer only until the next call.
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
