// GoogleTest main for GUI tests: one QApplication for the whole run.
#include "core/app/ModuleLoader.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Keeps a platform already named in the environment, else runs headless on "offscreen"; it has
    // to be set before QApplication is constructed.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Lexo"));
    QApplication::setApplicationName(QStringLiteral("Lexo Workbench Pro"));
    // Modules are looked for in the build's own module folder.
    ModuleLoader::AddSearchFolder(QStringLiteral(LEXO_BUILD_MODULE_DIR));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
