/*
 * Loads the print module through ModuleLoader by file name, entry point and version, and shows the
 * loader's error in a warning when that fails.
 */
#include "gui/listui/PrintModule.h"

#include "core/app/ModuleLoader.h"
#include "gui/command/CModalSeam.h"

namespace PrintModule {

const CPrintModule* Load(QWidget* parent) {
    QString error;
    const CPrintModule* module = ModuleLoader::Load<CPrintModule>(kFileName, kEntry, kVersion, error);
    if (!module)
        CModalSeam::Message(parent, QStringLiteral("Printing is not installed: %1.").arg(error), CModalSeam::OkOnly,
                            CModalSeam::Warning);
    return module;
}

} // namespace PrintModule
