/*
 * A Qt chart view that shows the volume chart and serves the pane interface. SetSeries rebuilds
 * the chart with VolumeChart::Build and keeps the months that chart draws, which PointText uses to
 * name hovered points. The right-click menu copies the view or saves it through the hooks, and
 * save failures go to the warning hook.
 */
#include "gui/charts/CVolumeChartPane.h"

#include <QApplication>
#include <QChart>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QLineSeries>
#include <QLocale>
#include <QMenu>
#include <QToolTip>

CVolumeChartPane::CVolumeChartPane(QWidget* parent, Hooks hooks) : QChartView(parent), m_hooks(std::move(hooks)) {
    setObjectName(QStringLiteral("VolumeChartPane"));
    setRenderHint(QPainter::Antialiasing);
    setMinimumHeight(160);
    // Replacing the view's first chart at once means chart() always holds a chart built here,
    // which the destructor deletes.
    SetSeries({}, {});
}

CVolumeChartPane::~CVolumeChartPane() {
    delete chart();
}

void CVolumeChartPane::SetSeries(const QList<CMonthColumn>& months, const QList<CVolumeSeries>& series) {
    m_Months = months;
    m_Series = series.mid(0, VolumeChart::kMaxSeries);
    // Prepare on the same inputs Build uses yields the months in the order Build places them at x
    // = 0, 1, 2, ..., so a point's x indexes this list.
    m_ShownMonths = VolumeChart::Prepare(m_Months, m_Series).m_Months;
    QChart* old = chart();
    QChart* fresh = VolumeChart::Build(m_Months, m_Series);
    // Every line, including the gap pieces Build adds, carries the keyword as its name, so each
    // piece shows the same tooltip.
    for (QAbstractSeries* s : fresh->series()) {
        auto* line = qobject_cast<QLineSeries*>(s);
        if (!line)
            continue;
        const QString keyword = line->name();
        connect(line, &QLineSeries::hovered, this, [this, keyword](const QPointF& point, bool state) {
            if (state)
                QToolTip::showText(QCursor::pos(), PointText(keyword, point), this);
            else
                QToolTip::hideText();
        });
    }
    // The old chart is deleted only after the view holds the fresh one, so the view never points
    // at a deleted chart.
    setChart(fresh);
    // The view keeps the default chart it made itself; the ones set here are ours.
    if (old && old != fresh)
        delete old;
}

QString CVolumeChartPane::PointText(const QString& keyword, const QPointF& point) const {
    // A point at x = 2.0, y = 12345 reads as the keyword, the label of the third shown month and
    // 12345 grouped by the locale, such as "12,345"; an x outside the shown months leaves the
    // month empty.
    const qsizetype i = qRound(point.x());
    const QString month =
        i >= 0 && i < m_ShownMonths.size() ? VolumeChart::ShortMonthLabel(m_ShownMonths[i]) : QString();
    return QStringLiteral("%1, %2: %3").arg(keyword, month, QLocale().toString(qint64(qRound64(point.y()))));
}

void CVolumeChartPane::CopyToClipboard() {
    QApplication::clipboard()->setPixmap(grab());
}

bool CVolumeChartPane::SaveAs(const QString& path) {
    QString error;
    // Save finds the chart in this view's scene, so it draws the chart from there, scaled to the
    // view's size.
    if (VolumeChart::Save(chart(), size(), path, error))
        return true;
    // Without a warning hook, a failure shows only as the false result.
    if (m_hooks.m_warning)
        m_hooks.m_warning(this, error);
    return false;
}

void CVolumeChartPane::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* copy = menu.addAction(QStringLiteral("&Copy"));
    QAction* png = menu.addAction(QStringLiteral("Save as &PNG..."));
    QAction* svg = menu.addAction(QStringLiteral("Save as &SVG..."));
    QAction* chosen = menu.exec(event->globalPos());
    if (chosen == copy) {
        CopyToClipboard();
    } else if (chosen == png || chosen == svg) {
        const bool isPng = chosen == png;
        // With no file-name hook, or a cancelled dialog, the path is empty and nothing is saved.
        const QString path =
            m_hooks.m_saveFileName
                ? m_hooks.m_saveFileName(this, QStringLiteral("Save Chart"),
                                         isPng ? QStringLiteral("PNG Images (*.png)") : QStringLiteral("SVG Images (*.svg)"))
                : QString();
        if (path.isEmpty())
            return;
        const QString suffix = isPng ? QStringLiteral(".png") : QStringLiteral(".svg");
        // The suffix decides the format in Save, so the menu's choice is enforced here: "report"
        // becomes "report.png", while "a.PNG" stays as it is.
        SaveAs(path.endsWith(suffix, Qt::CaseInsensitive) ? path : path + suffix);
    }
}
