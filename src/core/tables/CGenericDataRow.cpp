/*
 * Stores a row as a 32-bit cell count, followed for each cell by a class record and the value as
 * its 16-bit type code plus a payload whose size the code fixes. Read mirrors Write through
 * ReadObjectHeader and ReadValue. A code ReadValue cannot size leaves no length to skip by, so it
 * hands recovery to SkipToReadableRecord. Read then stops the row when TakeRowEnd reports the row
 * was cut short.
 */
#include "core/tables/CGenericDataRow.h"

#include "core/tables/CArchiveReader.h"
#include "core/tables/CArchiveWriter.h"
#include "core/tables/CGenericHeadings.h"

namespace {

constexpr const char* kCellClass = "CGenericData";

void WriteValue(CArchiveWriter& ar, const CVariant& v) {
    const quint16 vt = v.Type();
    ar.WriteU16(vt);
    // Array and by-reference values have no payload: only the code is written, and ReadValue reads
    // them back the same way.
    if (vt & (VT_ARRAY | VT_BYREF))
        return;
    switch (vt) {
    case VT_I2:
    case VT_BOOL:
    case VT_UI2:
        // Only the low 16 bits are kept; ReadValue sign-extends them again, except for VT_UI2.
        ar.WriteU16(quint16(v.AsInteger()));
        break;
    case VT_I4:
    case VT_ERROR:
    case VT_UI4:
        ar.WriteU32(quint32(v.AsInteger()));
        break;
    case VT_R4:
        ar.WriteFloat(float(v.AsReal()));
        break;
    case VT_R8:
    case VT_DATE:
        ar.WriteDouble(v.AsReal());
        break;
    case VT_CY:
    case VT_I8:
    case VT_UI8:
        ar.WriteU64(quint64(v.AsInteger()));
        break;
    case VT_I1:
    case VT_UI1:
        ar.WriteU8(quint8(v.AsInteger()));
        break;
    case VT_BSTR:
        // Text is a byte count, two per code unit, followed by the units: "ab" gives 4 and then
        // four bytes.
        ar.WriteU32(quint32(v.AsText().size() * 2));
        ar.WriteBytes(reinterpret_cast<const char*>(v.AsText().constData()), v.AsText().size() * 2);
        break;
    default: // empty, null and unknown codes carry nothing
        break;
    }
}

// The type codes ReadValue reads, flagged ones aside.
bool IsKnownType(quint16 vt) {
    // Passed to SkipToReadableRecord so that it resumes only at a cell whose value ReadValue can
    // decode.
    switch (vt) {
    case VT_EMPTY: case VT_NULL: case VT_I2: case VT_I4: case VT_R4: case VT_R8: case VT_CY: case VT_DATE:
    case VT_BSTR: case VT_ERROR: case VT_BOOL: case VT_I1: case VT_UI1: case VT_UI2: case VT_UI4: case VT_I8:
    case VT_UI8:
        return true;
    default:
        return false;
    }
}

bool ReadValue(CArchiveReader& ar, CVariant& v) {
    quint16 vt;
    if (!ar.ReadU16(vt))
        return false;
    if (vt & (VT_ARRAY | VT_BYREF)) {
        v = CVariant::OfType(vt);
        return true;
    }
    switch (vt) {
    case VT_I2:
    case VT_BOOL:
    case VT_UI2: {
        quint16 x;
        if (!ar.ReadU16(x))
            return false;
        // VT_I2 and VT_BOOL are signed, so 0xFFFF reads as -1; for VT_UI2 it reads as 65535.
        v = CVariant::OfInteger(vt, vt == VT_UI2 ? qint64(x) : qint64(qint16(x)));
        return true;
    }
    case VT_I4:
    case VT_ERROR:
    case VT_UI4: {
        quint32 x;
        if (!ar.ReadU32(x))
            return false;
        v = CVariant::OfInteger(vt, vt == VT_UI4 ? qint64(x) : qint64(qint32(x)));
        return true;
    }
    case VT_R4: {
        float f;
        if (!ar.ReadFloat(f))
            return false;
        v = CVariant::OfReal(vt, f);
        return true;
    }
    case VT_R8:
    case VT_DATE: {
        double d;
        if (!ar.ReadDouble(d))
            return false;
        v = CVariant::OfReal(vt, d);
        return true;
    }
    case VT_CY:
    case VT_I8:
    case VT_UI8: {
        quint64 x;
        if (!ar.ReadU64(x))
            return false;
        // All 64 bits are kept in m_i, so a VT_UI8 above 2^63 is held as a negative number.
        v = CVariant::OfInteger(vt, qint64(x));
        return true;
    }
    case VT_I1:
    case VT_UI1: {
        quint8 x;
        if (!ar.ReadU8(x))
            return false;
        v = CVariant::OfInteger(vt, vt == VT_I1 ? qint64(qint8(x)) : qint64(x));
        return true;
    }
    case VT_BSTR: {
        quint32 bytes;
        if (!ar.ReadU32(bytes))
            return false;
        // The length is checked against the bytes left before any text is allocated; one that is
        // too big fails the whole archive, not just the cell.
        if (qint64(bytes) > ar.BytesLeft()) {
            ar.Fail();
            return false;
        }
        QString s;
        // An odd byte count such as 7 gives three code units and skips the extra byte.
        if (!ar.ReadText16(s, bytes / 2) || !ar.Skip(bytes % 2))
            return false;
        v = CVariant::Text(s);
        return true;
    }
    case VT_EMPTY:
    case VT_NULL:
        v = CVariant::OfType(vt);
        return true;
    default:
        // A kind no table holds (the code itself is damaged, or its value
        // cannot be read), and the file does not say how long its value
        // is: the cell stays empty and reading goes on at the next record
        // that can be read.
        ar.NoteDamagedValue();
        v = CVariant();
        ar.SkipToReadableRecord(CGenericDataRow::kClassName, kCellClass, IsKnownType);
        // Returns true even when nothing readable is left; Read then sees TakeRowEnd and stops the
        // row.
        return true;
    }
}

} // namespace

