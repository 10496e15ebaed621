/*
 * Turns keywords' monthly search volumes into a Qt chart and writes that chart out as a picture.
 * Prepare cuts the input to kMaxSeries series and to the months MonthsWithFigures picks, marking
 * gaps with -1. Build draws the prepared data as one line per kept keyword, split into
 * same-coloured pieces at gaps, and ShortMonthLabel names the axis ticks. RenderImage and Save
 * draw a built chart either in a temporary scene, for a chart in no scene, or in the scene the
 * chart already sits in.
 */
#include "gui/charts/CVolumeChart.h"

#include "core/util/DateText.h"

#include <QBuffer>
#include <QChart>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QImage>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QSaveFile>
#include <QScatterSeries>
#include <QSvgGenerator>
#include <QValueAxis>
#include <QCategoryAxis>

namespace VolumeChart {

// Takes the first three letters of the month name and the year modulo 100, padded to two digits,
// so the year 2005 gives "05".
QString ShortMonthLabel(const CMonthColumn& month) {
    return QStringLiteral("%1 '%2").arg(MonthName(month.m_nMonth).left(3)).arg(month.m_nYear % 100, 2, 10, QLatin1Char('0'));
}

// Series past kMaxSeries are dropped before anything else, so they are neither drawn nor listed
// among the keywords without figures.
CPrepared Prepare(const QList<CMonthColumn>& months, const QList<CVolumeSeries>& series) {
    const QList<CVolumeSeries> first = series.mid(0, kMaxSeries);
    QList<QList<qint64>> volumes;
    for (const CVolumeSeries& s : first)
        volumes.append(s.m_Volumes);
    const CChartMonths chosen = MonthsWithFigures(months.size(), volumes);
    CPrepared out;
    for (qsizetype i : chosen.m_Months)
        out.m_Months.append(months[i]);
    // Kept series stay in input order; a series whose index MonthsWithFigures did not choose adds
    // only its keyword to m_NoFigures.
    for (qsizetype s = 0; s < first.size(); ++s) {
        if (!chosen.m_Series.contains(s)) {
            out.m_NoFigures.append(first[s].m_strKeyword);
            continue;
        }
        CVolumeSeries kept{first[s].m_strKeyword, {}};
        for (qsizetype i : chosen.m_Months)
            kept.m_Volumes.append(first[s].m_Volumes.value(i, -1));
        out.m_Series.append(kept);
    }
    return out;
}

QChart* Build(const QList<CMonthColumn>& allMonths, const QList<CVolumeSeries>& allSeries) {
    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setVisible(true);
    chart->legend()->setAlignment(Qt::AlignBottom);
    // Build runs Prepare itself, so a caller needing the drawn months (the pane's tooltips) must
    // run Prepare on the same inputs to get matching x positions.
    const CPrepared prepared = Prepare(allMonths, allSeries);
    const QList<CMonthColumn>& months = prepared.m_Months;
    const QList<CVolumeSeries>& series = prepared.m_Series;
    const QString noFigures =
        prepared.m_NoFigures.isEmpty() ? QString() : kNoFigures + QStringLiteral(": ") + prepared.m_NoFigures.join(QStringLiteral(", "));
    // The empty-chart title is picked from the raw inputs: no months at all, then no series at
    // all, else the list of keywords without figures with its first letter capitalised, e.g. "No
    // monthly figures: a, b".
    if (months.isEmpty() || series.isEmpty()) {
        if (allMonths.isEmpty())
            chart->setTitle(QStringLiteral("No monthly search volumes in this database"));
        else if (allSeries.isEmpty())
            chart->setTitle(QStringLiteral("Select keywords to chart their monthly searches"));
        else
            chart->setTitle(noFigures.left(1).toUpper() + noFigures.mid(1));
        return chart;
    }
    chart->setTitle(QStringLiteral("Monthly searches"));
    auto* x = new QCategoryAxis;
    // Keywords that have no line are named under the chart.
    x->setTitleText(noFigures);
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // A single month would give a zero-width range from 0 to 0, so the upper bound is at least 1.
    x->setRange(0, qMax<qsizetype>(months.size() - 1, 1));
    // About twelve labels at most, so long ranges stay readable.
    const qsizetype step = qMax<qsizetype>(1, (months.size() + 11) / 12);
    // With 30 months the step is (30 + 11) / 12 = 3, giving labels at 0, 3, ..., 27, ten in all;
    // 12 months give step 1 and a label on every month.
    for (qsizetype i = 0; i < months.size(); i += step)
        x->append(ShortMonthLabel(months[i]), double(i));
    auto* y = new QValueAxis;
    y->setLabelFormat(QStringLiteral("%.0f"));
    y->setTitleText(QStringLiteral("Searches"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    qint64 top = 0;
    for (qsizetype s = 0; s < series.size() && s < kMaxSeries; ++s) {
        auto* line = new QLineSeries;
        line->setName(series[s].m_strKeyword);
        line->setPointsVisible(true);
        chart->addSeries(line);
        line->attachAxis(x);
        line->attachAxis(y);
        // A month without a volume ends the line; the next one starts a new
        // piece of the same colour, without its own legend entry.
        QLineSeries* piece = line;
        bool open = false;
        // Volumes [5, -1, 7, 8] put (0,5) on the legend line, close it at the -1, then start a
        // piece holding (2,7) and (3,8). Leading gaps start no piece, because the first values
        // still go to the empty legend line.
        for (qsizetype i = 0; i < months.size() && i < series[s].m_Volumes.size(); ++i) {
            const qint64 v = series[s].m_Volumes[i];
            if (v < 0) {
                open = false;
                continue;
            }
            if (!open && piece->count() > 0) {
                piece = new QLineSeries;
                // Pieces carry the keyword as their name too, so hover handlers that read the
                // series name report the right keyword on every piece.
                piece->setName(series[s].m_strKeyword);
                piece->setPointsVisible(true);
                chart->addSeries(piece);
                piece->attachAxis(x);
                piece->attachAxis(y);
                // The colour is copied after the legend line was added to the chart, which is when
                // that line got its theme colour.
                piece->setColor(line->color());
                chart->legend()->markers(piece).first()->setVisible(false);
            }
            piece->append(double(i), double(v));
            open = true;
            // top is the largest volume over all series and sets the axis range below.
            top = qMax(top, v);
        }
    }
    // Whole, distinct ticks: a small top must not give 0, 0, 1, 1 ...
    const CWholeTicks ticks = WholeTicks(top);
    // The axis runs from 0 to the maximum WholeTicks returns, with ticks anchored at 0 and spaced
    // every m_nStep.
    y->setRange(0, double(ticks.m_nTop));
    y->setTickType(QValueAxis::TicksDynamic);
    y->setTickAnchor(0);
    y->setTickInterval(double(ticks.m_nStep));
    return chart;
}

// The chart must be in no scene on entry. It is put in a scene of its own for the draw and removed
// before that scene is destroyed, since a QGraphicsScene deletes the items it still holds. The
// painter's scope ends before the image is returned, so painting is finished.
QImage RenderImage(QChart* chart, const QSize& size) {
    QGraphicsScene scene;
    scene.addItem(chart);
    chart->setGeometry(0, 0, size.width(), size.height());
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        scene.render(&painter, QRectF(0, 0, size.width(), size.height()), QRectF(0, 0, size.width(), size.height()));
    }
    scene.removeItem(chart);
    return image;
}

// The whole picture is first built in a byte array and only then written through QSaveFile, whose
// commit replaces the file at once, so a failure leaves any earlier file as it was. The suffix is
// compared lowercased, so "chart.PNG" is written as PNG.
bool Save(QChart* chart, const QSize& size, const QString& path, QString& error) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    QByteArray bytes;
    if (suffix == QLatin1String("svg")) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(chart->title());
        QGraphicsScene scene;
        // A chart in a view is drawn from its own scene; a chart in no scene is lent to the local
        // scene and taken back before that scene is destroyed.
        const bool owned = chart->scene() == nullptr;
        if (owned)
            scene.addItem(chart);
        const QRectF before = chart->geometry();
        chart->setGeometry(0, 0, size.width(), size.height());
        {
            QPainter painter(&svg);
            // The source rectangle maps the chart's own rectangle into scene coordinates, so a
            // chart that is not at the scene origin is still cut out exactly.
            chart->scene()->render(&painter, QRectF(0, 0, size.width(), size.height()),
                                   chart->mapRectToScene(chart->rect()));
        }
        // A chart in a view gets its earlier geometry back; a lent chart keeps the new size.
        if (owned)
            scene.removeItem(chart);
        else
            chart->setGeometry(before);
    } else if (suffix == QLatin1String("png")) {
        QImage image;
        // A chart in a view is drawn at its current geometry, scaled into the requested size,
        // without being resized.
        if (chart->scene()) {
            image = QImage(size, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            chart->scene()->render(&painter, QRectF(0, 0, size.width(), size.height()),
                                   chart->mapRectToScene(chart->rect()));
        } else {
            image = RenderImage(chart, size);
        }
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG")) {
            error = QStringLiteral("the picture could not be made");
            return false;
        }
    } else {
        // Any other suffix, including none, is refused before any file is touched.
        error = QStringLiteral("%1: give a file ending in .svg or .png").arg(path);
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        // The error carries the path and the reason QSaveFile gives.
        error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace VolumeChart
