#include "gui/pages/PageViews.h"

#include "gui/command/CCommandRouter.h"
#include "gui/command/IAppRegistry.h"
#include "gui/pages/CStrategyView.h"
#include "gui/pages/CTrendsCommands.h"
#include "gui/pages/CTrendsWebView.h"
#include "gui/pages/CTwitterView.h"

void RegisterPageViews(IAppRegistry& app) {
    CView::RegisterFactory(ViewKind::Trends,
                           [](COrmondDoc* doc, QWidget* parent) { return new CTrendsWebView(doc, parent); });
    CView::RegisterFactory(ViewKind::Strategy,
                           [](COrmondDoc* doc, QWidget* parent) { return new CStrategyView(doc, parent); });
    CView::RegisterFactory(ViewKind::Tweets,
                           [](COrmondDoc* doc, QWidget* parent) { return new CTwitterView(doc, parent); });

    // One target serves every run of the application in this process; it
    // attaches to each new frame itself.
    static CTrendsCommands trends;
    app.AddCommandTarget(&trends);
    // The end of start-up: the frame exists once posted commands run.
    CCommandRouter::Instance().PostCommand(CommandIds::StartupComplete);
}
