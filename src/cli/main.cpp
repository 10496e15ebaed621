#include "cli/CliSupport.h"

#include "core/kwdb/VolumeChartModule.h"

#include <QCoreApplication>
#include <cstring>
#include <memory>

int main(int argc, char** argv) {
    std::unique_ptr<QCoreApplication> application;
    // Drawing a chart needs the widget application the chart module makes;
    // without the module the command says it is not installed.
    if (argc >= 3 && std::strcmp(argv[1], "kwdb") == 0 && std::strcmp(argv[2], "chart") == 0) {
        QString error;
        if (const CVolumeChartModule* charts = VolumeChartModule::Load(error))
            application.reset(charts->m_pfnCreateApplication(argc, argv));
    }
    if (!application)
        application = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Lexo"));
    QCoreApplication::setApplicationName(QStringLiteral("Lexo Workbench Pro"));
    return Cli::Run(application->arguments().mid(1));
}
