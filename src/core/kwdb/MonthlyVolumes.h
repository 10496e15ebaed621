#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The database's monthly search-volume columns ("October 2020", with the
// month names of the date helpers: "Novemeber 2020") in calendar order, and
// the seasonality figures of one keyword's volumes over them.

struct CMonthColumn {
    int m_nYear = 0;
    int m_nMonth = 0; // 1 to 12
    QString m_strName; // the column's name as the database spells it
    int Key() const { return m_nYear * 12 + m_nMonth - 1; }
};

// True when `name` is a month name the date helpers know, a space and a
// four-digit year.
bool ParseMonthColumn(const QString& name, int& year, int& month);
// The month columns among `columns`, oldest first.
QList<CMonthColumn> MonthColumnsInOrder(const QStringList& columns);

// The most lines the monthly-searches chart draws.
inline constexpr int kMaxChartSeries = 10;

// One keyword's line of the monthly-searches chart.
struct CVolumeSeries {
    QString m_strKeyword;
    QList<qint64> m_Volumes; // one per month, -1 where none (a gap in the line)
};

struct CSeasonality {
    int m_nPeak = -1;          // index into the months of the peak, -1 without volumes
    double m_fPeakRatio = -1;  // peak / average of the months with a volume; -1 when none
    bool m_bHasChange = false; // the last three months and the same three a year before all known
    double m_fChange = 0;      // their change in percent
};

// `volumes` has one value per month column (same order), -1 where the
// keyword has none. The peak is the latest month holding the highest volume;
// the change compares the keyword's latest three months that have a volume
// (consecutive, ending at its latest one) with the same months a year before.
CSeasonality ComputeSeasonality(const QList<CMonthColumn>& months, const QList<qint64>& volumes);

// What a chart of volume lists (each one per month, -1 where none) draws:
// the lists with a figure, and only the months some of those has a figure
// for (indices into the months, in order).
struct CChartMonths {
    QList<qsizetype> m_Series; // the lists with a figure
    QList<qsizetype> m_Months;
};
CChartMonths MonthsWithFigures(qsizetype monthCount, const QList<QList<qint64>>& volumes);

// A value axis from 0 over whole, distinct ticks: the step (1, 2 or 5 times
// a power of ten) and the top (a multiple of it at or above `top`), with at
// most `maxTicks` steps.
struct CWholeTicks {
    qint64 m_nStep = 1;
    qint64 m_nTop = 1;
};
CWholeTicks WholeTicks(qint64 top, int maxTicks = 6);

// The computed columns of the view and of "kwdb query --with-trend".
namespace TrendColumns {
inline const QString PeakMonth = QStringLiteral("Peak Month");
inline const QString PeakRatio = QStringLiteral("Peak/Average");
inline const QString Change = QStringLiteral("3-Month YoY %");
inline QStringList All() { return {PeakMonth, PeakRatio, Change}; }
// The text of one of them ("" where the figure does not exist).
QString CellText(const CSeasonality& s, const QList<CMonthColumn>& months, const QString& column);
// A number to order rows by that column; rows without the figure sort first.
double SortKey(const CSeasonality& s, const QList<CMonthColumn>& months, const QString& column);
} // namespace TrendColumns
