/*
 * Writes the current key as a string before the table. Read sets the key before reading the table,
 * so the new key stays even if the table read fails.
 */
#include "core/tables/CPivotedTableData.h"

#include "core/tables/CArchiveReader.h"
#include "core/tables/CArchiveWriter.h"

void CPivotedTableData::Write(CArchiveWriter& ar) const {
    ar.WriteString(m_strCurrentKey);
    CGenericTableData::Write(ar);
}

bool CPivotedTableData::Read(CArchiveReader& ar) {
    QString key;
    if (!ar.ReadString(key))
        return false;
    m_strCurrentKey = key;
    return CGenericTableData::Read(ar);
}
