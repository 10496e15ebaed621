/*
 * Holds typed cell values. The factories narrow each integer to its type's width and store it in
 * m_i, reals in m_d and text in m_str. CGenericData::Compare orders two cells using the type
 * groups from IsInteger, IsReal and IsOrderedNumber, and VariantToText turns a value into display
 * text using the system locale.
 */
#include "core/tables/CGenericData.h"

#include "core/util/CDateValue.h"
#include "core/util/CaseFold.h"

#include <QLocale>
#include <cmath>

CVariant CVariant::Text(const QString& s) {
    CVariant v;
    v.m_vt = VT_BSTR;
    v.m_str = s;
    return v;
}

CVariant CVariant::Byte(int value) {
    // Through the casts, Byte(300) stores 44 and Short(40000) stores -25536.
    return OfInteger(VT_UI1, quint8(value));
}
CVariant CVariant::Short(int value) {
    return OfInteger(VT_I2, qint16(value));
}
CVariant CVariant::Long(qint32 value) {
    return OfInteger(VT_I4, value);
}
CVariant CVariant::Double(double value) {
    return OfReal(VT_R8, value);
}
CVariant CVariant::Date(double oleDate) {
    return OfReal(VT_DATE, oleDate);
}

CVariant CVariant::OfInteger(quint16 vt, qint64 value) {
    CVariant v;
    v.m_vt = vt;
    v.m_i = value;
    return v;
}

CVariant CVariant::OfReal(quint16 vt, double value) {
    CVariant v;
    v.m_vt = vt;
    v.m_d = value;
    return v;
}

CVariant CVariant::OfType(quint16 vt) {
    CVariant v;
    v.m_vt = vt;
    return v;
}

bool CVariant::IsInteger() const {
    switch (m_vt) {
    case VT_I2:
    case VT_I4:
    case VT_I1:
    case VT_UI1:
    case VT_UI2:
    case VT_UI4:
    case VT_I8:
    case VT_UI8:
    case VT_BOOL:
    case VT_ERROR:
    case VT_CY:
        return true;
    default:
        return false;
    }
}

bool CVariant::IsReal() const {
    return m_vt == VT_R4 || m_vt == VT_R8 || m_vt == VT_DATE;
}

bool CVariant::operator==(const CVariant& o) const {
    if (m_vt != o.m_vt)
        return false;
    // Reals compare with ==, so two NaN values are unequal. Types that carry only a code (flagged,
    // empty, null) compare their untouched m_i of 0 and so are equal.
    if (m_vt == VT_BSTR)
        return m_str == o.m_str;
    if (IsReal())
        return m_d == o.m_d;
    return m_i == o.m_i;
}

namespace {

bool IsOrderedNumber(quint16 vt) {
    switch (vt) {
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_R8:
    case VT_DATE:
    case VT_I1:
    case VT_UI1:
        return true;
    default:
        return false;
    }
}

double RealOf(const CVariant& v) {
    return v.IsReal() ? v.AsReal() : double(v.AsInteger());
}

} // namespace

int CGenericData::Compare(const CGenericData& other) const {
    const CVariant& a = m_value;
    const CVariant& b = other.m_value;
    if (a.IsEmpty() && !b.IsEmpty())
        return -1;
    if (!a.IsEmpty() && b.IsEmpty())
        return 1;
    if (a.IsEmpty())
        return 0;
    if (IsOrderedNumber(a.Type())) {
        // Integer against integer compares m_i directly, which keeps the precision a double would
        // lose above 2^53. Any other pairing goes through doubles, where text on the other side
        // counts as its m_i of 0.
        if (!a.IsReal() && (b.IsInteger() || b.IsEmpty())) {
            const qint64 x = a.AsInteger(), y = b.AsInteger();
            return x > y ? 1 : (x < y ? -1 : 0);
        }
        const double x = RealOf(a), y = RealOf(b);
        if (x > y)
            return 1;
        if (x == y)
            return 0;
        return -1; // smaller, or unordered
    }
    if (a.Type() == VT_BSTR) {
        // The arguments are swapped, so a = "b" against b = "a" gives -1 and text sorts from high
        // to low. A number on the other side is compared through its text.
        const int c = AsciiCase::Compare(VariantToText(b), VariantToText(a));
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    // Types that IsOrderedNumber leaves out (64-bit, unsigned 16- and 32-bit, bool, currency,
    // error, null, flagged) compare equal to any non-empty value.
    return 0;
}

QString VariantToText(const CVariant& v, bool* ok) {
    if (ok)
        *ok = true;
    const QLocale loc = QLocale::system();
    switch (v.Type()) {
    case VT_EMPTY:
        return QString();
    case VT_BSTR:
        return v.AsText();
    case VT_I2:
    case VT_I4:
    case VT_I1:
    case VT_UI1:
    case VT_UI2:
    case VT_UI4:
    case VT_I8:
    case VT_UI8:
        return QString::number(v.AsInteger());
    case VT_BOOL:
        return v.AsInteger() ? QStringLiteral("True") : QStringLiteral("False");
    case VT_CY: {
        QLocale l = loc;
        l.setNumberOptions(QLocale::OmitGroupSeparator);
        // Currency is a count of ten-thousandths, so 123456 shows as 12.3456.
        return l.toString(double(v.AsInteger()) / 10000.0, 'g', 19);
    }
    case VT_R4:
    case VT_R8: {
        QLocale l = loc;
        l.setNumberOptions(QLocale::OmitGroupSeparator);
        return l.toString(v.AsReal(), 'g', v.Type() == VT_R4 ? 7 : 15);
    }
    case VT_DATE: {
        QDateTime dt;
        if (!OleDate::ToDateTime(v.AsReal(), dt))
            break;
        QString text = loc.toString(dt.date(), QLocale::ShortFormat);
        if (dt.time() != QTime(0, 0)) {
            QString fmt = loc.timeFormat(QLocale::LongFormat);
            // Removing 't' drops the time-zone field from the format, and trimmed() removes the
            // blank it leaves behind.
            fmt.remove(QLatin1Char('t'));
            text += QLatin1Char(' ') + loc.toString(dt.time(), fmt.trimmed());
        }
        return text;
    }
    default:
        break;
    }
    // Reached for null, error and flagged codes, and for dates that ToDateTime rejects.
    if (ok)
        *ok = false;
    return QString();
}
