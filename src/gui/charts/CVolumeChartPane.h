#pragma once

#include "gui/charts/CVolumeChart.h"
#include "gui/kwdb/VolumeChartPaneModule.h"

#include <QChartView>

// The chart module's pane (IVolumeChartPane): the chart view itself.
class CVolumeChartPane : public QChartView, public IVolumeChartPane {
    Q_OBJECT
public:
    CVolumeChartPane(QWidget* parent, Hooks hooks);
    ~CVolumeChartPane() override;

    QWidget* Widget() const override { return const_cast<CVolumeChartPane*>(this); }
    QChart* Chart() const override { return chart(); }
    void SetSeries(const QList<CMonthColumn>& months, const QList<CVolumeSeries>& series) override;
    const QList<CVolumeSeries>& Series() const override { return m_Series; }
    void CopyToClipboard() override;
    bool SaveAs(const QString& path) override;
    QString PointText(const QString& keyword, const QPointF& point) const override;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    Hooks m_hooks;
    QList<CMonthColumn> m_Months;
    QList<CVolumeSeries> m_Series;
    // The months the chart draws: those some series has a figure for.
    QList<CMonthColumn> m_ShownMonths;
};
