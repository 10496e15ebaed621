#include "gui/command/CCommandRouter.h"
#include "gui/command/CCommandTarget.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

class Target : public CCommandTarget {
public:
    using CCommandTarget::OnCommand;
    using CCommandTarget::OnCommandRange;
    using CCommandTarget::OnUpdate;
    QList<int> ran;
};

} // namespace

TEST(CommandRoute, FirstHandlerWinsAndUnhandledIsDisabled) {
    Target view, frame, app;
    view.OnCommand(1, [&] { view.ran << 1; });
    frame.OnCommand(1, [&] { frame.ran << 1; });
    frame.OnCommand(
        2, [&] { frame.ran << 2; }, [](CCmdUI& ui) { ui.SetCheck(true); });
    app.OnCommandRange(10, 12, [&](int id) { app.ran << id; });
    frame.OnCommand(
        3, [&] { frame.ran << 3; }, [](CCmdUI& ui) { ui.Enable(false); });
    // An update rule without a handler: the handler further on still decides.
    view.OnUpdate(11, [](CCmdUI& ui) { ui.SetCheck(true); });
    CCommandRouter& r = CCommandRouter::Instance();
    r.SetRouteProvider([&] { return QList<CCommandTarget*>{&view, nullptr, &frame, &app}; });

    EXPECT_TRUE(r.Execute(1));
    EXPECT_EQ(view.ran, QList<int>{1});
    EXPECT_TRUE(frame.ran.isEmpty());
    EXPECT_TRUE(r.Update(2).m_bChecked);
    EXPECT_TRUE(r.Execute(11));
    EXPECT_EQ(app.ran, QList<int>{11});
    EXPECT_TRUE(r.Update(11).m_bChecked);
    EXPECT_TRUE(r.Update(11).m_bEnabled);

    const CCmdUI none = r.Update(99);
    EXPECT_FALSE(none.m_bEnabled);
    EXPECT_FALSE(none.m_bHandled);
    EXPECT_FALSE(r.Execute(99));

    // A disabled command does not run from a control, but a posted one does.
    EXPECT_FALSE(r.Execute(3));
    r.PostCommand(3);
    QCoreApplication::processEvents();
    EXPECT_EQ(frame.ran, QList<int>{3});
    r.SetRouteProvider({});
}

// While work runs behind the progress window nothing starts: controls read
// disabled, Execute refuses, and a posted command runs once the work ended.
TEST(CommandRoute, BusyRefusesCommandsAndHoldsPostedOnes) {
    Target view;
    view.OnCommand(1, [&] { view.ran << 1; });
    CCommandRouter& r = CCommandRouter::Instance();
    r.SetRouteProvider([&] { return QList<CCommandTarget*>{&view}; });

    r.SetBusy(true);
    EXPECT_FALSE(r.Update(1).m_bEnabled);
    EXPECT_FALSE(r.Execute(1));
    EXPECT_FALSE(r.Execute(1, false));
    r.PostCommand(1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(view.ran.isEmpty());

    r.SetBusy(false);
    EXPECT_TRUE(r.Update(1).m_bEnabled);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.ran, QList<int>{1});
    r.SetRouteProvider({});
}
