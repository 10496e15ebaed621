#pragma once

#include "core/kwdb/MonthlyVolumes.h"

#include <QSize>

class QCoreApplication;

// The chart drawing of "lexo kwdb chart" lives in a module of its own
// (liblexo-charts.so, built with the workbench), since it needs the widget
// and chart libraries that no other command loads.
struct CVolumeChartModule {
    int m_nVersion;
    // The application the drawing needs: a widget application on the
    // offscreen platform. Made before anything else, in place of the plain one.
    QCoreApplication* (*m_pfnCreateApplication)(int& argc, char** argv);
    // Draws the series over the months as the database view's chart pane does
    // and writes SVG or PNG (by the file's suffix), whole or not at all.
    bool (*m_pfnSave)(const QList<CMonthColumn>& months, const QList<CVolumeSeries>& series, const QSize& size,
                      const QString& path, QString& error);
};

namespace VolumeChartModule {
// Bumped whenever the structure above or the types it passes change.
inline constexpr int kVersion = 1;
inline constexpr char kFileName[] = "liblexo-charts.so";
inline constexpr char kEntry[] = "lexo_volume_chart_module";

// The module, loaded on the first call; nullptr with `error` saying where it
// was looked for when it is not installed or is of another version.
const CVolumeChartModule* Load(QString& error);
} // namespace VolumeChartModule
