#include "core/kwdb/VolumeChartModule.h"

#include "core/app/ModuleLoader.h"

namespace VolumeChartModule {

const CVolumeChartModule* Load(QString& error) {
    static QString why;
    static const CVolumeChartModule* const module = [] () -> const CVolumeChartModule* {
        auto entry = reinterpret_cast<EntryFn>(ModuleLoader::Resolve(QLatin1String(kFileName), kEntry, why));
        if (!entry)
            return nullptr;
        const CVolumeChartModule* m = entry();
        if (!m || m->m_nVersion != kVersion) {
            why = QStringLiteral("%1 is of another version than this program").arg(QLatin1String(kFileName));
            return nullptr;
        }
        return m;
    }();
    if (!module)
        error = why;
    return module;
}

} // namespace VolumeChartModule
