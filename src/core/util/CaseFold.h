#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

// The two case folds of the program, each named for what it folds:
// - AsciiCase: A-Z/a-z only. "Ignoring case" in list operations and the
//   keyword database; every other character, accented letters included,
//   compares as it is.
// - Latin1Case: A-Z and the Latin-1 capitals (U+00C0-U+00DE but U+00D7).
//   Marker searches and word tests on fetched pages.
// Both fold UTF-16 code units one by one, so a folded text keeps its length
// and offsets into it are offsets into the original.
namespace CaseFoldDetail {

template <char16_t (*F)(char16_t)> struct Ops {
    static bool Equal(QStringView a, QStringView b) {
        if (a.size() != b.size())
            return false;
        const QChar* pa = a.data();
        const QChar* pb = b.data();
        for (qsizetype i = 0; i < a.size(); ++i)
            if (F(pa[i].unicode()) != F(pb[i].unicode()))
                return false;
        return true;
    }

    static bool StartsWith(QStringView text, QStringView prefix) {
        return text.size() >= prefix.size() && Equal(text.first(prefix.size()), prefix);
    }

    // <0, 0, >0 like strcmp, on folded UTF-16 code units.
    static int Compare(QStringView a, QStringView b) {
        const qsizetype n = qMin(a.size(), b.size());
        const QChar* pa = a.data();
        const QChar* pb = b.data();
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t x = F(pa[i].unicode());
            const char16_t y = F(pb[i].unicode());
            if (x != y)
                return x < y ? -1 : 1;
        }
        return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
    }

    static QString Lower(QStringView s) {
        QString out(s.size(), Qt::Uninitialized);
        QChar* po = out.data();
        const QChar* ps = s.data();
        for (qsizetype i = 0; i < s.size(); ++i)
            po[i] = QChar(F(ps[i].unicode()));
        return out;
    }

    // Hash of the folded text, for sets keyed "ignoring case".
    static size_t Hash(QStringView s, size_t seed = 0) {
        size_t h = seed ^ 1469598103934665603ull;
        const QChar* p = s.data();
        for (qsizetype i = 0; i < s.size(); ++i) {
            h ^= F(p[i].unicode());
            h *= 1099511628211ull;
        }
        return h;
    }
};

constexpr char16_t FoldAscii(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}

constexpr char16_t FoldLatin1(char16_t c) {
    if (c >= u'A' && c <= u'Z')
        return char16_t(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return char16_t(c + 32);
    return c;
}

} // namespace CaseFoldDetail

// Used as AsciiCase::Equal(a, b), Latin1Case::Lower(s), ...
struct AsciiCase : CaseFoldDetail::Ops<CaseFoldDetail::FoldAscii> {
    static constexpr char16_t Fold(char16_t c) { return CaseFoldDetail::FoldAscii(c); }
    // Code points too, for readers that decode UTF-8 themselves.
    static constexpr char32_t Fold(char32_t c) { return (c >= U'A' && c <= U'Z') ? c + 32 : c; }
};

struct Latin1Case : CaseFoldDetail::Ops<CaseFoldDetail::FoldLatin1> {
    static constexpr char16_t Fold(char16_t c) { return CaseFoldDetail::FoldLatin1(c); }
    // True when no other character folds to c (so a plain search finds it).
    static constexpr bool OnlyItselfFoldsTo(char16_t c) {
        return !((c >= u'a' && c <= u'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7));
    }
};
