#include "core/lists/ListModifying.h"
#include "gui/dialogs/CProgressDlg.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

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
    bool mainDisabled = false, usable = false;

    CProgressDlg progress(&main);
    EXPECT_EQ(progress.windowTitle(), "Lexo Workbench");
    EXPECT_FALSE(progress.isVisible());
    // Runs as soon as the walk lets events through, i.e. with the window up.
    QTimer::singleShot(0, &progress, [&] {
        mainDisabled = !main.isEnabled();
        usable = progress.isVisible() && progress.CancelButton()->isEnabled();
        QTest::mouseClick(progress.CancelButton(), Qt::LeftButton);
    });
    const CListOutcome out = ChangeCase(list, CaseUpper, &progress);
    EXPECT_TRUE(mainDisabled);
    EXPECT_TRUE(usable);
    EXPECT_TRUE(out.m_bCancelled);

    // A prefix was walked; the rest is as it was.
    qsizetype done = 0;
    while (done < list.size() && list[done] != before[done])
        ++done;
    EXPECT_GE(done, 1);
    EXPECT_LT(done, list.size());
    for (qsizetype i = 0; i < done; ++i)
        EXPECT_EQ(list[i], before[i].toUpper());
    for (qsizetype i = done; i < list.size(); ++i)
        ASSERT_EQ(list[i], before[i]) << i;

    // Reading the request cleared it: the next walk runs to the end.
    EXPECT_FALSE(progress.IsCancelled());
    QStringList again = before;
    EXPECT_FALSE(ChangeCase(again, CaseUpper, &progress).m_bCancelled);
    EXPECT_EQ(again.last(), before.last().toUpper());
    EXPECT_EQ(progress.ProgressBar()->value(), 100);
    EXPECT_EQ(progress.PercentLabel()->text(), "100%");
    EXPECT_EQ(progress.StatusLine()->text(), "Changing Case...");

    progress.Finish();
    EXPECT_FALSE(progress.isVisible());
    EXPECT_TRUE(main.isEnabled());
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
