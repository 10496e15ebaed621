#pragma once

#include <QStringView>

#include <array>
#include <cstdint>

// A set of UTF-16 code units with constant-time lookup, for the delimiter,
// trim and removal sets of the list operations.
class CCharSet {
public:
    CCharSet() { m_Bits.fill(0); }
    explicit CCharSet(QStringView chars) : CCharSet() {
        for (QChar c : chars)
            Add(c.unicode());
    }
    void Add(char16_t c) {
        m_Bits[c >> 6] |= uint64_t(1) << (c & 63);
        m_bEmpty = false;
    }
    bool Contains(char16_t c) const { return (m_Bits[c >> 6] >> (c & 63)) & 1; }
    bool Contains(QChar c) const { return Contains(c.unicode()); }
    bool IsEmpty() const { return m_bEmpty; }

    // Index of the first character not in the set, or the length.
    qsizetype SpanStart(QStringView s) const {
        qsizetype i = 0;
        while (i < s.size() && Contains(s[i]))
            ++i;
        return i;
    }
    // Length of s without its trailing characters of the set.
    qsizetype SpanEnd(QStringView s) const {
        qsizetype e = s.size();
        while (e > 0 && Contains(s[e - 1]))
            --e;
        return e;
    }

private:
    std::array<uint64_t, 1024> m_Bits;
    bool m_bEmpty = true;
};