bool CGenericDataRow::SetCellAt(qsizetype column, const CVariant& value) {
    if (column < 0)
        return false;
    // Writing past the end grows the row with empty cells: column 5 on a row of 2 cells gives 6
    // cells, with 2 to 4 empty.
    if (column >= m_cells.size())
        m_cells.resize(column + 1);
    m_cells[column].m_value = value;
    return true;
}

CVariant CGenericDataRow::GetCellAt(qsizetype column) const {
    const CGenericData* p = CellPtr(column);
    return p ? p->m_value : CVariant();
}

void CGenericDataRow::PadToHeadings(const CGenericHeadings& headings) {
    // A row that already has cells is left alone, even if it has fewer cells than there are
    // headings.
    if (m_cells.isEmpty())
        m_cells.resize(headings.size());
}

void CGenericDataRow::Write(CArchiveWriter& ar) const {
    ar.WriteU32(quint32(m_cells.size()));
    for (const CGenericData& cell : m_cells) {
        ar.WriteObjectClass(kCellClass);
        WriteValue(ar, cell.m_value);
    }
}

bool CGenericDataRow::Read(CArchiveReader& ar) {
    // On failure, the row keeps the cells read so far.
    m_cells.clear();
    quint32 n;
    if (!ar.ReadU32(n))
        return false;
    // A cell record takes at least four bytes.
    m_cells.reserve(ar.ReserveFor(n, 4));
    const qint64 damagedBefore = ar.DamagedValues();
    for (quint32 i = 0; i < n; ++i) {
        CArchiveReader::ObjectKind kind;
        if (!ar.ReadObjectHeader(kCellClass, kind))
            return false;
        if (kind == CArchiveReader::ObjectKind::Null) {
            // A null record in place of a cell leaves the row with no cells, even after some were
            // read, and the rest of the count is ignored.
            m_cells = QList<CGenericData>(); // gives the reservation back too
            return true;
        }
        if (!ReadValue(ar, m_cells.emplaceBack().m_value))
            return false;
        if (ar.TakeRowEnd())
            break; // the rest of this row could not be found: its cells read empty
    }
    // The row is counted once, however many of its values were damaged.
    if (ar.DamagedValues() > damagedBefore)
        ar.NoteDamagedRow();
    return true;
}
