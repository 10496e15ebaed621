// The entry points of liblexo-charts.so: the chart drawing of "lexo kwdb
// chart", which `lexo` loads only for that command, and the database view's
// chart pane, which the workbench loads with its first database view.
#include "core/kwdb/VolumeChartModule.h"
#include "gui/charts/CVolumeChart.h"
#include "gui/charts/CVolumeChartPane.h"

#include <QApplication>
#include <QChart>
#include <memory>

namespace {

QCoreApplication* CreateApplication(int& argc, char** argv) {
    // Charts are drawn by the widgets' scene, with no display needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
}

bool Save(const QList<CMonthColumn>& months, const QList<CVolumeSeries>& series, const QSize& size,
          const QString& path, QString& error) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        error = QStringLiteral("charts are drawn only in the application the chart module makes");
        return false;
    }
    std::unique_ptr<QChart> chart(VolumeChart::Build(months, series));
    return VolumeChart::Save(chart.get(), size, path, error);
}

const CVolumeChartModule kModule{VolumeChartModule::kVersion, CreateApplication, Save};

IVolumeChartPane* CreatePane(QWidget* parent, IVolumeChartPane::Hooks hooks) {
    return new CVolumeChartPane(parent, std::move(hooks));
}

const CVolumeChartPaneModule kPaneModule{VolumeChartPaneModule::kVersion, CreatePane};

} // namespace

extern "C" Q_DECL_EXPORT const CVolumeChartModule* lexo_volume_chart_module() {
    return &kModule;
}

extern "C" Q_DECL_EXPORT const CVolumeChartPaneModule* lexo_volume_chart_pane_module() {
    return &kPaneModule;
}
