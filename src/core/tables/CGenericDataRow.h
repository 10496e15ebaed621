#pragma once

#include "core/tables/CGenericData.h"

#include <QList>

class CArchiveReader;
class CArchiveWriter;
class CGenericHeadings;

// The cells of one row in column order. A row may be shorter than the
// table's headings; a cell beyond its end reads as empty.
class CGenericDataRow {
public:
    bool SetCellAt(qsizetype column, const CVariant& value);
    CVariant GetCellAt(qsizetype column) const;
    // Gives a row without cells one empty cell per heading.
    void PadToHeadings(const CGenericHeadings& headings);

    qsizetype CellCount() const { return m_cells.size(); }
    const CGenericData* CellPtr(qsizetype column) const {
        return column >= 0 && column < m_cells.size() ? &m_cells[column] : nullptr;
    }

    void Write(CArchiveWriter& ar) const;
    bool Read(CArchiveReader& ar);

    static constexpr const char* kClassName = "CGenericDataRow";

private:
    QList<CGenericData> m_cells;
};
