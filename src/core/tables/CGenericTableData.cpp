/*
 * Implements column lookup, cell access, row search, sorting and the archive form of the table.
 * Most methods first turn a column name into an index with FindHeading and treat -1 as "not
 * there". SetCell is the one writer: the typed setters wrap their value in a CVariant and pass it
 * through. Write and Read mirror each other: headings, then a row count, then each row after its
 * class tag.
 */
#include "core/tables/CGenericTableData.h"

#include "core/tables/CArchiveReader.h"
#include "core/tables/CArchiveWriter.h"
#include "core/util/CaseFold.h"

// An empty name never matches, even if an empty heading is stored. Otherwise the first heading
// that is equal ignoring case wins.
int CGenericTableData::FindHeading(const QString& name) const {
    if (name.isEmpty())
        return -1;
    for (qsizetype i = 0; i < m_headings.size(); ++i)
        if (AsciiCase::Equal(m_headings[i], name))
            return int(i);
    return -1;
}

QString CGenericTableData::GetHeadingName(int index) const {
    return index >= 0 && index < m_headings.size() ? m_headings[index] : QString();
}

// Duplicates are refused by the same case-insensitive lookup, so adding "Name" after "name"
// returns false and adds nothing.
bool CGenericTableData::AddHeading(const QString& name) {
    if (FindHeading(name) >= 0)
        return false;
    m_headings.append(name);
    return true;
}

CGenericDataRow& CGenericTableData::AddRow() {
    m_items.append(CGenericDataRow());
    CGenericDataRow& row = m_items.last();
    row.PadToHeadings(m_headings);
    return row;
}

bool CGenericTableData::SetCell(int row, const QString& column, const CVariant& value) {
    int col = FindHeading(column);
    if (col < 0) {
        AddHeading(column);
        col = FindHeading(column);
    }
    // A row one past the last is appended, so rows can be filled in order without calling AddRow.
    // Any other row out of range returns false. Example: with 3 rows, row 3 adds a fourth row and
    // row 5 fails.
    if (row == m_items.size())
        AddRow();
    if (row < 0 || row >= m_items.size() || col < 0)
        return false;
    return m_items[row].SetCellAt(col, value);
}

bool CGenericTableData::SetCellText(int row, const QString& column, const QString& value) {
    return SetCell(row, column, CVariant::Text(value));
}
bool CGenericTableData::SetCellByte(int row, const QString& column, int value) {
    return SetCell(row, column, CVariant::Byte(value));
}
bool CGenericTableData::SetCellShort(int row, const QString& column, int value) {
    return SetCell(row, column, CVariant::Short(value));
}
bool CGenericTableData::SetCellDouble(int row, const QString& column, double value) {
    return SetCell(row, column, CVariant::Double(value));
}
bool CGenericTableData::SetCellDate(int row, const QString& column, double oleDate) {
    return SetCell(row, column, CVariant::Date(oleDate));
}

CVariant CGenericTableData::GetCell(int row, const QString& column) const {
    const int col = FindHeading(column);
    if (col < 0 || row < 0 || row >= m_items.size())
        return CVariant();
    return m_items[row].GetCellAt(col);
}

QString CGenericTableData::GetCellText(int row, const QString& column) const {
    return VariantToText(GetCell(row, column));
}

int CGenericTableData::FindRow(const QString& column, const CVariant& value) const {
    const int col = FindHeading(column);
    // An empty value matches nothing. Otherwise the first row whose cell compares equal with == is
    // returned, and rows with no cell in that column are skipped.
    if (col < 0 || value.IsEmpty())
        return -1;
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        const CGenericData* cell = m_items[i].CellPtr(col);
        if (cell && cell->m_value == value)
            return int(i);
    }
    return -1;
}

int CGenericTableData::FindRowByText(const QString& column, const QString& text) const {
    return FindRow(column, CVariant::Text(text));
}

int CGenericTableData::FindRowNoCase(const QString& column, const QString& text) const {
    const int col = FindHeading(column);
    if (col < 0 || text.isEmpty())
        return -1;
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        const CGenericData* cell = m_items[i].CellPtr(col);
        // Unlike FindRow, the cell's value is turned into text with VariantToText and then
        // compared ignoring case.
        if (cell && AsciiCase::Equal(VariantToText(cell->m_value), text))
            return int(i);
    }
    return -1;
}

void CGenericTableData::RemoveAllRows(bool alsoHeadings) {
    m_items.clear();
    if (alsoHeadings)
        m_headings.clear();
    OnRowsRemoved(1);
}

int CGenericTableData::CompareRowsByColumn(const CGenericDataRow& a, const CGenericDataRow& b, int column) {
    const CGenericData* ca = a.CellPtr(column);
    const CGenericData* cb = b.CellPtr(column);
    // A row lacking the cell sorts after a row that holds it (-1 when only a has it). The two
    // cells are compared with b's cell as the receiver, so the order is Compare's with its
    // operands swapped.
    if (!ca && !cb)
        return 0;
    if (ca && !cb)
        return -1;
    if (!ca)
        return 1;
    return cb->Compare(*ca);
}

void CGenericTableData::SortByHeading(const QString& column, bool flag) {
    const int col = FindHeading(column);
    if (col < 0)
        return;
    // With the flag set, the comparison is used as it is. Without it, the comparison is negated,
    // which reverses every order, including where empty cells go.
    if (flag)
        Sort([col](const CGenericDataRow& a, const CGenericDataRow& b) {
            return CompareRowsByColumn(a, b, col);
        });
    else
        Sort([col](const CGenericDataRow& a, const CGenericDataRow& b) {
            return -CompareRowsByColumn(a, b, col);
        });
}

void CGenericTableData::Write(CArchiveWriter& ar) const {
    m_headings.Write(ar);
    // The row count is written as a plain 32-bit value after the headings. Each row is preceded by
    // its class tag, which Read checks with ReadObjectHeader.
    ar.WriteU32(quint32(m_items.size()));
    for (const CGenericDataRow& row : m_items) {
        ar.WriteObjectClass(CGenericDataRow::kClassName);
        row.Write(ar);
    }
}

bool CGenericTableData::Read(CArchiveReader& ar) {
    // Rows are cleared before the headings are read, so a failed read leaves none of the earlier
    // rows.
    m_items.clear();
    if (!m_headings.Read(ar))
        return false;
    quint32 n;
    if (!ar.ReadU32(n))
        return false;
    // A row record takes at least six bytes.
    m_items.reserve(ar.ReserveFor(n, 6));
    for (quint32 i = 0; i < n; ++i) {
        CArchiveReader::ObjectKind kind;
        if (!ar.ReadObjectHeader(CGenericDataRow::kClassName, kind))
            return false;
        // A null row object ends the table: every row read so far is dropped, and the read still
        // succeeds.
        if (kind == CArchiveReader::ObjectKind::Null) {
            m_items = decltype(m_items)(); // gives the reservation back too
            return true;
        }
        CGenericDataRow row;
        if (!row.Read(ar))
            return false;
        m_items.append(std::move(row));
        if (ar.TakeTableEnd()) {
            // A damaged value and then no row of this table: the rows it
            // declared and did not hold are counted as lost.
            ar.NoteLostRows(qint64(n) - i - 1);
            break;
        }
    }
    return true;
}
