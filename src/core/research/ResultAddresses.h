#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// The result addresses a keyword's research keeps per engine, in the
// research-table cell "Result URLs": one "engine<TAB>rank<TAB>address" a
// line (rank from 1, each line ending with a line feed), the engines in
// the order of SearchEngineNames and any other after them. The addresses
// stay as the engines' readers gave them; comparisons go through
// NormalizeResultAddress.

inline constexpr QStringView kResultUrlsColumn = u"Result URLs";

// Addresses kept per engine and answer: the top of the page, which is
// what grouping by shared results looks at.
inline constexpr int kKeptResultAddresses = 20;

struct CResultAddress {
    QStringView m_strEngine;
    int m_nRank = 0;
    QStringView m_strAddress;
};

// Calls fn(const CResultAddress&) for each well-formed line of a cell, in
// order; a line without two tabs, with a rank that is no number from 1, or
// with an empty address is skipped. The views point into the cell.
template <typename Fn> void ForEachResultAddress(QStringView cell, Fn fn);

// The cell with the engine's lines replaced by the first
// kKeptResultAddresses of `addresses`, ranked by their place from 1 (tabs
// and line breaks inside an address removed; an empty one keeps its place
// but gives no line). The other engines' lines stay as they are.
QString ReplaceEngineAddresses(QStringView cell, const QString& engine, const QStringList& addresses);

// The form two addresses are compared in: no scheme, host folded A-Z
// without "www." and a default port, no fragment, no tracking parameters
// (utm_* and the click ids of the ad networks), no trailing slash. Empty
// for a text with no host.
QString NormalizeResultAddress(QStringView address);

// ---- implementation ----

namespace ResultAddressDetail {
int ParseRank(QStringView text);
}

template <typename Fn> void ForEachResultAddress(QStringView cell, Fn fn) {
    qsizetype start = 0;
    while (start < cell.size()) {
        qsizetype end = cell.indexOf(u'\n', start);
        if (end < 0)
            end = cell.size();
        QStringView line = cell.sliced(start, end - start);
        start = end + 1;
        if (line.endsWith(u'\r'))
            line.chop(1);
        const qsizetype tab1 = line.indexOf(u'\t');
        const qsizetype tab2 = tab1 < 0 ? -1 : line.indexOf(u'\t', tab1 + 1);
        if (tab1 <= 0 || tab2 < 0)
            continue;
        CResultAddress a;
        a.m_strEngine = line.first(tab1);
        a.m_nRank = ResultAddressDetail::ParseRank(line.sliced(tab1 + 1, tab2 - tab1 - 1));
        a.m_strAddress = line.sliced(tab2 + 1).trimmed();
        if (a.m_nRank < 1 || a.m_strAddress.isEmpty())
            continue;
        fn(a);
    }
}
