#pragma once

#include "core/tables/CGenericDataRow.h"
#include "core/tables/CGenericHeadings.h"
#include "core/tables/CSortableObArray.h"

#include <QString>

class CArchiveReader;
class CArchiveWriter;

// The in-memory table: headings and rows of typed cells. Columns are found by
// name ignoring case and created on first write; rows are found by a cell
// value. Bad indices and unknown names never fail loudly.
class CGenericTableData : public CSortableObArray<CGenericDataRow> {
public:
    // Columns.
    int FindHeading(const QString& name) const;
    QString GetHeadingName(int index) const;
    bool AddHeading(const QString& name);
    int GetHeadingCount() const { return int(m_headings.size()); }
    const CGenericHeadings& Headings() const { return m_headings; }

    // Rows and cells.
    int GetRowCount() const { return int(m_items.size()); }
    CGenericDataRow& AddRow();
    const CGenericDataRow* GetRow(int index) const {
        return index >= 0 && index < m_items.size() ? &m_items[index] : nullptr;
    }
    bool SetCell(int row, const QString& column, const CVariant& value);
    bool SetCellText(int row, const QString& column, const QString& value);
    bool SetCellByte(int row, const QString& column, int value);
    bool SetCellShort(int row, const QString& column, int value);
    bool SetCellDouble(int row, const QString& column, double value);
    bool SetCellDate(int row, const QString& column, double oleDate);
    CVariant GetCell(int row, const QString& column) const;
    QString GetCellText(int row, const QString& column) const;

    int FindRow(const QString& column, const CVariant& value) const;
    int FindRowByText(const QString& column, const QString& text) const;
    int FindRowNoCase(const QString& column, const QString& text) const;

    bool RemoveRow(qsizetype index) override { return CSortableObArray::RemoveRow(index); }
    void RemoveAllRows(bool alsoHeadings);
    // Numbers and dates descending with the flag set, ascending without;
    // text the other way round; empty cells last with the flag set.
    void SortByHeading(const QString& column, bool flag);

    // Rows of both tables compared by one column.
    static int CompareRowsByColumn(const CGenericDataRow& a, const CGenericDataRow& b, int column);

    void Write(CArchiveWriter& ar) const;
    bool Read(CArchiveReader& ar);

protected:
    CGenericHeadings m_headings;
};
