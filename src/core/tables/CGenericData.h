#pragma once

#include <QString>
#include <QtGlobal>

// Variant type codes. They are the codes the project file stores, so they
// keep the numbering of the automation variant they came from.
enum VariantType : quint16 {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_CY = 6,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_ARRAY = 0x2000,
    VT_BYREF = 0x4000,
};

// A typed value: the type code and its payload. Integers of every width
// live in m_i (sign- or zero-extended as their type says), floats and dates
// in m_d, text in m_str. Values of flagged types (array, by reference) carry
// only their code.
class CVariant {
public:
    CVariant() = default;
    static CVariant Text(const QString& s);
    static CVariant Byte(int v);  // low 8 bits, unsigned
    static CVariant Short(int v); // low 16 bits, signed
    static CVariant Long(qint32 v);
    static CVariant Double(double v);
    static CVariant Date(double oleDate);
    static CVariant OfInteger(quint16 vt, qint64 v);
    static CVariant OfReal(quint16 vt, double v);
    static CVariant OfType(quint16 vt);

    quint16 Type() const { return m_vt; }
    bool IsEmpty() const { return m_vt == VT_EMPTY; }
    bool IsInteger() const;
    bool IsReal() const; // float, double, date
    qint64 AsInteger() const { return m_i; }
    double AsReal() const { return m_d; }
    const QString& AsText() const { return m_str; }

    // Same type code and the same value; text compares code unit by code unit.
    bool operator==(const CVariant& o) const;
    bool operator!=(const CVariant& o) const { return !(*this == o); }

private:
    quint16 m_vt = VT_EMPTY;
    qint64 m_i = 0;
    double m_d = 0.0;
    QString m_str;
};

// One table cell.
class CGenericData {
public:
    CGenericData() = default;
    explicit CGenericData(const CVariant& v) : m_value(v) {}

    // -1, 0 or 1: numbers by value, text by the other text against this one
    // ignoring case (the reverse direction), empty before everything.
    int Compare(const CGenericData& other) const;

    CVariant m_value;
};

// The text of a value: decimal integers, doubles with up to 15 significant
// digits and the user's decimal separator, dates in the user's short date
// format with the time unless midnight. `ok` is false for a type that has no
// text form (the text is then empty).
QString VariantToText(const CVariant& v, bool* ok = nullptr);
