#include "pages/PageViews.h"

#include "app/CCommandRouter.h"
#include "app/COrmondApp.h"
#include "pages/CStrategyView.h"
#include "pages/CTrendsCommands.h"
#include "pages/CTrendsWebView.h"
#include "pages/CTwitterView.h"
#include "pages/TrendsClient.h"
#include "research/CLookupDriver.h"

void RegisterPageViews(COrmondApp& app) {
    CView::RegisterFactory(ViewKind::Trends,
                           [](COrmondDoc* doc, QWidget* parent) { return new CTrendsWebView(doc, parent); });
    CView::RegisterFactory(ViewKind::Strategy,
                           [](COrmondDoc* doc, QWidget* parent) { return new CStrategyView(doc, parent); });
    CView::RegisterFactory(ViewKind::Tweets,
                           [](COrmondDoc* doc, QWidget* parent) { return new CTwitterView(doc, parent); });

    // The lookups hand the trends service's answers to the trends client.
    CLookupDriver::StoreTrendsResponse = [](COrmondDoc& doc, const QString& tag, const QString& kind,
                                            const QString& text) {
        StoreTrendsResponse(doc, tag, kind, text);
    };

    // One target serves every run of the application in this process; it
    // attaches to each new frame itself.
    static CTrendsCommands trends;
    app.AddCommandTarget(&trends);
    // The end of start-up: the frame exists once posted commands run.
    CCommandRouter::Instance().PostCommand(CTrendsCommands::kStartupComplete);
}
