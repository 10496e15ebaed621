#pragma once

#include <QObject>
#include <QString>
#include <functional>

class CMainFrame;

// Walks the workbench through its tabs and task items and saves a picture
// of the window after each, then quits. Started when LEXO_SCREENSHOT_DIR
// names a folder (scripts/screenshot.sh).
class CScreenshotRunner : public QObject {
    Q_OBJECT
public:
    CScreenshotRunner(CMainFrame* frame, const QString& folder);
    // Selects a ribbon tab as a click on it would.
    std::function<void(const QString& caption)> m_selectTab;
    void Start();

private:
    struct Step {
        QString name;
        std::function<void()> action;
    };
    void RunStep(int index);

    CMainFrame* m_pFrame;
    QString m_strFolder;
    QList<Step> m_steps;
};
