#pragma once

#include <QStringList>

class CArchiveReader;
class CArchiveWriter;

// Column names in column order, unique ignoring case.
class CGenericHeadings : public QStringList {
public:
    void Write(CArchiveWriter& ar) const;
    bool Read(CArchiveReader& ar);
};
