/*
 * Implements the LIKE of the keyword database. A pattern is decoded to code points from UTF-16 or
 * UTF-8 and compiled into tokens, with bracket lists kept as folded ranges in a side table. Text
 * is then matched by a scan that backtracks only to the latest "%". Characters are folded through
 * AsciiCase::Fold on both sides before they are compared. Register installs LikeFunction as the
 * connection's two-operand "like". It compiles the pattern once and keeps it as auxiliary data
 * while the pattern operand stays the same. Decoding for matching reuses a per-thread buffer.
 */
#include "core/kwdb/CLikePattern.h"

#include "core/util/CaseFold.h"

#include <sqlite3.h>

namespace {

inline char32_t Fold(char32_t c) { return AsciiCase::Fold(c); }

// UTF-8 to code points; each byte that starts no valid sequence becomes
// U+FFFD, so any bytes decode.
void DecodeUtf8(const unsigned char* s, size_t n, std::vector<char32_t>& out) {
    out.clear();
    out.reserve(n);
    size_t i = 0;
    while (i < n) {
        const unsigned char b = s[i];
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        // The lead byte gives the length: 110xxxxx two bytes, 1110xxxx three, 11110xxx four. A
        // stray continuation byte, or a byte of 0xF8 and above, leaves len at 0.
        int len = 0;
        char32_t c = 0;
        if ((b & 0xE0) == 0xC0) {
            len = 2;
            c = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            len = 3;
            c = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            len = 4;
            c = b & 0x07;
        }
        // A truncated sequence or a bad continuation byte yields one U+FFFD, and decoding resumes
        // at the next byte. So the bytes C3 28 decode to U+FFFD and then "(".
        bool ok = len > 0 && i + size_t(len) <= n;
        for (int k = 1; ok && k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                ok = false;
            else
                c = (c << 6) | (s[i + k] & 0x3F);
        }
        if (ok) {
            out.push_back(c);
            i += size_t(len);
        } else {
            out.push_back(0xFFFD);
            ++i;
        }
    }
}

void DecodeUtf16(QStringView s, std::vector<char32_t>& out) {
    out.clear();
    out.reserve(size_t(s.size()));
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        // A valid surrogate pair becomes one code point, while a lone surrogate passes through as
        // its own value.
        if (QChar::isHighSurrogate(c) && i + 1 < s.size() && QChar::isLowSurrogate(s[i + 1].unicode())) {
            out.push_back(QChar::surrogateToUcs4(c, s[i + 1].unicode()));
            ++i;
        } else {
            out.push_back(c);
        }
    }
}

std::vector<char32_t>& Scratch() {
    // thread_local, so matches running on different threads never share the buffer. Each Match and
    // MatchUtf8 call overwrites it.
    static thread_local std::vector<char32_t> buf;
    return buf;
}

void LikeFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // x LIKE y calls like(y, x): the pattern comes first.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return; // NULL, as the engine's own LIKE answers
    // Slot 0 holds the pattern compiled for this pattern operand. The engine drops it when the
    // operand changes.
    auto* pattern = static_cast<CLikePattern*>(sqlite3_get_auxdata(ctx, 0));
    bool fresh = false;
    if (!pattern) {
        pattern = new CLikePattern;
        fresh = true;
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
        // A pattern with an unclosed "[" makes the statement fail with an error rather than match
        // nothing.
        if (!p || !pattern->CompileUtf8(p, sqlite3_value_bytes(argv[0]))) {
            delete pattern;
            sqlite3_result_error(ctx, "Invalid pattern string in LIKE", -1);
            return;
        }
    }
    const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    const bool match = t && pattern->MatchUtf8(t, sqlite3_value_bytes(argv[1]));
    sqlite3_result_int(ctx, match ? 1 : 0);
    // Kept for the next row while the pattern operand stays the same.
    if (fresh)
        sqlite3_set_auxdata(ctx, 0, pattern, [](void* p) { delete static_cast<CLikePattern*>(p); });
}

} // namespace

bool CLikePattern::Compile(QStringView pattern) {
    std::vector<char32_t> p;
    DecodeUtf16(pattern, p);
    return CompileCodePoints(p);
}

bool CLikePattern::CompileUtf8(const char* pattern, int bytes) {
    std::vector<char32_t> p;
    DecodeUtf8(reinterpret_cast<const unsigned char*>(pattern), size_t(bytes), p);
    return CompileCodePoints(p);
}

