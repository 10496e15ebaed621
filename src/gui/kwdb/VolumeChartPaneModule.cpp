/*
 * Fetches the chart pane module's entry table through ModuleLoader by its file name, entry symbol
 * and version.
 */
#include "gui/kwdb/VolumeChartPaneModule.h"

#include "core/app/ModuleLoader.h"

namespace VolumeChartPaneModule {

const CVolumeChartPaneModule* Load(QString& error) {
    return ModuleLoader::Load<CVolumeChartPaneModule>(kFileName, kEntry, kVersion, error);
}

} // namespace VolumeChartPaneModule
