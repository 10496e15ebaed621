#pragma once

#include <QDateTime>

// A date as the project file and the tables hold it: days since
// 30 December 1899 00:00 as a double, the fraction being the time of day,
// together with a status.
class CDateValue {
public:
    enum Status { Valid, Invalid, Null };

    CDateValue() = default;
    explicit CDateValue(double oleDate) : m_dt(oleDate), m_status(Valid) {}

    static CDateValue FromDateTime(const QDateTime& local);
    // Sets a calendar date at midnight; a date that does not exist gives Invalid.
    static CDateValue FromYmd(int year, int month, int day);
    static CDateValue Now();

    Status GetStatus() const { return m_status; }
    void SetStatus(Status s) { m_status = s; }
    bool IsValid() const { return m_status == Valid; }
    double GetOleDate() const { return m_dt; }

    // Local calendar fields; an invalid QDateTime when the value does not convert.
    QDateTime ToDateTime() const;

    // Adds a span of days (fractions allowed), keeping the status.
    CDateValue AddDays(double days) const;

    bool operator==(const CDateValue& o) const { return m_status == o.m_status && m_dt == o.m_dt; }

private:
    double m_dt = 0.0;
    Status m_status = Null;
};

// The conversions between the day count and calendar fields. The day count
// has no time zone: it is read and written as local wall-clock time.
namespace OleDate {
// Returns false when the value lies outside the years 100..9999.
bool ToDateTime(double ole, QDateTime& out);
double FromDateTime(const QDateTime& dt);
// The same conversions on plain fields. Unlike a local QDateTime these exist
// for every wall-clock time, including the hour a daylight-saving change skips.
bool ToDateAndTime(double ole, QDate& date, QTime& time);
double FromDateAndTime(QDate date, QTime time);
} // namespace OleDate
