/*
 * Writes the heading list as a count followed by each name, and reads it back in the same order.
 */
#include "core/tables/CGenericHeadings.h"

#include "core/tables/CArchiveReader.h"
#include "core/tables/CArchiveWriter.h"

void CGenericHeadings::Write(CArchiveWriter& ar) const {
    ar.WriteCount(quint32(size()));
    for (const QString& s : *this)
        ar.WriteString(s);
}

bool CGenericHeadings::Read(CArchiveReader& ar) {
    // The list is cleared first, so a read that fails part way leaves only the names read before
    // the failure.
    clear();
    quint32 n;
    if (!ar.ReadCount(n))
        return false;
    // Each name takes at least one byte.
    reserve(ar.ReserveFor(n, 1));
    for (quint32 i = 0; i < n; ++i) {
        QString s;
        if (!ar.ReadString(s))
            return false;
        append(s);
    }
    return true;
}
