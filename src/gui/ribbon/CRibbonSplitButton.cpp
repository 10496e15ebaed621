/*
 * A ribbon button split into a face that runs one action and an arrow part that opens a popup
 * menu. The action's changed signal drives SyncFromAction, which copies the caption and tips onto
 * the widget; the popup's aboutToHide clears the open flag. FaceRect and ArrowRect divide the
 * widget by mode. In Large, the face is the top 40 pixels and everything below opens the popup.
 * Otherwise, the arrow is a 14-pixel strip on the right. Mouse handlers keep a hot part for
 * hovering and a pressed part, so the action runs only when press and release both land on the
 * face; paintEvent draws from these states.
 */
#include "gui/ribbon/CRibbonSplitButton.h"

#include <QKeyEvent>

#include "gui/ribbon/CCommandImages.h"
#include "gui/ribbon/CCommandTable.h"
#include "gui/ribbon/CRibbonButton.h"
#include "gui/ribbon/CRibbonStyle.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int kArrowWidth = 14; // small: the arrow part's width
constexpr int kFaceHeight = 40; // large: the picture part's height
} // namespace

CRibbonSplitButton::CRibbonSplitButton(QAction* face, QMenu* popup, CRibbonButton::Mode mode, QWidget* parent)
    : QWidget(parent), m_pAction(face), m_pPopup(popup), m_mode(mode) {
    // Hover events deliver HoverLeave, and mouse tracking delivers moves with no button held; both
    // keep m_hot current.
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(face, &QAction::changed, this, &CRibbonSplitButton::SyncFromAction);
    connect(popup, &QMenu::aboutToHide, this, [this] {
        m_bPopupOpen = false;
        update();
    });
    // Called once here so the caption and tips are set before the first layout.
    SyncFromAction();
}

// Only a repaint follows; the same mode returns at once.
void CRibbonSplitButton::SetMode(CRibbonButton::Mode mode) {
    if (mode == m_mode)
        return;
    m_mode = mode;
    update();
}

// False both with no action and with an action whose icon is null.
bool CRibbonSplitButton::HasPicture() const {
    return m_pAction && !m_pAction->icon().isNull();
}

// Only a changed caption calls updateGeometry, because only the caption changes the size hint.
// Tips and the repaint are refreshed on every change, since enabled or checked state may be what
// changed.
void CRibbonSplitButton::SyncFromAction() {
    if (!m_pAction)
        return;
    const QString caption = CCommandTable::DisplayText(m_pAction->text());
    if (caption != m_strCaption) {
        m_strCaption = caption;
        setAccessibleName(caption);
        updateGeometry();
    }
    setToolTip(m_pAction->toolTip());
    setStatusTip(m_pAction->statusTip());
    update();
}

QSize CRibbonSplitButton::sizeHint() const {
    if (m_mode == CRibbonButton::Large) {
        const QStringList lines = CRibbonButton::WrapCaption(m_strCaption);
        int w = CCommandImages::kLarge;
        for (int i = 0; i < lines.size(); ++i)
            w = qMax(w, m_widths.Width(font(), lines[i]) + (i == 1 ? 12 : 0));
        return {w + 12, CRibbonButton::kLargeHeight};
    }
    // Small is 4 + icon and 4 + text and 6 + arrow strip. IconOnly drops the text part, and a
    // missing icon drops the picture part.
    const int pic = HasPicture() ? CCommandImages::kSmall + 4 : 0;
    const int text = m_mode == CRibbonButton::Small ? m_widths.Width(font(), m_strCaption) + 6 : 0;
    return {4 + pic + text + kArrowWidth, CRibbonButton::kSmallHeight};
}

QRect CRibbonSplitButton::FaceRect() const {
    return m_mode == CRibbonButton::Large ? QRect(0, 0, width(), kFaceHeight)
                                          : QRect(0, 0, width() - kArrowWidth, height());
}

QRect CRibbonSplitButton::ArrowRect() const {
    return m_mode == CRibbonButton::Large ? QRect(0, kFaceHeight, width(), height() - kFaceHeight)
                                          : QRect(width() - kArrowWidth, 0, kArrowWidth, height());
}

// Points outside both parts, such as after dragging off the widget, give None.
CRibbonSplitButton::Part CRibbonSplitButton::PartAt(const QPoint& pos) const {
    if (FaceRect().contains(pos))
        return Face;
    if (ArrowRect().contains(pos))
        return Arrow;
    return None;
}

// The flag is set before popup() so the button paints as pressed while the menu is open; popup()
// returns at once, and aboutToHide clears the flag. The menu opens at the button's bottom-left
// corner.
void CRibbonSplitButton::ShowPopup() {
    if (!m_pPopup)
        return;
    m_bPopupOpen = true;
    update();
    m_pPopup->popup(mapToGlobal(QPoint(0, height())));
}

void CRibbonSplitButton::keyPressEvent(QKeyEvent* e) {
    // From the keyboard: Enter or Space runs the face, Down (or F4) opens the
    // popup.
    const bool plain = e->modifiers() == Qt::NoModifier;
    if (plain && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space)) {
        // With a disabled face, Enter or Space opens the popup instead, so the keys still do
        // something.
        if (m_pAction && m_pAction->isEnabled())
            m_pAction->trigger();
        else
            ShowPopup();
        return;
    }
    // Alt+Down also opens the popup; the other keys need no modifier.
    if ((plain && (e->key() == Qt::Key_Down || e->key() == Qt::Key_F4)) ||
        (e->key() == Qt::Key_Down && e->modifiers() == Qt::AltModifier)) {
        ShowPopup();
        return;
    }
    QWidget::keyPressEvent(e);
}

