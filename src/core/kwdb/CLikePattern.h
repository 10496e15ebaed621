#pragma once

#include <QString>
#include <QStringView>

#include <vector>

struct sqlite3;

// A LIKE pattern as the keyword database reads it: "%" any run of
// characters, "_" one character, "[list]" one character of the list (ranges
// such as "a-z", "!" first to negate; "[[]" is a bracket, "[]]" a closing
// bracket), anything else itself. Letters compare ignoring case, A-Z/a-z only,
// as the "Keyword" column does. "*", "?" and "#" are plain characters.
class CLikePattern {
public:
    // False for a "[" without its closing "]"; the pattern then matches nothing.
    bool Compile(QStringView pattern);
    bool CompileUtf8(const char* pattern, int bytes);

    bool Match(QStringView text) const;
    bool MatchUtf8(const char* text, int bytes) const;

    // Installs the pattern as the engine's LIKE (two operands).
    static int Register(sqlite3* db);

private:
    enum Kind : unsigned char { Any, One, Literal, Set, NotSet };
    struct Token {
        Kind kind;
        char32_t ch;    // Literal: the folded character
        unsigned first; // Set: index of its first range in m_Ranges
        unsigned count; // Set: number of ranges
    };
    struct Range {
        char32_t lo, hi;
    };

    bool CompileCodePoints(const std::vector<char32_t>& p);
    template <typename Ch> bool MatchSequence(const Ch* text, size_t n) const;
    bool InSet(const Token& t, char32_t c) const;

    std::vector<Token> m_Tokens;
    std::vector<Range> m_Ranges;
    bool m_bValid = false;
};
