#pragma once

#include "gui/ribbon/CTextWidthMemo.h"

#include "gui/ribbon/CRibbonButton.h"

#include <QPointer>
#include <QWidget>

class QAction;
class QMenu;

// A split button: its face runs its own command, its arrow opens a popup of
// further commands. Large: the picture is the face, the caption with the
// arrow below it opens the popup. Small: picture and caption are the face,
// the arrow sits to the right; picture only: the same without the caption.
// The face follows its action's state; the
// arrow stays usable so the popup's own commands can be reached.
class CRibbonSplitButton : public QWidget {
    Q_OBJECT
public:
    CRibbonSplitButton(QAction* face, QMenu* popup, CRibbonButton::Mode mode, QWidget* parent = nullptr);

    QAction* Action() const { return m_pAction; }
    QMenu* Popup() const { return m_pPopup; }
    CRibbonButton::Mode GetMode() const { return m_mode; }
    void SetMode(CRibbonButton::Mode mode);
    bool HasPicture() const;
    QString Caption() const { return m_strCaption; }

    // Where the face and the arrow are, in widget coordinates.
    QRect FaceRect() const;
    QRect ArrowRect() const;
    // Opens the popup below the button (does not wait for it to close).
    void ShowPopup();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool event(QEvent* e) override;

private:
    enum Part { None, Face, Arrow };
    Part PartAt(const QPoint& pos) const;
    void SyncFromAction();

    QPointer<QAction> m_pAction;
    QMenu* m_pPopup; // owned by the ribbon, as the button is
    QString m_strCaption;
    CTextWidthMemo m_widths;
    CRibbonButton::Mode m_mode;
    Part m_hot = None;
    Part m_pressed = None;
    bool m_bPopupOpen = false;
};
