/*
 * Hands the module's file name, entry symbol and version to ModuleLoader, which loads and checks
 * it.
 */
#include "core/kwdb/VolumeChartModule.h"

#include "core/app/ModuleLoader.h"

namespace VolumeChartModule {

const CVolumeChartModule* Load(QString& error) {
    return ModuleLoader::Load<CVolumeChartModule>(kFileName, kEntry, kVersion, error);
}

} // namespace VolumeChartModule
