#pragma once

#include "gui/dialogs/CProgressDlg.h"

#include <QApplication>
#include <QEvent>

#include <functional>

// Calls `onShow` with each progress window the moment it shows: the work
// behind it waits meanwhile for the window to take its first report, so a
// Cancel pressed here is seen at the work's first check.
class CProgressWindowWatch final : public QObject {
public:
    explicit CProgressWindowWatch(std::function<void(CProgressDlg&)> onShow) : m_OnShow(std::move(onShow)) {
        qApp->installEventFilter(this);
    }
    ~CProgressWindowWatch() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (auto* dlg = qobject_cast<CProgressDlg*>(watched))
                m_OnShow(*dlg);
        return false;
    }

private:
    std::function<void(CProgressDlg&)> m_OnShow;
};