bool CRibbonSplitButton::event(QEvent* e) {
    // Focus changes repaint the focus mark.
    if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)
        update();
    // After the pointer leaves, no more move events arrive, so the hot part is cleared here.
    if (e->type() == QEvent::HoverLeave) {
        m_hot = None;
        update();
    }
    return QWidget::event(e);
}

void CRibbonSplitButton::mouseMoveEvent(QMouseEvent* e) {
    // Repaints happen only when the part under the pointer changes.
    const Part part = PartAt(e->position().toPoint());
    if (part != m_hot) {
        m_hot = part;
        update();
    }
}

void CRibbonSplitButton::mousePressEvent(QMouseEvent* e) {
    // Only the left button acts. The arrow opens the popup on press; the face is only marked as
    // pressed, and only when enabled.
    if (e->button() != Qt::LeftButton)
        return;
    const Part part = PartAt(e->position().toPoint());
    if (part == Arrow) {
        ShowPopup();
        return;
    }
    if (part == Face && m_pAction && m_pAction->isEnabled()) {
        m_pressed = Face;
        update();
    }
}

void CRibbonSplitButton::mouseReleaseEvent(QMouseEvent* e) {
    // Releasing outside the face, or after a press elsewhere, cancels the run; the pressed look is
    // cleared in every case.
    const bool run = m_pressed == Face && PartAt(e->position().toPoint()) == Face;
    m_pressed = None;
    update();
    if (run && m_pAction)
        m_pAction->trigger();
}

void CRibbonSplitButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool faceEnabled = m_pAction && m_pAction->isEnabled();
    const bool checked = m_pAction && m_pAction->isChecked();
    // The half-pixel inset puts 1-pixel antialiased outlines on pixel centres.
    const QRectF whole = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QRectF face = QRectF(FaceRect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QRectF arrow = QRectF(ArrowRect()).adjusted(0.5, 0.5, -0.5, -0.5);

    // Hovering one part outlines the whole button and fills that part.
    if (m_bPopupOpen) {
        CRibbonStyle::PaintButtonFrame(p, whole, false, true, false);
    } else if (m_hot != None || checked) {
        CRibbonStyle::PaintButtonFrame(p, whole, m_hot != None, false, checked);
        if (m_hot == Face && faceEnabled)
            CRibbonStyle::PaintButtonFrame(p, face, false, m_pressed == Face, true);
        else if (m_hot == Arrow)
            CRibbonStyle::PaintButtonFrame(p, arrow, false, false, true);
    }
    if (hasFocus())
        CRibbonStyle::PaintFocusMark(p, QRectF(rect()));

    const QIcon icon = m_pAction ? m_pAction->icon() : QIcon();
    const QIcon::Mode mode = faceEnabled ? QIcon::Normal : QIcon::Disabled;
    if (m_mode == CRibbonButton::Large) {
        const int s = CCommandImages::kLarge;
        if (!icon.isNull())
            icon.paint(&p, QRect((width() - s) / 2, 4, s, s), Qt::AlignCenter, mode);
        // The caption opens the popup, so it is never drawn greyed.
        p.setPen(CRibbonStyle::Text());
        const QStringList lines = CRibbonButton::WrapCaption(m_strCaption);
        const bool inlineArrow = lines.size() > 1; // else the arrow takes the second line
        const int lh = fontMetrics().height();
        int y = 4 + s + 3;
        for (int i = 0; i < lines.size(); ++i, y += lh) {
            // The arrow follows the last line, and tw includes 12 for it, so text and arrow are
            // centred together. The arrow sits in the last 10 pixels.
            const bool arrowHere = inlineArrow && i + 1 == lines.size();
            const int tw = fontMetrics().horizontalAdvance(lines[i]) + (arrowHere ? 12 : 0);
            const int x = (width() - tw) / 2;
            p.drawText(QRect(x, y, tw, lh), Qt::AlignLeft | Qt::AlignTop, lines[i]);
            if (arrowHere)
                CRibbonStyle::PaintArrow(p, QRectF(x + tw - 10, y, 10, lh), true);
        }
        // A one-line caption leaves the arrow centred on the line below it.
        if (!inlineArrow)
            CRibbonStyle::PaintArrow(p, QRectF(0, y, width(), lh), true);
    } else {
        // The start at 4 matches sizeHint's left pad. With no icon, the caption moves left to take
        // its place.
        int x = 4;
        const int s = CCommandImages::kSmall;
        if (!icon.isNull()) {
            icon.paint(&p, QRect(x, (height() - s) / 2, s, s), Qt::AlignCenter, mode);
            x += s + 4;
        }
        p.setPen(faceEnabled ? CRibbonStyle::Text() : CRibbonStyle::DisabledText());
        // The caption is laid out only up to the face's right edge; the arrow is drawn in its own
        // strip.
        p.drawText(QRect(x, 0, FaceRect().width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft,
                   m_strCaption);
        CRibbonStyle::PaintArrow(p, arrow, true);
    }
}
