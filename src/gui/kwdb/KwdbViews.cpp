/*
 * Resets the shared commands object, puts it on the application's command route and registers a
 * factory that attaches it to the frame each time a database view is made.
 */
#include "gui/kwdb/KwdbViews.h"

#include "gui/command/IAppRegistry.h"
#include "gui/kwdb/CGoogleKwDbView.h"
#include "gui/kwdb/CKwdbCommands.h"

void RegisterKwdbViews(IAppRegistry& app) {
    CKwdbCommands& commands = CKwdbCommands::Instance();
    commands.Reset();
    app.AddCommandTarget(&commands);
    CView::RegisterFactory(ViewKind::KwDatabase, [](COrmondDoc* doc, QWidget* parent) -> CView* {
        CKwdbCommands::Instance().AttachToFrame();
        return new CGoogleKwDbView(doc, parent);
    });
}
