/*
 * A hand-painted button that mirrors a QAction. Clicking it triggers the action, and every change
 * of the action re-runs SyncFromAction, which copies the enabled state, caption and tips and then
 * repaints. Its mode picks one of three layouts: Large shows the picture above a caption of at
 * most two lines, Small shows the picture and then a one-line caption, and IconOnly shows the
 * picture alone. sizeHint and paintEvent use the same margins and picture sizes, so a change to
 * one must be matched in the other.
 */
#include "gui/ribbon/CRibbonButton.h"

#include "gui/ribbon/CCommandImages.h"
#include "gui/ribbon/CCommandTable.h"
#include "gui/ribbon/CRibbonStyle.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOption>

CRibbonButton::CRibbonButton(QAction* action, Mode mode, QWidget* parent)
    : QAbstractButton(parent), m_pAction(action), m_mode(mode) {
    setAttribute(Qt::WA_Hover);
    // Clicks never move the focus onto the button, so it stays out of the Tab order unless its
    // focus policy is changed later.
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(action, &QAction::changed, this, &CRibbonButton::SyncFromAction);
    // The null check lets a click on a button without an action do nothing.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_pAction)
            m_pAction->trigger();
    });
    SyncFromAction();
}

bool CRibbonButton::HasPicture() const {
    return m_pAction && !m_pAction->icon().isNull();
}

void CRibbonButton::SetMode(Mode mode) {
    if (mode == m_mode)
        return;
    m_mode = mode;
    update();
}

void CRibbonButton::SyncFromAction() {
    if (!m_pAction)
        return;
    setEnabled(m_pAction->isEnabled());
    const QString caption = CCommandTable::DisplayText(m_pAction->text());
    // The geometry is only invalidated when the displayed caption really changes, so the layout
    // recomputes sizeHint just then.
    if (caption != m_strCaption) {
        m_strCaption = caption;
        setAccessibleName(caption);
        updateGeometry();
    }
    setToolTip(m_pAction->toolTip());
    setStatusTip(m_pAction->statusTip());
    update();
}

QStringList CRibbonButton::WrapCaption(const QString& caption) {
    // Short captions and single words stay on one line; longer ones break at
    // the space that best balances the two lines.
    if (caption.size() <= 9 || !caption.contains(u' '))
        return {caption};
    // The comparison is strict, so on a tie the earlier space wins. For example, "Open Project
    // File" (17 characters) has spaces at 4 and 12, giving |17-8|=9 and |17-24|=7, so it wraps as
    // "Open Project" / "File".
    qsizetype best = -1;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u' ' &&
            (best < 0 || qAbs(caption.size() - 2 * i) < qAbs(caption.size() - 2 * best)))
            best = i;
    }
    return {caption.left(best), caption.mid(best + 1)};
}

QSize CRibbonButton::sizeHint() const {
    switch (m_mode) {
    case Large: {
        // The width starts at the large picture size, grows to the widest caption line, and then
        // adds a 12-pixel margin.
        int w = CCommandImages::kLarge;
        for (const QString& line : WrapCaption(m_strCaption))
            w = qMax(w, m_widths.Width(font(), line));
        return {w + 12, kLargeHeight};
    }
    case Small: {
        // The caption costs its text width plus 6, the picture 4 more than its size, and the outer
        // padding is 8.
        const int text = m_strCaption.isEmpty() ? 0 : m_widths.Width(font(), m_strCaption) + 6;
        const int pic = m_pAction && !m_pAction->icon().isNull() ? CCommandImages::kSmall + 4 : 0;
        return {pic + text + 8, kSmallHeight};
    }
    case IconOnly:
        break;
    }
    return {CCommandImages::kSmall + 8, kSmallHeight};
}

void CRibbonButton::keyPressEvent(QKeyEvent* e) {
    // Enter runs the command like Space does.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier) {
        if (isEnabled())
            animateClick();
        return;
    }
    QAbstractButton::keyPressEvent(e);
}

bool CRibbonButton::event(QEvent* e) {
    // A repaint on hover is needed because the hot frame depends on underMouse().
    if (e->type() == QEvent::HoverEnter || e->type() == QEvent::HoverLeave)
        update();
    return QAbstractButton::event(e);
}

void CRibbonButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool enabled = isEnabled();
    const bool checked = m_pAction && m_pAction->isChecked();
    const bool hot = enabled && underMouse();
    // The half-pixel inset places the antialiased frame lines on pixel centres so they stay sharp.
    CRibbonStyle::PaintButtonFrame(p, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), hot, enabled && isDown(),
                                   checked);
    if (hasFocus())
        CRibbonStyle::PaintFocusMark(p, QRectF(rect()));

    const QIcon icon = m_pAction ? m_pAction->icon() : QIcon();
    const QIcon::Mode iconMode = enabled ? QIcon::Normal : QIcon::Disabled;
    p.setPen(enabled ? CRibbonStyle::Text() : CRibbonStyle::DisabledText());
    switch (m_mode) {
    case Large: {
        const int s = CCommandImages::kLarge;
        if (!icon.isNull())
            icon.paint(&p, QRect((width() - s) / 2, 4, s, s), Qt::AlignCenter, iconMode);
        const QStringList lines = WrapCaption(m_strCaption);
        const int lh = fontMetrics().height();
        for (int i = 0; i < lines.size(); ++i)
            p.drawText(QRect(0, 4 + s + 3 + i * lh, width(), lh), Qt::AlignHCenter | Qt::AlignTop, lines[i]);
        break;
    }
    case Small: {
        int x = 4;
        const int s = CCommandImages::kSmall;
        if (!icon.isNull()) {
            icon.paint(&p, QRect(x, (height() - s) / 2, s, s), Qt::AlignCenter, iconMode);
            x += s + 4;
        }
        p.drawText(QRect(x, 0, width() - x - 4, height()), Qt::AlignVCenter | Qt::AlignLeft, m_strCaption);
        break;
    }
    case IconOnly: {
        const int s = CCommandImages::kSmall;
        icon.paint(&p, QRect((width() - s) / 2, (height() - s) / 2, s, s), Qt::AlignCenter, iconMode);
        break;
    }
    }
}
