#pragma once

#include <QStringView>

#include <vector>

// Marker search in fetched pages: linear in page plus marker whatever the
// page holds (Knuth-Morris-Pratt). "As written" compares code units; "any case" folds A-Z and the
// Latin-1 capitals U+00C0..U+00DE (not U+00D7), as the text helpers do.
class CMarkerFinder {
public:
    enum Case { AsWritten, AnyCase };

    CMarkerFinder(QStringView marker, Case mode);

    qsizetype Size() const { return qsizetype(m_marker.size()); }

    // First match starting at or after from and ending by end, or -1. An
    // empty marker matches at from.
    qsizetype IndexIn(QStringView text, qsizetype from = 0) const { return IndexIn(text, from, text.size()); }
    qsizetype IndexIn(QStringView text, qsizetype from, qsizetype end) const {
        return IndexIn(text.data(), qMax<qsizetype>(from, 0), qMin(end, text.size()));
    }
    qsizetype IndexIn(const QChar* hay, qsizetype from, qsizetype end) const;
    bool IsIn(QStringView text) const { return IndexIn(text) >= 0; }

private:
    char16_t Conv(char16_t c) const;

    std::vector<char16_t> m_marker;
    std::vector<size_t> m_fail;
    bool m_noCase;
    bool m_plainFirst = false;
};
