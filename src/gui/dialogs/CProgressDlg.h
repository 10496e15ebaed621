#pragma once

#include "core/util/IProgressSink.h"

#include <QDialog>
#include <QPointer>

#include <atomic>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

// The progress window of long work, which runs on a worker thread while the
// window waits in an event loop of its own: the program paints and takes
// Cancel, and nothing else starts meanwhile.
//
// Use: construct it with the view as parent and call Run with the work; the
// work reports through the sink it is given. The first report shows the
// window, so work that reports nothing never shows one.
class CProgressDlg : public QDialog {
    Q_OBJECT
public:
    explicit CProgressDlg(QWidget* parent = nullptr);
    // Closes the window and enables the main window again.
    ~CProgressDlg() override;

    // Runs `work` on a worker thread and returns when it has ended. While it
    // runs the main window (the parent's top-level window) is disabled and
    // does not repaint, and the command route refuses every command, so the
    // work is the only one touching the project. Cancel, Escape and the close
    // box set the sink's cancel request and call `onCancel` once, for work
    // that must be stopped some other way. False, without running anything,
    // when other work is running already: runs never nest.
    bool Run(const std::function<void(IProgressSink&)>& work, const std::function<void()>& onCancel = {});
    // Whether work runs behind a progress window now (asked from any thread).
    static bool IsRunning();
    // For work on the worker thread of a running window that blocks in a
    // call with its own way to stop (a server's statement): runs `work`
    // there, and a Cancel pressed meanwhile calls `onCancel` too.
    static void RunStoppable(const std::function<void()>& work, const std::function<void()>& onCancel);

    // Shows the window (modal) and disables the main window; nothing when shown.
    void Start();
    // Closes the window and enables the main window again.
    void Finish();

    // What the work reports, on the window's thread.
    void SetStatusText(const QString& strText);
    void SetPosition(int nPercent);
    // Whether Cancel was pressed since the last call; clears the request.
    bool IsCancelled();

    QProgressBar* ProgressBar() const { return m_pBar; }
    QLabel* PercentLabel() const { return m_pPercent; }
    QLabel* StatusLine() const { return m_pStatus; }
    QPushButton* CancelButton() const { return m_pCancel; }

public Q_SLOTS:
    // Escape and the window's close box cancel the work rather than hide it.
    void reject() override;

private:
    void Cancel();

    QProgressBar* m_pBar;
    QLabel* m_pPercent;
    QLabel* m_pStatus;
    QPushButton* m_pCancel;

    QPointer<QWidget> m_pDisabledMain;
    bool m_bStarted = false;
    // Set by Cancel on this thread, read and cleared by the work's thread.
    std::atomic<bool> m_bCancelled{false};
    std::function<void()> m_OnCancel;
};
