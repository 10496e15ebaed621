#include "core/util/CDateValue.h"

#include <cmath>

namespace {
// Julian day of 30 December 1899, the day count's zero.
constexpr qint64 kEpochJulianDay = 2415019;
constexpr qint64 kMsPerDay = 86400000;

bool InRange(QDate d) {
    return d.isValid() && d.year() >= 100 && d.year() <= 9999;
}

CDateValue InvalidValue() {
    CDateValue v;
    v.SetStatus(CDateValue::Invalid);
    return v;
}
} // namespace

bool OleDate::ToDateAndTime(double ole, QDate& date, QTime& time) {
    if (!std::isfinite(ole) || ole < -657434.0 || ole >= 2958466.0)
        return false;
    // Before the epoch the fraction still counts forward from the day's
    // midnight: -1.25 is 29 December 1899 06:00.
    double whole = std::trunc(ole);
    double frac = std::fabs(ole - whole);
    qint64 ms = qint64(std::llround(frac * kMsPerDay));
    if (ms >= kMsPerDay) {
        // Rounded up to the next midnight: that is the following calendar
        // day on either side of the epoch.
        ms -= kMsPerDay;
        whole += 1;
    }
    const QDate d = QDate::fromJulianDay(kEpochJulianDay + qint64(whole));
    if (!InRange(d))
        return false;
    date = d;
    time = QTime::fromMSecsSinceStartOfDay(int(ms));
    return true;
}

double OleDate::FromDateAndTime(QDate date, QTime time) {
    const qint64 days = date.toJulianDay() - kEpochJulianDay;
    const double frac = double(time.msecsSinceStartOfDay()) / double(kMsPerDay);
    return days >= 0 ? double(days) + frac : double(days) - frac;
}

bool OleDate::ToDateTime(double ole, QDateTime& out) {
    QDate d;
    QTime t;
    if (!ToDateAndTime(ole, d, t))
        return false;
    out = QDateTime(d, t);
    return true;
}

double OleDate::FromDateTime(const QDateTime& dt) {
    return FromDateAndTime(dt.date(), dt.time());
}

CDateValue CDateValue::FromDateTime(const QDateTime& local) {
    if (!local.isValid())
        return InvalidValue();
    return CDateValue(OleDate::FromDateTime(local));
}

CDateValue CDateValue::FromYmd(int year, int month, int day) {
    // Straight from the fields: a local QDateTime of a midnight that a
    // daylight-saving change skips would be invalid, the date is not.
    QDate d(year, month, day);
    if (!InRange(d))
        return InvalidValue();
    return CDateValue(OleDate::FromDateAndTime(d, QTime(0, 0)));
}

CDateValue CDateValue::Now() {
    const QDateTime now = QDateTime::currentDateTime();
    // The day count keeps whole seconds, as the system clock of the format did.
    const QTime t = now.time();
    return CDateValue(OleDate::FromDateAndTime(now.date(), QTime(t.hour(), t.minute(), t.second())));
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
    // Wall-clock arithmetic on a linear millisecond count: a day later is the
    // same time of day even across a daylight-saving change, and a negative
    // day count keeps its forward-running fraction.
    QDate d;
    QTime t;
    if (!OleDate::ToDateAndTime(m_dt, d, t) || !std::isfinite(days) || std::fabs(days) > 4.0e6)
        return InvalidValue();
    const qint64 linear =
        d.toJulianDay() * kMsPerDay + t.msecsSinceStartOfDay() + qint64(std::llround(days * kMsPerDay));
    qint64 jd = linear / kMsPerDay;
    qint64 ms = linear % kMsPerDay;
    if (ms < 0) {
        ms += kMsPerDay;
        --jd;
    }
    const QDate nd = QDate::fromJulianDay(jd);
    if (!InRange(nd))
        return InvalidValue();
    return CDateValue(OleDate::FromDateAndTime(nd, QTime::fromMSecsSinceStartOfDay(int(ms))));
}
