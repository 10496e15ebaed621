/*
 * Recognises month columns by name and orders them by a month key (year times 12 plus month minus
 * one). It then derives one keyword's seasonality from a volume list that runs parallel to those
 * columns, where -1 marks a missing month. CellText and SortKey need the same month list the
 * figures were computed with, because the peak is an index into it. MonthsWithFigures and
 * WholeTicks prepare a chart: which series and months to draw, and a whole-number axis.
 */
#include "core/kwdb/MonthlyVolumes.h"

#include "core/util/DateText.h"

#include <algorithm>
#include <limits>

bool ParseMonthColumn(const QString& name, int& year, int& month) {
    const qsizetype space = name.lastIndexOf(u' ');
    // For "October 2020", the last space splits off "2020", which must be exactly four characters.
    // A name with no space, or with its only space at index 0, is rejected.
    if (space <= 0 || name.size() - space - 1 != 4 || !IsAllDigits(QStringView(name).mid(space + 1)))
        return false;
    QString text = name.left(space);
    if (!NormalizeMonthName(text))
        return false;
    // Both sides pass through NormalizeMonthName before comparing, and the first month that
    // matches wins, giving year 2020 and month 10 for the example above.
    for (int m = 1; m <= 12; ++m) {
        QString known = MonthName(m);
        NormalizeMonthName(known);
        if (known == text) {
            year = QStringView(name).mid(space + 1).toInt();
            month = m;
            return true;
        }
    }
    return false;
}

QList<CMonthColumn> MonthColumnsInOrder(const QStringList& columns) {
    QList<CMonthColumn> months;
    for (const QString& c : columns) {
        CMonthColumn m;
        if (ParseMonthColumn(c, m.m_nYear, m.m_nMonth)) {
            m.m_strName = c;
            months.append(m);
        }
    }
    // stable_sort keeps columns that name the same month in their column order.
    std::stable_sort(months.begin(), months.end(),
                     [](const CMonthColumn& a, const CMonthColumn& b) { return a.Key() < b.Key(); });
    return months;
}

CSeasonality ComputeSeasonality(const QList<CMonthColumn>& months, const QList<qint64>& volumes) {
    CSeasonality s;
    const qsizetype n = std::min(months.size(), volumes.size());
    double sum = 0;
    int known = 0;
    qint64 peak = -1;
    int latest = -1;
    for (qsizetype i = 0; i < n; ++i) {
        if (volumes[i] < 0)
            continue;
        sum += double(volumes[i]);
        ++known;
        // Using >= lets a later index with an equal volume take the peak.
        if (volumes[i] >= peak) {
            peak = volumes[i];
            s.m_nPeak = int(i);
        }
        if (latest < 0 || months[i].Key() >= months[latest].Key())
            latest = int(i);
    }
    if (known == 0)
        return s;
    // Volumes 10, 30 and 20 give a mean of 20 and a ratio of 1.5. If every known volume is 0, the
    // ratio stays -1.
    if (sum > 0)
        s.m_fPeakRatio = double(peak) / (sum / known);

    // Volume of a calendar month, -1 when unknown.
    auto volumeAt = [&](int key) -> qint64 {
        for (qsizetype i = 0; i < n; ++i)
            if (months[i].Key() == key && volumes[i] >= 0)
                return volumes[i];
        return -1;
    };
    double recent = 0, before = 0;
    // The latest, latest-1 and latest-2 month keys and each one 12 keys earlier must all hold a
    // volume, or the function returns with no change. For example, 300 recently against 250 a year
    // before gives 20.0 percent.
    for (int k = 0; k < 3; ++k) {
        const qint64 now = volumeAt(months[latest].Key() - k);
        const qint64 then = volumeAt(months[latest].Key() - k - 12);
        if (now < 0 || then < 0)
            return s;
        recent += double(now);
        before += double(then);
    }
    if (before > 0) {
        s.m_bHasChange = true;
        s.m_fChange = (recent - before) / before * 100.0;
    }
    return s;
}

namespace TrendColumns {

QString CellText(const CSeasonality& s, const QList<CMonthColumn>& months, const QString& column) {
    if (column == PeakMonth)
        return s.m_nPeak >= 0 && s.m_nPeak < months.size() ? months[s.m_nPeak].m_strName : QString();
    if (column == PeakRatio)
        return s.m_fPeakRatio >= 0 ? QString::number(s.m_fPeakRatio, 'f', 2) : QString();
    if (column == Change)
        return s.m_bHasChange ? QString::number(s.m_fChange, 'f', 1) : QString();
    return QString();
}

double SortKey(const CSeasonality& s, const QList<CMonthColumn>& months, const QString& column) {
    // Missing figures map to negative infinity so they sort before every real value. The peak
    // month sorts by its month key, so chronologically.
    constexpr double none = -std::numeric_limits<double>::infinity();
    if (column == PeakMonth)
        return s.m_nPeak >= 0 && s.m_nPeak < months.size() ? double(months[s.m_nPeak].Key()) : none;
    if (column == PeakRatio)
        return s.m_fPeakRatio >= 0 ? s.m_fPeakRatio : none;
    if (column == Change)
        return s.m_bHasChange ? s.m_fChange : none;
    return none;
}

} // namespace TrendColumns

CChartMonths MonthsWithFigures(qsizetype monthCount, const QList<QList<qint64>>& volumes) {
    CChartMonths out;
    QList<bool> used(monthCount, false);
    for (qsizetype s = 0; s < volumes.size(); ++s) {
        bool any = false;
        // Lists shorter than monthCount are read only as far as they go. For example, {-1,5,-1}
        // and {-1,-1,-1} give series [0] and months [1].
        for (qsizetype i = 0; i < monthCount && i < volumes[s].size(); ++i)
            if (volumes[s][i] >= 0)
                any = used[i] = true;
        if (any)
            out.m_Series.append(s);
    }
    for (qsizetype i = 0; i < monthCount; ++i)
        if (used[i])
            out.m_Months.append(i);
    return out;
}

CWholeTicks WholeTicks(qint64 top, int maxTicks) {
    CWholeTicks t;
    maxTicks = qMax(maxTicks, 1);
    top = qMax<qint64>(top, 1);
    // Tries steps 1, 2, 5, 10, 20, 50 and so on, and takes the first whose rounded-up step count
    // fits. With top 37 and 6 ticks, steps 1, 2 and 5 need 37, 8 and more steps, while step 10
    // needs 4 and gives top 40.
    for (qint64 power = 1;; power *= 10) {
        for (qint64 factor : {1, 2, 5}) {
            const qint64 step = factor * power;
            const qint64 steps = (top + step - 1) / step;
            if (steps <= maxTicks) {
                t.m_nStep = step;
                t.m_nTop = steps * step;
                return t;
            }
        }
        // Stops before the next power could overflow; the fallback is one step as high as top.
        if (power > std::numeric_limits<qint64>::max() / 100)
            break;
    }
    t.m_nStep = top;
    t.m_nTop = top;
    return t;
}
