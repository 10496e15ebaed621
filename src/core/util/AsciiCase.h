#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

// "Ignoring case" in list operations folds A-Z/a-z only; every other
// character, accented letters included, compares as it is.
namespace AsciiCase {

inline char16_t Fold(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }

inline bool Equal(QStringView a, QStringView b) {
    if (a.size() != b.size())
        return false;
    const QChar* pa = a.data();
    const QChar* pb = b.data();
    for (qsizetype i = 0; i < a.size(); ++i)
        if (Fold(pa[i].unicode()) != Fold(pb[i].unicode()))
            return false;
    return true;
}

// <0, 0, >0 like strcmp, on folded UTF-16 code units.
inline int Compare(QStringView a, QStringView b) {
    const qsizetype n = qMin(a.size(), b.size());
    const QChar* pa = a.data();
    const QChar* pb = b.data();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = Fold(pa[i].unicode());
        const char16_t y = Fold(pb[i].unicode());
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

inline QString Lower(QStringView s) {
    QString out(s.size(), Qt::Uninitialized);
    QChar* po = out.data();
    const QChar* ps = s.data();
    for (qsizetype i = 0; i < s.size(); ++i)
        po[i] = QChar(Fold(ps[i].unicode()));
    return out;
}

// Hash of the folded text, for sets keyed "ignoring case".
inline size_t Hash(QStringView s, size_t seed = 0) {
    size_t h = seed ^ 1469598103934665603ull;
    const QChar* p = s.data();
    for (qsizetype i = 0; i < s.size(); ++i) {
        h ^= Fold(p[i].unicode());
        h *= 1099511628211ull;
    }
    return h;
}

} // namespace AsciiCase
