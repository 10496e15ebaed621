#pragma once

#include "core/kwdb/MonthlyVolumes.h"

#include <QList>
#include <QSize>
#include <QString>

class QChart;
class QImage;

// The monthly searches of up to ten keywords (CVolumeSeries) as lines over
// the months in calendar order: the picture of the database view's chart
// pane and of "lexo kwdb chart".
namespace VolumeChart {
inline constexpr int kMaxSeries = kMaxChartSeries;
// "Oct '20" for the axis.
QString ShortMonthLabel(const CMonthColumn& month);
inline const QString kNoFigures = QStringLiteral("no monthly figures");
// What is drawn of the series (at most kMaxSeries): those with a figure,
// over only the months some of them has; the keywords without any figure.
struct CPrepared {
    QList<CMonthColumn> m_Months;
    QList<CVolumeSeries> m_Series;
    QStringList m_NoFigures;
};
CPrepared Prepare(const QList<CMonthColumn>& months, const QList<CVolumeSeries>& series);
// A new chart (the caller owns it) with one line per prepared series, a
// legend and axes, the keywords without figures named under it as "no
// monthly figures"; the searches axis has whole, distinct ticks. An empty
// chart says there is nothing to show.
QChart* Build(const QList<CMonthColumn>& months, const QList<CVolumeSeries>& series);
// Renders a chart that belongs to no view at the given size.
QImage RenderImage(QChart* chart, const QSize& size);
// Writes a chart as SVG or PNG (by the file's suffix), whole or not at all.
bool Save(QChart* chart, const QSize& size, const QString& path, QString& error);
} // namespace VolumeChart
