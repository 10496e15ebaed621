#include "ProgressWindowWatch.h"

#include "core/lists/ListModifying.h"
#include "gui/command/CCommandRouter.h"
#include "gui/dialogs/CProgressDlg.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>

namespace {

QStringList Entries(int n) {
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << QStringLiteral("entry %1").arg(i);
    return out;
}

} // namespace

TEST(ProgressDlg, CancelStopsTheWalkAndLeavesTheRest) {
    QWidget main;
    main.show();
    QStringList list = Entries(500);
    const QStringList before = list;
    bool mainDisabled = false, usable = false, modal = false, busy = false, nested = true;

    CProgressDlg progress(&main);
    EXPECT_EQ(progress.windowTitle(), "Lexo Workbench");
    EXPECT_FALSE(progress.isVisible());
    CListOutcome out;
    Qt::HANDLE walkThread = nullptr;
    {
        // Cancel is pressed as the window shows, while the walk waits for it.
        CProgressWindowWatch watch([&](CProgressDlg& dlg) {
            mainDisabled = !main.isEnabled();
            usable = dlg.isVisible() && dlg.CancelButton()->isEnabled();
            modal = dlg.isModal();
            busy = CCommandRouter::Instance().IsBusy() && CProgressDlg::IsRunning();
            // A second run while this one runs is refused: runs never nest.
            CProgressDlg other(&main);
            nested = other.Run([](IProgressSink&) {});
            QTest::mouseClick(dlg.CancelButton(), Qt::LeftButton);
        });
        EXPECT_TRUE(progress.Run([&](IProgressSink& sink) {
            walkThread = QThread::currentThreadId();
            out = ChangeCase(list, CaseUpper, &sink);
        }));
    }
    EXPECT_NE(walkThread, QThread::currentThreadId());
    EXPECT_TRUE(mainDisabled);
    EXPECT_TRUE(usable);
    EXPECT_TRUE(modal);
    EXPECT_TRUE(busy);
    EXPECT_FALSE(nested);
    EXPECT_TRUE(out.m_bCancelled);
    EXPECT_FALSE(progress.isVisible());
    EXPECT_TRUE(main.isEnabled());
    EXPECT_FALSE(CCommandRouter::Instance().IsBusy());
    EXPECT_FALSE(CProgressDlg::IsRunning());

    // The first entry was walked before the walk asked; the rest is as it was.
    EXPECT_EQ(list.first(), before.first().toUpper());
    for (qsizetype i = 1; i < list.size(); ++i)
        ASSERT_EQ(list[i], before[i]) << i;

    // The next walk starts fresh and runs to the end.
    QStringList again = before;
    EXPECT_TRUE(progress.Run([&](IProgressSink& sink) { out = ChangeCase(again, CaseUpper, &sink); }));
    EXPECT_FALSE(out.m_bCancelled);
    EXPECT_EQ(again.last(), before.last().toUpper());
    EXPECT_EQ(progress.ProgressBar()->value(), 100);
    EXPECT_EQ(progress.PercentLabel()->text(), "100%");
    EXPECT_EQ(progress.StatusLine()->text(), "Changing Case...");
    EXPECT_FALSE(progress.isVisible());
    EXPECT_TRUE(main.isEnabled());
}

// Work that stops some other way (a server's statement) is told once, by
// Cancel, Escape or the close box alike.
TEST(ProgressDlg, CancelTellsTheWorkOnce) {
    QWidget main;
    main.show();
    CProgressDlg progress(&main);
    std::atomic<int> told{0};
    std::atomic<bool> stop{false};
    CProgressWindowWatch watch([&](CProgressDlg& dlg) {
        dlg.CancelButton()->click();
        dlg.reject();
    });
    EXPECT_TRUE(progress.Run(
        [&](IProgressSink& sink) {
            sink.SetStatusText("Querying the server...");
            // Blocks as a statement would, until told to stop.
            while (!stop)
                QThread::msleep(1);
        },
        [&] {
            ++told;
            stop = true;
        }));
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(progress.isVisible());
}

TEST(ProgressDlg, ShowsOnFirstReportAndReenablesTheMainWindow) {
    QWidget main;
    QWidget* child = new QWidget(&main);
    main.show();
    {
        CProgressDlg progress(child);
        EXPECT_EQ(progress.PercentLabel()->text(), " 0 %");
        EXPECT_TRUE(main.isEnabled());
        progress.SetStatusText("Removing Entries...");
        EXPECT_TRUE(progress.isVisible());
        // The child's top-level window is the one disabled.
        EXPECT_FALSE(main.isEnabled());
        EXPECT_TRUE(progress.isEnabled());
        progress.SetPosition(0);
        EXPECT_EQ(progress.PercentLabel()->text(), "0%");
        progress.SetPosition(37);
        EXPECT_EQ(progress.PercentLabel()->text(), "37%");
        EXPECT_EQ(progress.ProgressBar()->value(), 37);
        // Escape or the close box cancel; the window stays until the walk ends.
        progress.reject();
        EXPECT_TRUE(progress.isVisible());
        EXPECT_TRUE(progress.IsCancelled());
        EXPECT_FALSE(progress.IsCancelled());
    }
    EXPECT_TRUE(main.isEnabled());

    // A main window disabled by someone else stays disabled.
    main.setEnabled(false);
    {
        CProgressDlg progress(&main);
        progress.SetPosition(5);
    }
    EXPECT_FALSE(main.isEnabled());
}
