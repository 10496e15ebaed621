#pragma once

#include "core/kwdb/MonthlyVolumes.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <functional>

class QChart;
class QWidget;

// The chart pane under the keyword database list: the selected keywords'
// monthly searches, a value shown while the pointer rests on a point, and a
// context menu with Copy and Save as PNG or SVG. It lives in the chart module
// (liblexo-charts.so, loaded by the first database view), so that the
// workbench starts without the chart libraries.
class IVolumeChartPane {
public:
    // What the pane asks of the program: a file name to save to (empty when
    // the user cancels), and a warning to show.
    struct Hooks {
        std::function<QString(QWidget* parent, const QString& caption, const QString& filter)> m_saveFileName;
        std::function<void(QWidget* parent, const QString& text)> m_warning;
    };

    // The pane belongs to the widget it was made in.
    virtual QWidget* Widget() const = 0;
    virtual QChart* Chart() const = 0;
    // Draws the series anew (at most kMaxChartSeries).
    virtual void SetSeries(const QList<CMonthColumn>& months, const QList<CVolumeSeries>& series) = 0;
    virtual const QList<CVolumeSeries>& Series() const = 0;
    virtual void CopyToClipboard() = 0;
    // Writes SVG or PNG by the suffix; a failure is shown as a warning.
    virtual bool SaveAs(const QString& path) = 0;
    // The text shown for a point: "keyword, Oct '20: 1,234" (x counts the
    // months drawn).
    virtual QString PointText(const QString& keyword, const QPointF& point) const = 0;

protected:
    ~IVolumeChartPane() = default;
};

struct CVolumeChartPaneModule {
    int m_nVersion;
    IVolumeChartPane* (*m_pfnCreate)(QWidget* parent, IVolumeChartPane::Hooks hooks);
};

namespace VolumeChartPaneModule {
// Bumped whenever the structures above or the types they pass change.
inline constexpr int kVersion = 1;
inline constexpr char kFileName[] = "liblexo-charts.so";
inline constexpr char kEntry[] = "lexo_volume_chart_pane_module";

// The module, loaded on the first call; nullptr with `error` saying why.
const CVolumeChartPaneModule* Load(QString& error);
} // namespace VolumeChartPaneModule
