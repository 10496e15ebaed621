#pragma once

#include <QString>
#include <QStringView>

#include "core/util/CDateValue.h"

// Date and month-name helpers shared by the lookups, the keyword database and
// the trends page. None keeps state; all may be called from any thread.

// The current local date and time shifted by a span of minutes.
CDateValue NowMinusMinutes(unsigned int minutes);
CDateValue NowPlusMinutes(unsigned int minutes);

// Valid, convertible to calendar fields, and a year from 1971 to 2299.
bool IsUsableDate(const CDateValue& date);

// "-" for a value that is not valid, does not convert or lies in 1970 or
// before; otherwise the date and the time in the user's short formats.
QString FormatLocalDateTime(const CDateValue& date);
// As above, but the date written as yyyy-MM-dd.
QString FormatIsoDateTime(const CDateValue& date);

// "January" to "December" for 1 to 12; empty for any other number.
QString MonthName(int month);

// False for empty text; otherwise true when every character is 0-9.
bool IsAllDigits(QStringView text);

// Replaces a month name of any of the keyword planner's languages (A-Z/a-z
// folded) by its English name; false, text unchanged, when none matches.
bool NormalizeMonthName(QString& text);

// Reads a date written by people or by the program. The result is at
// midnight. orderHint ("ddmm" or "mmdd") settles dates like 05/06/07 and is
// updated when the text itself shows the order. Returns true with a valid
// date; false with the output null (nothing recognised), invalid (fields that
// make no calendar date), or untouched (text of separators only).
bool ParseDateText(const QString& text, CDateValue& out, QString& orderHint);
