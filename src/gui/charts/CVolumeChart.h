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
inline constexpr int kMaxSeries = 10;
// "Oct '20" for the axis.
QString ShortMonthLabel(const CMonthColumn& month);
// A new chart (the caller owns it) with one line per series, at most
// kMaxSeries, a legend and axes; an empty chart says there is nothing to show.
QChart* Build(const QList<CMonthColumn>& months, const QList<CVolumeSeries>& series);
// Renders a chart that belongs to no view at the given size.
QImage RenderImage(QChart* chart, const QSize& size);
// Writes a chart as SVG or PNG (by the file's suffix), whole or not at all.
bool Save(QChart* chart, const QSize& size, const QString& path, QString& error);
} // namespace VolumeChart
