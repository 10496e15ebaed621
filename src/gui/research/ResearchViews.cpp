#include "gui/research/ResearchViews.h"

#include "gui/command/CView.h"
#include "gui/command/IAppRegistry.h"
#include "gui/research/COrmondView.h"
#include "gui/research/CResearchCommands.h"
#include "gui/research/ResearchCommands.h"

void RegisterResearchViews(IAppRegistry& app) {
    CResearchCommands* commands = CResearchCommands::Attach(app);
    app.AddCommandTarget(commands);
    // The frame may start on a page, with no results view: answers are
    // handled from its first request on all the same.
    commands->WireWhenRunning();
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
