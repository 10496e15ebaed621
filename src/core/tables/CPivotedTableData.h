#pragma once

#include "core/tables/CSimplePivotedTableData.h"

// A keyed table that writes its current key in front of the table.
class CPivotedTableData : public CSimplePivotedTableData {
public:
    void Write(CArchiveWriter& ar) const;
    bool Read(CArchiveReader& ar);
};
