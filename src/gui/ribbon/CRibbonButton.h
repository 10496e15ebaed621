#pragma once

#include "gui/ribbon/CTextWidthMemo.h"

#include <QAbstractButton>
#include <QPointer>

class QAction;

// A ribbon button that shows and runs one action: large (picture above a
// caption of up to two lines), small (picture left of the caption) or
// picture only (quick access toolbar, tab row). Enabled and checked states
// are the action's.
class CRibbonButton : public QAbstractButton {
    Q_OBJECT
public:
    enum Mode { Large, Small, IconOnly };

    CRibbonButton(QAction* action, Mode mode, QWidget* parent = nullptr);

    QAction* Action() const { return m_pAction; }
    Mode GetMode() const { return m_mode; }
    bool HasPicture() const;
    void SetMode(Mode mode);
    // The action's text as shown (access-key marks removed).
    QString Caption() const { return m_strCaption; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Height of a large control, of a small one, and the picture sizes.
    static constexpr int kLargeHeight = 68;
    static constexpr int kSmallHeight = 22;

    // The caption split into at most two lines for a large button.
    static QStringList WrapCaption(const QString& caption);

protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool event(QEvent* e) override;

private:
    void SyncFromAction();

    QPointer<QAction> m_pAction;
    QString m_strCaption;
    CTextWidthMemo m_widths;
    Mode m_mode;
};