bool CLikePattern::CompileCodePoints(const std::vector<char32_t>& p) {
    m_Tokens.clear();
    m_Ranges.clear();
    m_bValid = false;
    const size_t n = p.size();
    for (size_t i = 0; i < n; ++i) {
        const char32_t c = p[i];
        if (c == U'%') {
            // A run of "%" is one "%".
            if (m_Tokens.empty() || m_Tokens.back().kind != Any)
                m_Tokens.push_back({Any, 0, 0, 0});
        } else if (c == U'_') {
            m_Tokens.push_back({One, 0, 0, 0});
        } else if (c == U'[') {
            size_t j = i + 1;
            Kind kind = Set;
            if (j < n && p[j] == U'!') {
                kind = NotSet;
                ++j;
            }
            const unsigned first = unsigned(m_Ranges.size());
            // A "]" right after the opening bracket belongs to the list.
            bool leading = true;
            // The list ends at the first "]" that does not come right after "[" or "[!". So "[]]"
            // holds one range, "]" to "]".
            while (j < n && (p[j] != U']' || leading)) {
                leading = false;
                const char32_t lo = p[j];
                // A range needs a "-" followed by something other than "]". So "[a-]" lists "a"
                // and "-". Both ends are folded, and a range with lo above hi holds nothing.
                if (j + 2 < n && p[j + 1] == U'-' && p[j + 2] != U']') {
                    m_Ranges.push_back({Fold(lo), Fold(p[j + 2])});
                    j += 3;
                } else {
                    m_Ranges.push_back({Fold(lo), Fold(lo)});
                    ++j;
                }
            }
            // A "[" with no closing "]" leaves no tokens and m_bValid false, so MatchSequence then
            // rejects every text.
            if (j >= n) {
                m_Tokens.clear();
                m_Ranges.clear();
                return false;
            }
            m_Tokens.push_back({kind, 0, first, unsigned(m_Ranges.size()) - first});
            // i is left on the "]", so the loop's ++i steps past it.
            i = j;
        } else {
            m_Tokens.push_back({Literal, Fold(c), 0, 0});
        }
    }
    m_bValid = true;
    return true;
}

bool CLikePattern::InSet(const Token& t, char32_t c) const {
    bool in = false;
    for (unsigned k = t.first; k < t.first + t.count && !in; ++k)
        in = m_Ranges[k].lo <= c && c <= m_Ranges[k].hi;
    // A linear scan over the token's ranges; NotSet inverts the answer.
    return t.kind == Set ? in : !in;
}

bool CLikePattern::Match(QStringView text) const {
    std::vector<char32_t>& buf = Scratch();
    DecodeUtf16(text, buf);
    return MatchSequence(buf.data(), buf.size());
}

bool CLikePattern::MatchUtf8(const char* text, int bytes) const {
    // Most keywords are ASCII: then the bytes are the characters.
    const auto* t = reinterpret_cast<const unsigned char*>(text);
    bool ascii = true;
    for (int i = 0; i < bytes && ascii; ++i)
        ascii = t[i] < 0x80;
    // With every byte below 0x80 the bytes are matched directly as unsigned char, skipping the
    // decode into the scratch buffer.
    if (ascii)
        return MatchSequence(t, size_t(bytes));
    std::vector<char32_t>& buf = Scratch();
    DecodeUtf8(t, size_t(bytes), buf);
    return MatchSequence(buf.data(), buf.size());
}

template <typename Ch> bool CLikePattern::MatchSequence(const Ch* text, size_t n) const {
    if (!m_bValid)
        return false;
    // Every token but "%" takes exactly one character, so one remembered
    // "%" is enough to backtrack to: at most pattern length × text length.
    const size_t m = m_Tokens.size();
    size_t ti = 0, pi = 0;
    // starP is SIZE_MAX until a "%" has been seen. starT is where the text after that "%" is being
    // tried.
    size_t starP = SIZE_MAX, starT = 0;
    // After a "%", the next try starts where the literal that follows it
    // matches; false when it matches nowhere further on.
    auto nextCandidate = [&]() {
        if (pi < m && m_Tokens[pi].kind == Literal) {
            const char32_t want = m_Tokens[pi].ch;
            while (starT < n && Fold(char32_t(text[starT])) != want)
                ++starT;
            if (starT >= n)
                return false;
        }
        ti = starT;
        return true;
    };
    // Example: pattern "%ab" against "xaab". The "%" jumps ti to the "a" at 1, and "a" matches. At
    // 2, "a" is not "b", so the scan retries from starT 2. There "ab" matches, and all tokens are
    // used: true.
    while (ti < n) {
        if (pi < m && m_Tokens[pi].kind != Any) {
            const Token& t = m_Tokens[pi];
            const char32_t c = Fold(char32_t(text[ti]));
            const bool ok = t.kind == One || (t.kind == Literal ? t.ch == c : InSet(t, c));
            if (ok) {
                ++pi;
                ++ti;
                continue;
            }
        } else if (pi < m) {
            starP = pi++;
            starT = ti;
            if (!nextCandidate())
                return false;
            continue;
        }
        // A mismatch with no earlier "%" cannot be retried.
        if (starP == SIZE_MAX)
            return false;
        pi = starP + 1;
        ++starT;
        if (!nextCandidate())
            return false;
    }
    // Any "%" left at the end matches the empty rest, so "" and "%" both match empty text.
    while (pi < m && m_Tokens[pi].kind == Any)
        ++pi;
    return pi == m;
}

int CLikePattern::Register(sqlite3* db) {
    // Only the two-operand "like" of this connection is replaced. A LIKE with ESCAPE calls the
    // three-operand form, which stays the engine's own. The result is the engine's return code.
    return sqlite3_create_function_v2(db, "like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                      nullptr, LikeFunction, nullptr, nullptr, nullptr);
}
