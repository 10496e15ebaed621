#pragma once

#include "core/util/IProgressSink.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>

class QLabel;
class QProgressBar;
class QPushButton;

// The modeless progress window of a long list walk, and the walk's progress
// sink. While it shows, the main window (the parent's top-level window) is
// disabled; SetPosition lets pending events run, so the program stays
// responsive and Cancel can stop the walk.
//
// Use: construct it with the view as parent, pass it to the core operation
// as its IProgressSink, and let it go out of scope (or call Finish) when
// the walk ends. The first report of the walk shows it, so a walk that
// returns at once never shows a window.
class CProgressDlg : public QDialog, public IProgressSink {
    Q_OBJECT
public:
    explicit CProgressDlg(QWidget* parent = nullptr);
    // Closes the window and enables the main window again.
    ~CProgressDlg() override;

    // Shows the window and disables the main window; nothing when shown.
    void Start();
    // Closes the window and enables the main window again.
    void Finish();

    // IProgressSink.
    void SetStatusText(const QString& strText) override;
    void SetPosition(int nPercent) override;
    // Whether Cancel was pressed since the last call; clears the request.
    bool IsCancelled() override;

    QProgressBar* ProgressBar() const { return m_pBar; }
    QLabel* PercentLabel() const { return m_pPercent; }
    QLabel* StatusLine() const { return m_pStatus; }
    QPushButton* CancelButton() const { return m_pCancel; }

    // Set by Cancel (or by closing the window); IsCancelled reads and clears it.
    bool m_bCancelled = false;

public Q_SLOTS:
    // Escape and the window's close box cancel the walk rather than hide it.
    void reject() override;

private:
    void ProcessEvents(bool force);

    QProgressBar* m_pBar;
    QLabel* m_pPercent;
    QLabel* m_pStatus;
    QPushButton* m_pCancel;

    QPointer<QWidget> m_pDisabledMain;
    QElapsedTimer m_LastEvents;
    bool m_bStarted = false;
};
