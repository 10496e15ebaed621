#pragma once

#include "core/lists/KeywordGroups.h"

#include <QList>
#include <QString>
#include <QStringList>

class CGenericTableData;
class IProgressSink;

// Sorting the entries of a keyword list into groups by the search results
// they share: two keywords whose result pages show the same addresses are
// answered by the same pages.

enum class ResultGroupMode {
    // Each keyword joins the group of the strongest keyword that leads a
    // group and shares the minimum with it; one that shares with no such
    // keyword leads a group of its own. Every member shares with the
    // group's first keyword, not necessarily with each other.
    Soft,
    // Each keyword joins the first group whose every member shares the
    // minimum with it, else starts one.
    Hard,
};

struct CResultGroupOptions {
    int m_nMinShared = 3; // addresses two keywords must share
    int m_nDepth = 10;    // ranks 1 to depth of each engine count
    ResultGroupMode m_Mode = ResultGroupMode::Soft;
    QStringList m_Engines; // engines to use (ignoring case); empty: every engine that answered
};

struct CSharedAddress {
    QString m_strAddress; // as first read in the list
    int m_nKeywords = 0;  // keywords of the group that have it
    int m_nBestRank = 0;  // its best rank among them
};

struct CResultGrouping {
    // Groups named by their strongest keyword, largest first (equal sizes:
    // the stronger first), each keyword strongest first; then
    // "(ungrouped)" and "(not researched)" when not empty.
    CKeywordGrouping m_Grouping;
    // Per group of m_Grouping: the addresses at least two of its keywords
    // have, the most widely shared first (then the best ranked).
    QList<QList<CSharedAddress>> m_Shared;
    // The entries without an address of the engines asked, in list order,
    // each text once.
    QStringList m_NotResearched;
};

inline const QString NotResearchedName = QStringLiteral("(not researched)");

// The research's "Result URLs" cell of each entry: the research row with
// the entry's text, else the first whose text equals it ignoring case;
// empty without one.
QStringList ResultCellsOf(const QStringList& list, const CGenericTableData& researchTable);

// Groups the entries by the addresses of their cells (parallel to list).
// Strength decides who leads and whom a keyword joins: the higher volume
// (parallel to list, -1 for unknown) when volumes are given, else the
// place in the list; equal volumes go by the place in the list. A minimum
// or depth below 1 counts as 1.
CResultGrouping GroupByResults(const QStringList& list, const QStringList& cells,
                               const QList<qint64>& volumes, const CResultGroupOptions& options,
                               IProgressSink* sink = nullptr);
