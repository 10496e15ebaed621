#pragma once

#include <QString>
#include <QStringView>

#include <array>

// The research sources of a base keyword, one row each: the stamp name (its
// research-table column is the name followed by "-Last Check At", and the
// name is the source's label in `lexo research`), the request kinds whose
// answers it reads, and the research-table columns it fills, each with its
// task-panel item, its `lexo ideas --source` name and what one idea is
// called. The lookup driver visits the sources in this order; the research
// view, `lexo research` and `lexo ideas` read their columns from here.

struct ResearchIdeaColumn {
    QStringView column;    // research-table column, one idea per line
    int viewCommand = 0;   // task-panel item that shows it
    QStringView caption;   // that item's caption
    QStringView ideasName; // `lexo ideas --source` name
    QStringView noun;      // "products": how `lexo research` counts them
};

struct ResearchSourceRow {
    QStringView name;                          // stamp name and label
    QStringView kinds;                         // request kinds, separated by spaces (compared ignoring case)
    std::array<ResearchIdeaColumn, 2> columns; // the second may be empty
};

extern const std::array<ResearchSourceRow, 6> ResearchSourceTable;

// The row of a stamp name (as written), or null.
const ResearchSourceRow* FindResearchSource(QStringView name);
// The column whose `lexo ideas` name is `name` (ignoring case), or null.
const ResearchIdeaColumn* FindIdeaColumn(QStringView ideasName);
// Every `lexo ideas` name, joined by ", ".
QString IdeaColumnNames();
