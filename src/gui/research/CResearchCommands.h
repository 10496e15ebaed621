#pragma once

#include "core/lookup/CLookupDriver.h"
#include "core/research/IRequestQueue.h"
#include "gui/command/CCommandTarget.h"
#include "gui/command/CommandIds.h"

#include <QPointer>
#include <QString>

#include <memory>

class CBaseKeywordList;
class IAppRegistry;
class COrmondDoc;
class CRequestQueue;
class QObject;

// The research commands of the main window: the research keyword box of the
// ribbon (32771), the deletes and the new lookup of the base keyword list's
// menu (32845 to 32847; its copies and colours are every list's row
// commands) and the keyword links of the trends page. It owns the lookup
// driver, which answers every finished request of the frame's queue.
class CResearchCommands : public CCommandTarget {
public:
    enum Command {
        kResearchKeyword = CommandIds::ResearchKeywordBox,
        kDeleteSelected = CommandIds::BaseDeleteSelected,
        kDeleteAll = CommandIds::BaseDeleteAll,
        kLookupAgain = CommandIds::BaseLookupAgain,
        kResearchAll = CommandIds::BaseResearchAll,
        kStopKeyword = CommandIds::BaseStopKeyword,
        kResearchSelected = CommandIds::RowsLookupSelected,
    };
    static constexpr QStringView kDeleteAllQuestion =
        u"Delete All Entries!\n\nYou can't undo this. Are you sure?";

    explicit CResearchCommands(IAppRegistry& app);
    ~CResearchCommands() override;

    // The commands of the application started last; none before.
    static CResearchCommands* Current();
    // Makes the commands of a starting application current.
    static CResearchCommands* Attach(IAppRegistry& app);

    // The driver of the running frame, made and set as the frame's result
    // handler on first use; none without a frame.
    CLookupDriver* Driver();
    // The driver once made, without wiring one.
    CLookupDriver* ExistingDriver() const { return m_pDriver.get(); }
    // Once the frame being built has its request queue: wires the driver to
    // it, so answers are handled from the first request on.
    void WireWhenFrameReady();
    // The same for a frame made after this call, whatever view it starts
    // with: wires once events run, if these are still the current commands.
    void WireWhenRunning();

    // The base keyword list, made when its pane is open but was never shown
    // by the frame; none while the pane is closed.
    CBaseKeywordList* EnsureBaseList();

    // "not finished: 3 of 6 sources" for a row whose research stopped
    // part-way, "looking up" while requests of it wait or run, else empty.
    QString ResearchState(int row) const;

    // A keyword picked on the trends page.
    void ResearchKeywordFromLink(const QString& keyword);

private:
    COrmondDoc* Document() const;
    CBaseKeywordList* BaseList() const;
    // Makes a research row the current base keyword: through the base
    // keyword list when it exists, so it shows the row selected.
    void SelectBaseKeyword(int row);
    void ShowResearchResults();

    // The research box's text, confirmed.
    void OnResearchKeyword(const QString& text);
    void OnDeleteSelected();
    void OnDeleteAll();
    void OnLookupAgain();
    void OnResearchAll();
    void OnStopKeyword();
    void OnResearchSelected();
    // Starts the due lookups of keywords (rows added as needed).
    void ResearchKeywords(const QStringList& keywords);

    IAppRegistry& m_app;
    QPointer<QObject> m_pWiredFrame;
    CRequestQueue* m_pWiredQueue = nullptr;
    std::unique_ptr<CRequestQueueRef<CRequestQueue>> m_pQueue;
    std::unique_ptr<CLookupDriver> m_pDriver;
};
