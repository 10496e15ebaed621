#include "kwdb/KwdbViews.h"

#include "app/COrmondApp.h"
#include "kwdb/CGoogleKwDbView.h"
#include "kwdb/CKwdbCommands.h"

void RegisterKwdbViews(COrmondApp& app) {
    CKwdbCommands& commands = CKwdbCommands::Instance();
    commands.Reset();
    app.AddCommandTarget(&commands);
    CView::RegisterFactory(ViewKind::KwDatabase, [](COrmondDoc* doc, QWidget* parent) -> CView* {
        CKwdbCommands::Instance().AttachToFrame();
        return new CGoogleKwDbView(doc, parent);
    });
}
