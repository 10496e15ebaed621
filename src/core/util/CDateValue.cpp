#include "util/CDateValue.h"

#include <cmath>

namespace {
// Julian day of 30 December 1899, the day count's zero.
constexpr qint64 kEpochJulianDay = 2415019;
constexpr qint64 kMsPerDay = 86400000;
} // namespace

bool OleDate::ToDateTime(double ole, QDateTime& out) {
    if (!std::isfinite(ole) || ole < -657434.0 || ole >= 2958466.0)
        return false;
    // Before the epoch the fraction still counts forward from the day's
    // midnight: -1.25 is 29 December 1899 06:00.
    double whole = std::trunc(ole);
    double frac = std::fabs(ole - whole);
    qint64 ms = qint64(std::llround(frac * kMsPerDay));
    if (ms >= kMsPerDay) {
        ms -= kMsPerDay;
        whole += (ole < 0 ? -1 : 1);
    }
    QDate d = QDate::fromJulianDay(kEpochJulianDay + qint64(whole));
    if (!d.isValid())
        return false;
    out = QDateTime(d, QTime::fromMSecsSinceStartOfDay(int(ms)));
    return true;
}

double OleDate::FromDateTime(const QDateTime& dt) {
    const qint64 days = dt.date().toJulianDay() - kEpochJulianDay;
    const double frac = double(dt.time().msecsSinceStartOfDay()) / double(kMsPerDay);
    return days >= 0 ? double(days) + frac : double(days) - frac;
}

CDateValue CDateValue::FromDateTime(const QDateTime& local) {
    if (!local.isValid()) {
        CDateValue v;
        v.m_status = Invalid;
        return v;
    }
    return CDateValue(OleDate::FromDateTime(local));
}

CDateValue CDateValue::FromYmd(int year, int month, int day) {
    QDate d(year, month, day);
    if (!d.isValid() || year < 100 || year > 9999) {
        CDateValue v;
        v.m_status = Invalid;
        return v;
    }
    return FromDateTime(QDateTime(d, QTime(0, 0)));
}

CDateValue CDateValue::Now() {
    QDateTime now = QDateTime::currentDateTime();
    // The day count keeps whole seconds, as the system clock of the format did.
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    return FromDateTime(now);
}

QDateTime CDateValue::ToDateTime() const {
    QDateTime out;
    if (m_status != Valid || !OleDate::ToDateTime(m_dt, out))
        return QDateTime();
    return out;
}

CDateValue CDateValue::AddDays(double days) const {
    if (m_status != Valid)
        return *this;
    // Work in calendar terms so that a negative day count keeps its
    // forward-running fraction.
    QDateTime dt = ToDateTime();
    if (!dt.isValid()) {
        CDateValue v = *this;
        v.m_status = Invalid;
        return v;
    }
    return FromDateTime(dt.addMSecs(qint64(std::llround(days * kMsPerDay))));
}
