#include "research/ResearchViews.h"

#include "app/COrmondApp.h"
#include "app/CView.h"
#include "research/COrmondView.h"
#include "research/CResearchCommands.h"
#include "research/ResearchCommands.h"

void RegisterResearchViews(COrmondApp& app) {
    CResearchCommands* commands = CResearchCommands::Attach(app);
    app.AddCommandTarget(commands);
    CView::RegisterFactory(ViewKind::Results, [commands](COrmondDoc* doc, QWidget* parent) -> CView* {
        // The first results view is made with the frame, before its request
        // queue: the driver is wired once the frame is complete.
        commands->WireWhenFrameReady();
        return new COrmondView(doc, parent);
    });
}

void ResearchKeywordFromLink(const QString& keyword) {
    if (CResearchCommands* commands = CResearchCommands::Current())
        commands->ResearchKeywordFromLink(keyword);
}

CLookupDriver* ResearchLookupDriver() {
    CResearchCommands* commands = CResearchCommands::Current();
    return commands ? commands->Driver() : nullptr;
}
