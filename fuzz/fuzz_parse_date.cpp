// Arbitrary bytes, read as UTF-8 and as UTF-16, through the date parser with
// every kind of order hint, and through the month-name helpers.
#include "FuzzCheck.h"
#include <cstddef>
#include <cstdint>
#include <cstring>

#include <QDate>
#include <QString>
#include <QTime>

#include "core/util/DateText.h"

namespace {

void Exercise(const QString& text) {
    static const char16_t* const kHints[] = {u"", u"ddmm", u"mmdd", u"MmDd", u"abcd", u"dd"};
    for (const char16_t* h : kHints) {
        const QString hintIn = QString::fromUtf16(h);
        QString hint = hintIn;
        const CDateValue before = CDateValue::FromYmd(2001, 2, 3);
        CDateValue out = before;
        const bool ok = ParseDateText(text, out, hint);
        // False leaves the output null, invalid, or untouched (nothing but separators).
        Check(ok ? out.IsValid() : (!out.IsValid() || out == before));
        if (ok) {
            QDate d;
            QTime t;
            Check(OleDate::ToDateAndTime(out.GetOleDate(), d, t));
            Check(t == QTime(0, 0));
        }
        // The hint is either kept or set to one of the two orders.
        Check(hint == hintIn || hint == u"ddmm" || hint == u"mmdd");
    }
    QString name = text;
    NormalizeMonthName(name);
    IsAllDigits(text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Exercise(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));

    QString wide(qsizetype(size / 2), Qt::Uninitialized);
    if (size >= 2)
        std::memcpy(wide.data(), data, (size / 2) * sizeof(char16_t));
    Exercise(wide);
    return 0;
}
