// The entry point of liblexo-print.so: the printer and the print, preview
// and page setup dialogs, which the workbench loads with its first print
// command.
#include "gui/listui/PrintModule.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace {

int Print(QWidget* parent, bool showDialog, const CPrintModule::Exec& exec, const CPrintModule::Paint& paint) {
    QPrinter printer(QPrinter::HighResolution);
    if (showDialog) {
        QPrintDialog dialog(&printer, parent);
        if (!exec(&dialog))
            return 0;
    }
    return paint(printer);
}

bool Preview(QWidget* parent, const CPrintModule::Exec& exec, const CPrintModule::Paint& paint) {
    QPrinter printer(QPrinter::HighResolution);
    if (!printer.isValid())
        return false;
    QPrintPreviewDialog preview(&printer, parent);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&paint](QPrinter* p) { paint(*p); });
    exec(&preview);
    return true;
}

void PageSetup(QWidget* parent, const CPrintModule::Exec& exec) {
    QPrinter printer;
    QPageSetupDialog dialog(&printer, parent);
    exec(&dialog);
}

const CPrintModule kModule{PrintModule::kVersion, Print, Preview, PageSetup};

} // namespace

extern "C" Q_DECL_EXPORT const CPrintModule* lexo_print_module() {
    return &kModule;
}
