#pragma once

#include "core/tables/CGenericTableData.h"

// A table used as a keyed store: one row per key. Remembers the key of the
// row picked last; that key is not written with the table.
class CSimplePivotedTableData : public CGenericTableData {
public:
    void SetCurrentKey(const QString& key) { m_strCurrentKey = key; }
    const QString& GetCurrentKey() const { return m_strCurrentKey; }

protected:
    QString m_strCurrentKey;
};
