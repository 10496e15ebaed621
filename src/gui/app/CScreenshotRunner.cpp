/*
 * Builds a list of named steps (the Research tab, then each task panel item in group order, then
 * three more ribbon tabs) and runs them one at a time, saving a picture of the main frame after
 * each as a numbered PNG in the folder and quitting the application after the last. Each step is
 * started from the timer that saved the previous picture, so steps never overlap.
 */
#include "gui/app/CScreenshotRunner.h"

#include "gui/app/CMainFrame.h"
#include "gui/app/CTaskPanel.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

CScreenshotRunner::CScreenshotRunner(CMainFrame* frame, const QString& folder)
    : QObject(frame), m_pFrame(frame), m_strFolder(folder) {}

void CScreenshotRunner::Start() {
    // Makes a step that uses m_selectTab if it is set when the step runs, and the frame's tab
    // handler otherwise.
    auto tab = [this](const QString& caption) {
        return [this, caption] {
            if (m_selectTab)
                m_selectTab(caption);
            else
                m_pFrame->OnRibbonTabChanged(caption);
        };
    };
    m_steps << Step{QStringLiteral("tab-research"), tab(QStringLiteral("Research"))};
    for (const CTaskPanel::Group& g : CTaskPanel::Groups())
        for (const CTaskPanel::Item& it : g.items) {
            const int id = it.id;
            m_steps << Step{QStringLiteral("task-%1").arg(id), [this, id] { m_pFrame->SelectTaskItem(id); }};
        }
    m_steps << Step{QStringLiteral("tab-trends"), tab(QStringLiteral("Trends"))};
    m_steps << Step{QStringLiteral("tab-workshop"), tab(QStringLiteral("Workshop"))};
    m_steps << Step{QStringLiteral("tab-kw-database"), tab(QStringLiteral("Kw Database"))};
    // Creates the folder and any missing parents before the first picture is saved into it.
    QDir().mkpath(m_strFolder);
    QTimer::singleShot(800, this, [this] { RunStep(0); });
}

void CScreenshotRunner::RunStep(int index) {
    // Past the last step there is nothing left to show, so the run ends the application.
    if (index >= m_steps.size()) {
        QApplication::quit();
        return;
    }
    m_steps[index].action();
    // Give views (web pages among them) time to lay out and paint.
    QTimer::singleShot(700, this, [this, index] {
        const QPixmap shot = m_pFrame->grab();
        // The index is padded to two digits so files sort in step order, e.g. step 0 saves
        // "00-tab-research.png".
        shot.save(QDir(m_strFolder)
                      .filePath(QStringLiteral("%1-%2.png")
                                    .arg(index, 2, 10, QLatin1Char('0'))
                                    .arg(m_steps[index].name)));
        RunStep(index + 1);
    });
}
