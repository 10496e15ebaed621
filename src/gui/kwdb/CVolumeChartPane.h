#pragma once

#include "gui/charts/CVolumeChart.h"

#include <QChartView>

// The chart pane under the keyword database list: the selected keywords'
// monthly searches, a value shown while the pointer rests on a point, and a
// context menu with Copy and Save as PNG or SVG.
class CVolumeChartPane : public QChartView {
    Q_OBJECT
public:
    explicit CVolumeChartPane(QWidget* parent = nullptr);
    ~CVolumeChartPane() override;

    // Draws the series anew (at most VolumeChart::kMaxSeries).
    void SetSeries(const QList<CMonthColumn>& months, const QList<CVolumeSeries>& series);
    const QList<CVolumeSeries>& Series() const { return m_Series; }

    void CopyToClipboard();
    bool SaveAs(const QString& path);
    // The text shown for a point: "keyword, Oct '20: 1,234" (x counts the
    // months drawn).
    QString PointText(const QString& keyword, const QPointF& point) const;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QList<CMonthColumn> m_Months;
    QList<CVolumeSeries> m_Series;
    // The months the chart draws: those some series has a figure for.
    QList<CMonthColumn> m_ShownMonths;
};
