/*
 * Builds and runs the ribbon: a tab row holding the system button with its File menu and recent
 * files, the quick access toolbar and its menu button, self-painted tabs and icon buttons, above a
 * stack of pages. The pages are filled lazily from a flat CRibbonRow table. Build records each
 * tab's row range and the tabs each command id appears on; BuildPage turns one tab's rows into
 * groups and controls when the tab is shown or when a lookup such as Control or ComboBox asks for
 * an id on it. AddControl files every control by id in tab order, and controls reach commands
 * through CCommandActions and CCommandRouter. An application-wide event filter styles the ribbon's
 * menus, hides tool tips while screen tips are off, confirms editable boxes on Enter and watches
 * for a lone Alt, which like F10 toggles a keyboard mode in which the arrow keys walk the tabs and
 * the current page's controls.
 */
#include "gui/ribbon/CRibbonBar.h"

#include "core/app/CRecentFileList.h"
#include "core/app/CSettingsStore.h"
#include "core/util/CaseFold.h"
#include "gui/command/CCommandRouter.h"
#include "gui/command/CModalSeam.h"
#include "gui/command/CommandIds.h"
#include "gui/ribbon/CAcceleratorTable.h"
#include "gui/ribbon/CCommandActions.h"
#include "gui/ribbon/CCommandBarsState.h"
#include "gui/ribbon/CCommandImages.h"
#include "gui/ribbon/CCommandTable.h"
#include "gui/ribbon/CCustomizeDialog.h"
#include "gui/ribbon/CMenuTable.h"
#include "gui/ribbon/CRibbonButton.h"
#include "gui/ribbon/CRibbonGroup.h"
#include "gui/ribbon/CRibbonLayout.h"
#include "gui/ribbon/CRibbonMarkup.h"
#include "gui/ribbon/CRibbonPage.h"
#include "gui/ribbon/CRibbonSplitButton.h"
#include "gui/ribbon/CRibbonStyle.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFocusRect>
#include <QStyleOptionTab>
#include <QStyleOptionToolButton>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The system button is made exactly this tall, so it fills the row.
constexpr int kTabRowHeight = 30;
// Dynamic property holding each built control's CRibbonRow kind, stored as an int.
constexpr const char* kKindProperty = "lexoRibbonKind";
// Dynamic property holding the command id. KeyboardControls only reaches widgets that carry it;
// tab row and quick access buttons set it too.
constexpr const char* kIdProperty = "lexoCommandId";

// The text a QLabel, check box or button shows for a stored text: access
// keys kept as the widget understands them ("&&" a literal '&').
QString StoredText(int id, QStringView caption) {
    // An empty stored caption falls back to the command table's caption for `id`; a non-empty one
    // is used as written, ampersands included.
    return caption.isEmpty() ? CCommandTable::Caption(id) : caption.toString();
}

// The tabs paint themselves: a caption on the tab row; the selected tab a
// light face in a frame, open below where it joins the body; the one under
// the mouse grey.
class CRibbonTabBar : public QTabBar {
public:
    // Without hover the style never sets State_MouseOver, and the grey hot face in paintEvent
    // would never show.
    explicit CRibbonTabBar(QWidget* parent) : QTabBar(parent) { setAttribute(Qt::WA_Hover); }

protected:
    // Around the caption: padding 14 across, 4 above and 5 below; a frame of
    // 1 but below; 1 apart and 3 down from the row's top.
    static QRect Face(const QRect& tab) { return tab.adjusted(1, 3, -1, 0); }
    // Face shrunk by 15 across (14 padding plus the 1 frame) and 5 up and down. For a tab rect
    // (0,0) 100x30: the face runs from x 1 to 98 and y 3 to 29, and the caption starts at x 16, y
    // 8 and is 68x17. The 5 below is padding only, since the face is open there.
    static QRect Caption(const QRect& tab) { return Face(tab).adjusted(15, 5, -15, -5); }

    QSize tabSizeHint(int index) const override {
        const QFontMetrics fm = fontMetrics();
        // The 32 is 2 for Face's side insets plus 30 for Caption's, so the caption rect holds the
        // text exactly. The 13 is Face's 3 on top plus Caption's 5 and 5.
        return {fm.size(Qt::TextShowMnemonic, tabText(index)).width() + 32, fm.height() + 13};
    }
    // The minimum equals the full size, so tabs are never squeezed below their caption.
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }

    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        for (int i = 0; i < count(); ++i) {
            QStyleOptionTab opt;
            initStyleOption(&opt, i);
            const bool selected = opt.state & QStyle::State_Selected;
            // Only an unselected tab turns hot; the selected one keeps its face under the mouse.
            const bool hot = !selected && (opt.state & QStyle::State_MouseOver);
            const QRectF face(Face(opt.rect));
            if (selected || hot) {
                p.save();
                p.setRenderHint(QPainter::Antialiasing);
                // The selected tab takes the body colour, so it reads as part of the page below.
                p.fillPath(TopRounded(face), selected ? CRibbonStyle::Body() : QColor(0xe2, 0xe4, 0xe8));
                if (selected) {
                    p.setPen(CRibbonStyle::Border());
                    // Inset by half a pixel so the 1-pixel antialiased border lands on whole
                    // pixels. The bottom is not inset because the path is open there.
                    p.drawPath(TopRounded(face.adjusted(0.5, 0.5, -0.5, 0)));
                }
                p.restore();
            }
            p.setPen(selected ? CRibbonStyle::Accent() : QColor(0x3b, 0x3b, 0x3b));
            int flags = Qt::AlignCenter | Qt::TextShowMnemonic;
            // The underline under the access key shows only when the style asks for it; otherwise
            // TextHideMnemonic hides it, and the '&' is still not drawn.
            if (!style()->styleHint(QStyle::SH_UnderlineShortcut, &opt, this))
                flags |= Qt::TextHideMnemonic;
            const QRect caption = Caption(opt.rect);
            p.drawText(caption, flags, opt.text);
            if (opt.state & QStyle::State_HasFocus) {
                // The keyboard's mark, around the caption, as the platform draws it.
                const int inset = 1 + style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, this);
                QStyleOptionFocusRect focus;
                // Copies the tab option's common part (state, palette, direction) before the rect
                // is narrowed.
                focus.QStyleOption::operator=(opt);
                // With a frame width of 2, inset is 3, so a 68x17 caption at (16,8) gets a focus
                // rect at (20,11) of 60x11.
                focus.rect = QRect(caption.left() + 1 + inset, caption.top() + inset,
                                   caption.width() - 2 - 2 * inset, caption.height() - 2 * inset);
                style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
            }
        }
    }

private:
    // Left, top and right of `r`, the top corners rounded; open below.
    static QPainterPath TopRounded(const QRectF& r) {
        // The diameter of the corner circles, so each top corner has a radius of 3.
        constexpr qreal d = 6;
        // Starts bottom left and ends bottom right without closing, so drawPath leaves the bottom
        // edge undrawn while fillPath still fills the implicitly closed shape.
        QPainterPath path(r.bottomLeft());
        path.lineTo(r.left(), r.top() + d / 2);
        // Starting at 180 degrees and sweeping -90 runs clockwise from the circle's left point to
        // its top.
        path.arcTo(QRectF(r.left(), r.top(), d, d), 180, -90);
        path.lineTo(r.right() - d / 2, r.top());
        path.arcTo(QRectF(r.right() - d, r.top(), d, d), 90, -90);
        path.lineTo(r.bottomRight());
        return path;
    }
};

// A tool button that paints itself and looks different under the mouse.
class CHotToolButton : public QToolButton {
public:
    using QToolButton::QToolButton;

protected:
    // The painted subclasses read underMouse(), so each crossing of the edge asks for a repaint to
    // add or drop the hot look.
    void enterEvent(QEnterEvent* e) override {
        update();
        QToolButton::enterEvent(e);
    }
    void leaveEvent(QEvent* e) override {
        update();
        QToolButton::leaveEvent(e);
    }
};

// The system button: the program's mark on a blue field, lighter under the
// mouse, darker while pressed.
class CSystemButton : public CHotToolButton {
public:
    using CHotToolButton::CHotToolButton;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QColor fill = CRibbonStyle::Accent();
        // Pressed is checked first, so a held button under the mouse shows the dark fill.
        if (isDown())
            fill = QColor(0x18, 0x5e, 0xa8);
        else if (underMouse())
            fill = QColor(0x2b, 0x7f, 0xd8);
        p.fillRect(rect(), fill);
        // Fetched at the screen's pixel ratio and centred by its device-independent size, so the
        // 20x20 icon keeps its logical size on dense screens. A disabled button uses the icon's
        // disabled mode.
        const QPixmap pixmap =
            icon().pixmap(iconSize(), devicePixelRatioF(), isEnabled() ? QIcon::Normal : QIcon::Disabled);
        p.drawPixmap(QStyle::alignedRect(layoutDirection(), Qt::AlignCenter,
                                         pixmap.deviceIndependentSize().toSize(), rect()),
                     pixmap);
    }
};

// The quick access toolbar's menu button: a small arrow, on a light field
// under the mouse.
class CMoreButton : public CHotToolButton {
public:
    using CHotToolButton::CHotToolButton;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QStyleOptionToolButton opt;
        initStyleOption(&opt);
        // The light field shows only for an enabled button under the mouse.
        if (underMouse() && isEnabled()) {
            p.save();
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xe5, 0xf1, 0xfb));
            p.drawRoundedRect(QRectF(rect()), 3, 3);
            p.restore();
        }
        opt.rect = rect();
        // Only the arrow primitive is drawn; the button's own frame and bevel are never painted.
        style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &opt, &p, this);
    }
};

// A box whose list takes its sheet as it first opens.
class CRibbonComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    void showPopup() override {
        // The popup frame is the view's parent. An empty sheet means it has not been styled yet,
        // so the sheet is set once and a sheet set elsewhere is left alone.
        QWidget* popup = view()->parentWidget();
        if (popup && popup->styleSheet().isEmpty())
            popup->setStyleSheet(CRibbonStyle::ListStyleSheet());
        QComboBox::showPopup();
    }
};

// Whether `w` lies under `ancestor`, popups (windows of their own) included.
bool IsUnder(const QWidget* w, const QWidget* ancestor) {
    // Starts at w's parent, so IsUnder(x, x) is false. It walks plain parents because isAncestorOf
    // stops at window boundaries, and a popup is a window of its own.
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (p == ancestor)
            return true;
    return false;
}

} // namespace

// Delegates with the program's own layout table; the span overload builds from any table.
CRibbonBar::CRibbonBar(QWidget* parent) : CRibbonBar(CRibbonLayout::Rows(), parent) {}

CRibbonBar::CRibbonBar(std::span<const CRibbonRow> rows, QWidget* parent)
    : QWidget(parent), m_pActions(new CCommandActions(this)) {
    CCommandImages::EnsureIconTheme();
    setObjectName(QStringLiteral("ribbonBar"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAutoFillBackground(false);

    auto* outer = new QVBoxLayout(this);
    // The 1-pixel bottom margin leaves room for the line paintEvent draws at height - 1.
    outer->setContentsMargins(0, 0, 0, 1);
    outer->setSpacing(0);
    m_pTabRow = new QWidget(this);
    m_pTabRow->setFixedHeight(kTabRowHeight);
    outer->addWidget(m_pTabRow);
    m_pStack = new QStackedWidget(this);
    // With the 1-pixel top and bottom margins set next, the pages get exactly
    // CRibbonGroup::kHeight.
    m_pStack->setFixedHeight(CRibbonGroup::kHeight + 2);
    m_pStack->setContentsMargins(0, 1, 0, 1);
    outer->addWidget(m_pStack);

    // Order matters: BuildTabRow hands m_pSystemMenu to the system button, and Build adds tabs to
    // the m_pTabs that BuildTabRow creates.
    BuildSystemMenu();
    BuildTabRow();
    Build(rows);
    // These defaults show until LoadState or ApplyState replaces them.
    SetQuickAccessCommands(
        QList<int>(CRibbonLayout::DefaultQuickAccess().begin(), CRibbonLayout::DefaultQuickAccess().end()));
    // Connected only after Build, so the first addTab's change to index 0 never arrives here;
    // Build builds and shows page 0 itself.
    connect(m_pTabs, &QTabBar::currentChanged, this, [this](int index) {
        BuildPage(index);
        m_pStack->setCurrentIndex(index);
        // Read before anything moves focus: whether the keyboard user was on the tab bar decides
        // below whether focus is pulled back.
        const bool onTabs = m_bKeyboardMode && QApplication::focusWidget() == m_pTabs;
        if (m_bKeyboardMode) {
            // The old tab's controls lose keyboard reach and the new tab's gain it, so Tab only
            // cycles through the page on show.
            SetKeyboardReach(m_nKeyboardTab, false);
            SetKeyboardReach(index, true);
            m_nKeyboardTab = index;
        }
        update();
        Q_EMIT CurrentTabChanged(index, TabCaption(index));
        if (onTabs) {
            // Left and Right walk the tabs: the tab's new view (shown now, or
            // by a command it posted) must not take the keys away.
            auto keep = [this, index] {
                if (m_bKeyboardMode && m_nKeyboardTab == index && QApplication::focusWidget() != m_pTabs)
                    m_pTabs->setFocus(Qt::ShortcutFocusReason);
            };
            // Runs now and once more after the event loop turns. The m_nKeyboardTab check skips
            // the late run if the user has already moved to another tab.
            keep();
            QTimer::singleShot(0, this, keep);
        }
    });

    // Window-wide context, so F10 works whichever child of the window has focus.
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this, nullptr, nullptr, Qt::WindowShortcut);
    connect(f10, &QShortcut::activated, this, [this] {
        if (m_bKeyboardMode)
            LeaveKeyboardMode(true);
        else
            EnterKeyboardMode();
    });
    // The filter sees every object's events in the application: menus being polished, tool tips,
    // keys for the Alt watch and Enter in editable boxes.
    qApp->installEventFilter(this);
    // Focus leaving the ribbon ends the keyboard mode; popups of its own
    // controls (menus, lists of boxes) do not count as leaving.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // Only focus moving to another widget of the same window ends the mode. Switching to
        // another window, or focus going to nothing, does not.
        if (m_bKeyboardMode && now && now->window() == window() && !isAncestorOf(now))
            LeaveKeyboardMode(false);
    });
}

QList<QWidget*> CRibbonBar::KeyboardControls(int tab) const {
    QList<QWidget*> controls;
    // An out-of-range tab, such as the -1 kept outside the keyboard mode, gives an empty list.
    if (tab < 0 || tab >= m_pages.size())
        return controls;
    // Builds the page if needed so its controls exist to be listed; that is why this const method
    // casts away const.
    const_cast<CRibbonBar*>(this)->BuildPage(tab);
    for (QWidget* w : m_pages[tab]->findChildren<QWidget*>()) {
        // Labels, pictures and markup never count. Of the kinds that do, only widgets carrying the
        // id property are listed.
        const bool reachable = qobject_cast<CRibbonButton*>(w) || qobject_cast<CRibbonSplitButton*>(w) ||
                               qobject_cast<QComboBox*>(w) || qobject_cast<QCheckBox*>(w) ||
                               qobject_cast<QDateEdit*>(w);
        if (reachable && w->property(kIdProperty).isValid())
            controls.append(w);
    }
    // Left to right by group, top to bottom within a column.
    std::stable_sort(controls.begin(), controls.end(), [this](QWidget* a, QWidget* b) {
        const QPoint pa = a->mapTo(this, QPoint(0, 0));
        const QPoint pb = b->mapTo(this, QPoint(0, 0));
        return pa.x() != pb.x() ? pa.x() < pb.x() : pa.y() < pb.y();
    });
    return controls;
}

void CRibbonBar::SetKeyboardReach(int tab, bool reachable) {
    // Chaining starts from the tab bar, so the first reachable control follows it in the Tab order
    // and the rest follow in sorted order.
    QWidget* previous = m_pTabs;
    for (QWidget* w : KeyboardControls(tab)) {
        // Boxes and date pickers fall back to click focus when out of reach, so the mouse can
        // still put the caret in them.
        if (qobject_cast<QComboBox*>(w) || qobject_cast<QDateEdit*>(w))
            w->setFocusPolicy(reachable ? Qt::StrongFocus : Qt::ClickFocus);
        else
            w->setFocusPolicy(reachable ? Qt::TabFocus : Qt::NoFocus);
        if (reachable) {
            setTabOrder(previous, w);
            previous = w;
        }
    }
}

void CRibbonBar::EnterKeyboardMode() {
    if (m_bKeyboardMode)
        return;
    QWidget* focus = QApplication::focusWidget();
    // Focus is remembered only when it lies outside the ribbon, so leaving the mode returns to
    // where the user was, not to a ribbon control.
    m_pFocusBefore = focus && !isAncestorOf(focus) ? focus : nullptr;
    m_bKeyboardMode = true;
    m_nKeyboardTab = m_pTabs->currentIndex();
    // The tab bar is NoFocus outside the mode and takes Tab focus only while the mode lasts.
    m_pTabs->setFocusPolicy(Qt::TabFocus);
    SetKeyboardReach(m_nKeyboardTab, true);
    m_pTabs->setFocus(Qt::ShortcutFocusReason);
}

void CRibbonBar::LeaveKeyboardMode(bool restoreFocus) {
    if (!m_bKeyboardMode)
        return;
    m_bKeyboardMode = false;
    // Must run before m_nKeyboardTab is cleared, since it needs the tab whose controls were made
    // reachable.
    SetKeyboardReach(m_nKeyboardTab, false);
    m_nKeyboardTab = -1;
    m_pTabs->setFocusPolicy(Qt::NoFocus);
    // Without a remembered widget, focus goes to the window itself. LeaveKeyboardMode(false), used
    // when focus has already moved elsewhere, leaves it there.
    if (restoreFocus) {
        if (m_pFocusBefore)
            m_pFocusBefore->setFocus(Qt::ShortcutFocusReason);
        else if (QWidget* w = window())
            w->setFocus(Qt::ShortcutFocusReason);
    }
    m_pFocusBefore = nullptr;
}

void CRibbonBar::keyPressEvent(QKeyEvent* e) {
    if (!m_bKeyboardMode) {
        QWidget::keyPressEvent(e);
        return;
    }
    QWidget* focus = QApplication::focusWidget();
    // Same sorted order as the Tab chain. `at` is -1 when focus is on the tab bar or outside this
    // page's controls.
    const QList<QWidget*> controls = KeyboardControls(m_nKeyboardTab);
    const qsizetype at = controls.indexOf(focus);
    switch (e->key()) {
    case Qt::Key_Escape:
        LeaveKeyboardMode(true);
        return;
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // From the tab bar these keys go to the first enabled control of the page. When none is
        // enabled the key is still consumed.
        if (focus == m_pTabs) {
            for (QWidget* w : controls)
                if (w->isEnabled()) {
                    w->setFocus(Qt::TabFocusReason);
                    break;
                }
            return;
        }
        break;
    case Qt::Key_Up:
        // Up from any page control returns to the tab bar; Up on the tab bar itself falls through
        // to the base handler.
        if (at >= 0) {
            m_pTabs->setFocus(Qt::BacktabFocusReason);
            return;
        }
        break;
    case Qt::Key_Right:
    case Qt::Key_Left:
        // `at` >= 0 limits this to page controls; the tab bar handles its own Left and Right,
        // which change the tab. Here the keys wrap around and skip disabled controls.
        if (at >= 0 && !controls.isEmpty()) {
            const int step = e->key() == Qt::Key_Right ? 1 : -1;
            for (qsizetype i = 1; i <= controls.size(); ++i) {
                // Adding twice the size keeps the value non-negative before the %. With 5
                // controls, at 0 and Left, i = 1 gives (0 - 1 + 10) % 5 = 4, the last control. At
                // most every control is tried once, ending back at the current one.
                QWidget* next = controls[(at + step * i + controls.size() * 2) % controls.size()];
                if (next->isEnabled()) {
                    next->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                    break;
                }
            }
            return;
        }
        break;
    default:
        break;
    }
    // Keys not handled above go to QWidget, which ignores them so they pass on to the parent.
    QWidget::keyPressEvent(e);
}

void CRibbonBar::WatchAltKey(QEvent* e) {
    // Alt pressed and released with nothing in between enters (or leaves) the
    // keyboard mode, as in other programs with a ribbon or a menu bar.
    switch (e->type()) {
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        // A held key's auto-repeat is ignored, so a long press of Alt alone stays a candidate.
        if (k->isAutoRepeat())
            break;
        // Any press other than a bare Alt clears the flag, so Alt with another key, or Alt with
        // Ctrl held, does not toggle the mode.
        m_bAltAlone = k->key() == Qt::Key_Alt && k->modifiers() == Qt::AltModifier;
        break;
    }
    case QEvent::KeyRelease: {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() != Qt::Key_Alt || k->isAutoRepeat() || !m_bAltAlone)
            break;
        m_bAltAlone = false;
        // A lone Alt does nothing while the ribbon is hidden, its window is inactive, or a popup
        // or modal dialog is up. The flag is spent either way.
        if (!isVisible() || !window()->isActiveWindow() || QApplication::activePopupWidget() ||
            QApplication::activeModalWidget())
            break;
        if (m_bKeyboardMode)
            LeaveKeyboardMode(true);
        else
            EnterKeyboardMode();
        break;
    }
    // A click, a wheel turn or the window losing activation between press and release spoils the
    // lone Alt.
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    case QEvent::WindowDeactivate:
        m_bAltAlone = false;
        break;
    default:
        break;
    }
}

CRibbonBar::~CRibbonBar() = default;

QAction* CRibbonBar::ActionFor(int id, QStringView caption) {
    // A control captioned on its own gets its own action; the others share.
    return caption.isEmpty() ? m_pActions->Action(id)
                             : m_pActions->CreateAction(id, caption.toString(), this);
}

void CRibbonBar::AddControl(int id, int tab, QWidget* control) {
    // Set on every control, id 0 included.
    control->setProperty(kIdProperty, id);
    // Stable names for accessibility tools and scripts that drive the window:
    // the command id, and the caption people read (or its description).
    if (id != 0) {
        if (control->objectName().isEmpty()) // labels keep the style sheet's names
            control->setObjectName(QStringLiteral("cmd%1").arg(id));
        // DisplayText is applied to the table caption, falling back to the description when the
        // result is empty. Because this name is set first, BuildPage's label naming further down
        // only applies when this step left no name.
        QString name = CCommandTable::DisplayText(CCommandTable::Caption(id));
        if (name.isEmpty())
            name = CCommandTable::Description(id);
        if (!name.isEmpty())
            control->setAccessibleName(name);
    }
    if (id != 0) {
        // Pages are built in any order; the controls of an id stay in tab order.
        QList<Placed>& placed = m_controls[id];
        // Inserting before the first entry of a later tab keeps the list ordered by tab. With
        // entries for tabs 0 and 3, a control built on tab 2 goes between them; controls of one
        // tab keep their build order.
        auto at = std::find_if(placed.begin(), placed.end(), [tab](const Placed& p) { return p.tab > tab; });
        placed.insert(at, {tab, control});
    }
}

void CRibbonBar::BuildSystemMenu() {
    // Built from the table's rows with menu id 128, with its items registered in the ribbon's
    // action set.
    m_pSystemMenu = CMenuTable::CreatePopupMenu(128, this, m_pActions);
    // The recent projects stand where the menu resource keeps their place.
    const QList<QAction*> items = m_pSystemMenu->actions();
    for (qsizetype i = 0; i < items.size(); ++i) {
        // The recent-file row only marks a place. The action after it is kept as the insertion
        // point; value() gives nullptr if the row were last, and inserting before nullptr appends.
        if (CCommandActions::CommandId(items[i]) == kFirstRecentFile) {
            m_pRecentEnd = items.value(i + 1);
            m_pSystemMenu->removeAction(items[i]);
            items[i]->deleteLater();
            break;
        }
    }
    // "Send To Tray" and a separator go before the last item ("Exit").
    QAction* last = m_pSystemMenu->actions().value(m_pSystemMenu->actions().size() - 1);
    QAction* tray =
        m_pActions->CreateAction(CommandIds::SendToTray, QStringLiteral("Send To Tray"), m_pSystemMenu);
    m_pSystemMenu->insertAction(last, tray);
    m_pSystemMenu->insertSeparator(last);
    // Starting with no files puts the disabled placeholder into the marked place.
    SetRecentFiles({});
}

void CRibbonBar::SetRecentFiles(const QStringList& paths) {
    // Paths beyond kMaxRecentFiles are dropped.
    m_recentFiles = paths.mid(0, kMaxRecentFiles);
    // Every action from the previous call, placeholder included, is removed before the new ones go
    // in.
    for (QAction* a : std::as_const(m_recentActions)) {
        m_pSystemMenu->removeAction(a);
        a->deleteLater();
    }
    m_recentActions.clear();
    if (m_recentFiles.isEmpty()) {
        // As the menu resource has it: a greyed placeholder.
        auto* placeholder = new QAction(QStringLiteral("Recent File"), m_pSystemMenu);
        placeholder->setEnabled(false);
        m_pSystemMenu->insertAction(m_pRecentEnd, placeholder);
        m_recentActions.append(placeholder);
        return;
    }
    for (int i = 0; i < m_recentFiles.size(); ++i) {
        QString name = CRecentFileList::DisplayName(m_recentFiles[i]);
        // Ampersands in the name are doubled so they show as text, not as access keys.
        name.replace(u'&', QLatin1String("&&"));
        // The first nine get access keys &1 to &9; from the tenth on the number shows without one,
        // so index 9 gives "10 name".
        const QString number = i < 9 ? QStringLiteral("&%1").arg(i + 1) : QString::number(i + 1);
        // Each file gets its own command id, kFirstRecentFile plus its index.
        QAction* a = m_pActions->CreateAction(kFirstRecentFile + i, number + u' ' + name, m_pSystemMenu);
        a->setStatusTip(m_recentFiles[i]);
        // The path goes into the status tip as is and into the tool tip HTML-escaped, since a tool
        // tip may be taken as rich text.
        a->setToolTip(m_recentFiles[i].toHtmlEscaped());
        // Each file goes in front of the same marker, so the files keep their order.
        m_pSystemMenu->insertAction(m_pRecentEnd, a);
        m_recentActions.append(a);
    }
}

void CRibbonBar::BuildTabRow() {
    auto* row = new QHBoxLayout(m_pTabRow);
    row->setContentsMargins(0, 0, 6, 0);
    row->setSpacing(0);

    m_pSystemButton = new CSystemButton(m_pTabRow);
    m_pSystemButton->setObjectName(QStringLiteral("ribbonSystemButton"));
    m_pSystemButton->setIcon(CCommandImages::Icon(CommandIds::PictureLogo));
    m_pSystemButton->setIconSize(QSize(20, 20));
    m_pSystemButton->setToolTip(CCommandActions::ScreenTip(CommandIds::SystemButton));
    m_pSystemButton->setStatusTip(
        CCommandTable::DisplayText(CCommandTable::Description(CommandIds::SystemButton)));
    m_pSystemButton->setAccessibleName(CCommandTable::Caption(CommandIds::SystemButton));
    // The button has no action of its own; InstantPopup opens the File menu as soon as it is
    // pressed.
    m_pSystemButton->setMenu(m_pSystemMenu);
    m_pSystemButton->setPopupMode(QToolButton::InstantPopup);
    m_pSystemButton->setFixedSize(46, kTabRowHeight);
    row->addWidget(m_pSystemButton);

    // The quick access toolbar sits beside the system button.
    auto* qat = new QWidget(m_pTabRow);
    qat->setObjectName(QStringLiteral("ribbonQuickAccess"));
    m_pQuickAccessBar = qat;
    m_pQuickAccessLayout = new QHBoxLayout(qat);
    m_pQuickAccessLayout->setContentsMargins(4, 0, 0, 0);
    m_pQuickAccessLayout->setSpacing(1);
    row->addWidget(qat);
    m_pQuickAccessMenu = new QMenu(this);
    CCommandActions::WatchMenu(m_pQuickAccessMenu);
    // Two commands, appended in this order and registered with the ribbon's action set.
    for (int id : {CommandIds::CustomizeQuickAccess, CommandIds::Customize}) {
        QAction* a = CMenuTable::AppendCommand(m_pQuickAccessMenu, id);
        m_pActions->Register(a);
    }
    auto* more = new CMoreButton(m_pTabRow);
    more->setObjectName(QStringLiteral("ribbonQuickAccessMore"));
    more->setMenu(m_pQuickAccessMenu);
    more->setPopupMode(QToolButton::InstantPopup);
    more->setArrowType(Qt::DownArrow);
    more->setAutoRaise(true);
    more->setFixedSize(14, CRibbonButton::kSmallHeight);
    more->setToolTip(CCommandActions::ScreenTip(CommandIds::CustomizeQuickAccess));
    row->addWidget(more);
    row->addSpacing(10);

    m_pTabs = new CRibbonTabBar(m_pTabRow);
    m_pTabs->setObjectName(QStringLiteral("ribbonTabs"));
    // No base line, no stretching, no scroll buttons and no eliding: tabs take their natural width
    // from tabSizeHint, and the bar stays NoFocus until the keyboard mode.
    m_pTabs->setDrawBase(false);
    m_pTabs->setExpanding(false);
    m_pTabs->setFocusPolicy(Qt::NoFocus);
    m_pTabs->setUsesScrollButtons(false);
    m_pTabs->setElideMode(Qt::ElideNone);
    // Bottom-aligned so the tabs touch the body; the stretch after them pushes the tab row
    // commands to the right edge.
    row->addWidget(m_pTabs, 0, Qt::AlignBottom);
    row->addStretch(1);

    for (int id : CRibbonLayout::TabRowCommands()) {
        // Kept by id for TabRowButton. Unlike page controls, these buttons do not go through
        // AddControl.
        auto* b = new CRibbonButton(m_pActions->Action(id), CRibbonButton::IconOnly, m_pTabRow);
        b->setProperty(kIdProperty, id);
        m_tabRowButtons.insert(id, b);
        row->addWidget(b, 0, Qt::AlignVCenter);
    }
}

void CRibbonBar::Build(std::span<const CRibbonRow> rows) {
    // The tabs and their empty pages come now; a page's groups and controls
    // come when the page is first shown or one of its controls is asked for,
    // so the start builds only the tab it shows.
    m_rows.assign(rows.begin(), rows.end());
    for (qsizetype i = 0; i < qsizetype(m_rows.size()); ++i) {
        const CRibbonRow& row = m_rows[size_t(i)];
        // A Tab row opens a page whose range starts just after it and is empty so far: a tab at
        // row 4 gets begin = end = 5.
        if (row.kind == CRibbonRow::Tab) {
            const QString caption = CCommandTable::DisplayText(StoredText(row.nID, row.caption));
            auto* page = new CRibbonPage(caption, m_pStack);
            m_pages.append(page);
            m_pageRows.append({i + 1, i + 1, false});
            m_pStack->addWidget(page);
            m_pTabs->addTab(caption);
            continue;
        }
        // Rows before the first tab belong to no page and are ignored.
        if (m_pages.isEmpty())
            continue;
        // Each later row extends the current page's range, so end stays one past its last row.
        m_pageRows.last().end = i + 1;
        const int tab = int(m_pages.size()) - 1;
        // Group, PopupItem and Entry rows are not recorded per tab, so asking for their ids never
        // forces a page build.
        if (row.nID != 0 && row.kind != CRibbonRow::Group && row.kind != CRibbonRow::PopupItem &&
            row.kind != CRibbonRow::Entry) {
            QList<int>& tabs = m_controlTabs[row.nID];
            if (!tabs.contains(tab))
                tabs.append(tab);
        }
    }
    // Only the first page is built now; the others wait for BuildPage.
    BuildPage(0);
    m_pStack->setCurrentIndex(0);
}

void CRibbonBar::EnsureControlsOf(int id) const {
    // Asking for a control builds its tab's page; the bar itself stays what
    // it shows, so the const accessors may do it.
    auto* self = const_cast<CRibbonBar*>(this);
    // value() gives an empty list for an id on no tab, so nothing is built.
    for (int tab : m_controlTabs.value(id))
        self->BuildPage(tab);
}

void CRibbonBar::BuildPage(int tab) {
    // Out-of-range or already built tabs return at once, so repeated calls cost little.
    if (tab < 0 || tab >= m_pageRows.size() || m_pageRows[tab].built)
        return;
    // Marked first, so a nested call for the same tab returns at once.
    m_pageRows[tab].built = true;
    // The page's rows, begin inclusive and end exclusive, taken from Build's copy.
    const std::span<const CRibbonRow> rows(m_rows.data() + m_pageRows[tab].begin,
                                           size_t(m_pageRows[tab].end - m_pageRows[tab].begin));
    CRibbonPage* page = m_pages[tab];
    CRibbonGroup* group = nullptr;
    QMenu* popup = nullptr;
    QComboBox* list = nullptr;
    struct Initial {
        QComboBox* list;
        const SettingsKeys::IntKey* key;
    };
    // Lists whose selection comes from a stored setting, applied after the loop once their entries
    // are all in.
    QList<Initial> initial;
    QList<QComboBox*> lists; // widened to their entries once all are in
    QLabel* lastLabel = nullptr; // a box is named by the label above it

    for (const CRibbonRow& row : rows) {
        // popup and list are the split button's menu and the drop-down list still taking rows. Any
        // other kind closes them, so PopupItem and Entry rows attach only to what directly
        // precedes them.
        if (row.kind != CRibbonRow::PopupItem)
            popup = nullptr;
        if (row.kind != CRibbonRow::Entry)
            list = nullptr;
        if (row.kind == CRibbonRow::Group) {
            group = page->AddGroup(CCommandTable::DisplayText(StoredText(row.nID, row.caption)));
            continue;
        }
        if (row.kind == CRibbonRow::PopupItem) {
            // A popup item with no split button right before it is dropped.
            if (popup)
                popup->addAction(ActionFor(row.nID, row.caption));
            continue;
        }
        if (row.kind == CRibbonRow::Entry) {
            if (list)
                list->addItem(row.caption.toString());
            continue;
        }
        if (!group)
            continue; // a control outside a group: the table is wrong, skip it

        QWidget* control = nullptr;
        // Stacked unless the kind sets another placement below.
        CRibbonGroup::Placement placement = CRibbonGroup::Stacked;
        switch (row.kind) {
        case CRibbonRow::Large:
        case CRibbonRow::Small: {
            const bool large = row.kind == CRibbonRow::Large;
            control = new CRibbonButton(ActionFor(row.nID, row.caption),
                                        large ? CRibbonButton::Large : CRibbonButton::Small);
            placement = large ? CRibbonGroup::Large : CRibbonGroup::Stacked;
            break;
        }
        case CRibbonRow::Split:
        case CRibbonRow::SmallSplit: {
            const bool large = row.kind == CRibbonRow::Split;
            // Each split button gets a fresh menu, parented to the ribbon and filled by the
            // PopupItem rows that follow.
            popup = new QMenu(this);
            CCommandActions::WatchMenu(popup);
            control = new CRibbonSplitButton(ActionFor(row.nID, row.caption), popup,
                                             large ? CRibbonButton::Large : CRibbonButton::Small);
            placement = large ? CRibbonGroup::Large : CRibbonGroup::Stacked;
            break;
        }
        case CRibbonRow::Label: {
            auto* label = new QLabel(StoredText(row.nID, row.caption));
            label->setObjectName(QStringLiteral("ribbonLabel"));
            label->setPalette(CRibbonStyle::TextPalette(label->palette(), false));
            label->setFixedHeight(CRibbonButton::kSmallHeight);
            control = label;
            // Remembered so that a box right after it can take its text as an accessible name.
            lastLabel = label;
            break;
        }
        case CRibbonRow::ComboBox:
        case CRibbonRow::DropDownList: {
            const int id = row.nID;
            auto* combo = new CRibbonComboBox;
            combo->setStyle(CRibbonStyle::ControlStyle());
            combo->setPalette(CRibbonStyle::BoxPalette(combo->palette()));
            // The width comes from the row; drop-down lists may be widened to their longest entry
            // once filled.
            combo->setFixedSize(row.nWidth, CRibbonButton::kSmallHeight);
            // Click focus keeps the box out of the Tab chain until the keyboard mode makes it
            // StrongFocus.
            combo->setFocusPolicy(Qt::ClickFocus);
            if (row.kind == CRibbonRow::ComboBox) {
                combo->setEditable(true);
                // NoInsert keeps typed text out of the entry list.
                combo->setInsertPolicy(QComboBox::NoInsert);
                // Enter confirms the typed text (see eventFilter); picking an
                // entry confirms it too. Key presses reach the box itself (its
                // line edit only sees what the box hands on, past any filter),
                // so both are watched.
                combo->installEventFilter(this);
                combo->lineEdit()->installEventFilter(this);
                // Both widgets map to the id, since the filter may see the Enter on either.
                m_editCommands.insert(combo, id);
                m_editCommands.insert(combo->lineEdit(), id);
            } else {
                // This list takes the Entry rows that follow.
                list = combo;
                lists.append(combo);
                // Zero or less keeps the box's default visible count.
                if (row.nVisibleItems > 0)
                    combo->setMaxVisibleItems(row.nVisibleItems);
                if (row.initial)
                    initial.append({combo, row.initial});
            }
            // An editable box sends its text with the command; a drop-down sends only the id.
            if (combo->isEditable())
                connect(combo, &QComboBox::activated, combo,
                        [id, combo] { CCommandRouter::Instance().ExecuteText(id, combo->currentText()); });
            else
                connect(combo, &QComboBox::activated, combo, [id] { CCommandRouter::Instance().Execute(id); });
            // The box follows the shared action's enabled state, now and on every change; the box
            // is the connection's context, so the link ends with it.
            QAction* state = m_pActions->Action(id);
            auto sync = [combo, state] { combo->setEnabled(state->isEnabled()); };
            connect(state, &QAction::changed, combo, sync);
            sync();
            combo->setToolTip(CCommandActions::ScreenTip(id));
            control = combo;
            break;
        }
        case CRibbonRow::CheckBox: {
            const int id = row.nID;
            auto* check = new QCheckBox(StoredText(id, row.caption));
            check->setStyle(CRibbonStyle::ControlStyle());
            check->setPalette(CRibbonStyle::TextPalette(check->palette(), true));
            check->setFixedHeight(CRibbonButton::kSmallHeight);
            // NoFocus until the keyboard mode gives it Tab focus.
            check->setFocusPolicy(Qt::NoFocus);
            QAction* state = m_pActions->Action(id);
            // The tips are copied from the shared action once, at build time.
            check->setToolTip(state->toolTip());
            check->setStatusTip(state->statusTip());
            auto sync = [check, state] {
                check->setEnabled(state->isEnabled());
                check->setChecked(state->isChecked());
            };
            connect(state, &QAction::changed, check, sync);
            // The box's own toggle is not the truth: after the command the
            // route's update rule says whether it is checked.
            connect(check, &QCheckBox::clicked, check, [id, state, sync] {
                CCommandRouter::Instance().Execute(id);
                // If the update rule leaves the checked state unchanged, no changed signal comes.
                // The explicit sync then undoes the box's own toggle.
                CCommandActions::Refresh(state);
                sync();
            });
            sync();
            control = check;
            break;
        }
        case CRibbonRow::DatePicker: {
            // Starts on today.
            auto* date = new QDateEdit(QDate::currentDate());
            date->setStyle(CRibbonStyle::ControlStyle());
            // The field takes the box's colours; its calendar, which would
            // inherit the picker's, keeps the usual ones.
            if (auto* field = date->findChild<QLineEdit*>())
                field->setPalette(CRibbonStyle::BoxPalette(field->palette()));
            // Days to come have no data; the owner raises the limit as days pass.
            date->setMaximumDate(QDate::currentDate());
            date->setCalendarPopup(true);
            // Month and day without leading zeros, with a four-digit year.
            date->setDisplayFormat(QStringLiteral("M/d/yyyy"));
            date->setFixedSize(row.nWidth, CRibbonButton::kSmallHeight);
            control = date;
            break;
        }
        case CRibbonRow::Picture: {
            auto* picture = new QLabel;
            // A 56x56 pixmap at the screen's ratio, centred in a 60-wide label that spans the full
            // height.
            picture->setPixmap(CCommandImages::Icon(row.nID).pixmap(QSize(56, 56), devicePixelRatioF()));
            picture->setFixedSize(60, CRibbonButton::kLargeHeight);
            picture->setAlignment(Qt::AlignCenter);
            control = picture;
            placement = CRibbonGroup::FullHeight;
            break;
        }
        case CRibbonRow::MarkupLabel: {
            auto* markup = new QLabel(CRibbonMarkup::ToHtml(row.caption));
            markup->setObjectName(QStringLiteral("ribbonMarkup"));
            markup->setPalette(CRibbonStyle::TextPalette(markup->palette(), false));
            markup->setTextFormat(Qt::RichText);
            markup->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            QFont f = markup->font();
            // Drawn at 92% of the normal size: 9 pt becomes about 8.3 pt.
            f.setPointSizeF(f.pointSizeF() * 0.92);
            markup->setFont(f);
            markup->setFixedHeight(CRibbonButton::kLargeHeight);
            markup->adjustSize();
            control = markup;
            placement = CRibbonGroup::FullHeight;
            break;
        }
        // These kinds are handled before the switch and never get here.
        case CRibbonRow::Tab:
        case CRibbonRow::Group:
        case CRibbonRow::PopupItem:
        case CRibbonRow::Entry:
            break;
        }
        // No control is made for the skipped kinds, so their rows end here.
        if (!control)
            continue;
        control->setProperty(kKindProperty, int(row.kind));
        AddControl(row.nID, tab, control);
        // A combo box or drop-down right after a label, still without an accessible name, is named
        // by that label: markup stripped, spaces trimmed and a trailing colon dropped, so
        // "Country:" becomes "Country". The label also becomes its buddy, so its access key
        // focuses the box.
        if (lastLabel && control != lastLabel && control->accessibleName().isEmpty() &&
            (row.kind == CRibbonRow::ComboBox || row.kind == CRibbonRow::DropDownList)) {
            QString name = CCommandTable::DisplayText(lastLabel->text()).trimmed();
            if (name.endsWith(u':'))
                name.chop(1);
            control->setAccessibleName(name);
            lastLabel->setBuddy(control);
        }
        // A label names only the very next control; any other control in between clears it.
        if (control != lastLabel)
            lastLabel = nullptr;
        group->AddControl(control, placement, row.bOwnSection);
    }

    // Widening runs after every Entry row of the page is in, so the longest entry is known.
    for (QComboBox* l : lists)
        WidenToLongestEntry(l);
    // Lists start on their stored selection; a stored value out of range
    // selects the first entry.
    for (const Initial& i : initial) {
        const int stored = CSettingsStore::Get(*i.key);
        // A stored 5 on a three-entry list, or a stored -1, selects entry 0. setCurrentIndex does
        // not emit activated, so no command runs here.
        i.list->setCurrentIndex(stored >= 0 && stored < i.list->count() ? stored : 0);
    }
    Q_EMIT PageBuilt(tab);
}

bool CRibbonBar::ControlsBuilt(int id) const {
    // True when every tab holding the id is built; an id on no tab counts as built.
    for (int tab : m_controlTabs.value(id))
        if (!m_pageRows[tab].built)
            return false;
    return true;
}

int CRibbonBar::TabCount() const {
    return m_pTabs->count();
}

QString CRibbonBar::TabCaption(int index) const {
    return m_pTabs->tabText(index);
}

int CRibbonBar::CurrentTab() const {
    return m_pTabs->currentIndex();
}

QString CRibbonBar::CurrentTabCaption() const {
    return TabCaption(CurrentTab());
}

void CRibbonBar::SetCurrentTab(int index) {
    // Out-of-range indices are ignored. A real change builds the page through the currentChanged
    // handler.
    if (index >= 0 && index < TabCount())
        m_pTabs->setCurrentIndex(index);
}

bool CRibbonBar::SetCurrentTab(const QString& caption) {
    for (int i = 0; i < TabCount(); ++i) {
        // The first tab whose caption matches under AsciiCase::Equal is chosen; no match returns
        // false and leaves the current tab as it is.
        if (AsciiCase::Equal(TabCaption(i), caption)) {
            SetCurrentTab(i);
            return true;
        }
    }
    return false;
}

CRibbonPage* CRibbonBar::Page(int index) const {
    // Builds first, so the page comes back with its groups; value() gives nullptr for a bad index.
    const_cast<CRibbonBar*>(this)->BuildPage(index);
    return m_pages.value(index);
}

QWidget* CRibbonBar::Control(int id, int tab) const {
    // A negative tab means any tab: all of the id's pages are built, and the first control in tab
    // order is returned.
    if (tab >= 0)
        const_cast<CRibbonBar*>(this)->BuildPage(tab);
    else
        EnsureControlsOf(id);
    for (const Placed& p : m_controls.value(id))
        if (tab < 0 || p.tab == tab)
            return p.control;
    return nullptr;
}

QList<QWidget*> CRibbonBar::Controls(int id) const {
    EnsureControlsOf(id);
    QList<QWidget*> out;
    for (const Placed& p : m_controls.value(id))
        out.append(p.control);
    return out;
}

void CRibbonBar::WidenToLongestEntry(QComboBox* list) {
    int longest = 0;
    // The width of the widest entry in the box's own font.
    for (int i = 0; i < list->count(); ++i)
        longest = qMax(longest, list->fontMetrics().horizontalAdvance(list->itemText(i)));
    QStyleOptionComboBox option;
    option.initFrom(list);
    // The style adds its frame, padding and arrow to that text size. The box only grows, never
    // shrinking below the row's width.
    const QSize needed = list->style()->sizeFromContents(QStyle::CT_ComboBox, &option,
                                                         QSize(longest, list->fontMetrics().height()), list);
    if (needed.width() > list->width())
        list->setFixedWidth(needed.width());
}

QComboBox* CRibbonBar::ComboBox(int id) const {
    EnsureControlsOf(id);
    // Of the id's controls, in tab order, the first that is a QComboBox; a button for the same id
    // is passed over.
    for (const Placed& p : m_controls.value(id))
        if (auto* c = qobject_cast<QComboBox*>(p.control))
            return c;
    return nullptr;
}

QDateEdit* CRibbonBar::DatePicker(int id) const {
    EnsureControlsOf(id);
    // Like ComboBox: the first control of the id, in tab order, that is a QDateEdit.
    for (const Placed& p : m_controls.value(id))
        if (auto* d = qobject_cast<QDateEdit*>(p.control))
            return d;
    return nullptr;
}

QCheckBox* CRibbonBar::CheckBox(int id) const {
    EnsureControlsOf(id);
    // Like ComboBox: the first control of the id, in tab order, that is a QCheckBox.
    for (const Placed& p : m_controls.value(id))
        if (auto* c = qobject_cast<QCheckBox*>(p.control))
            return c;
    return nullptr;
}

void CRibbonBar::SetQuickAccessCommands(const QList<int>& ids) {
    // The old buttons are deleted and rebuilt, so pointers from QuickAccessButton do not survive
    // this call.
    for (QWidget* w : std::as_const(m_quickAccessButtons))
        delete w;
    m_quickAccessButtons.clear();
    m_quickAccess.clear();
    for (int id : ids) {
        const CCommandInfo* info = CCommandTable::Find(id);
        // Unknown ids, entries that are not commands and duplicates are skipped, so m_quickAccess
        // keeps only what is shown: {5, 5, 7}, with both known commands, gives buttons 5 and 7.
        if (!info || info->kind != CCommandInfo::Command || m_quickAccessButtons.contains(id))
            continue;
        // A command without a picture shows its caption instead.
        const CRibbonButton::Mode mode =
            CCommandImages::HasPicture(id) ? CRibbonButton::IconOnly : CRibbonButton::Small;
        auto* b = new CRibbonButton(m_pActions->Action(id), mode);
        b->setProperty(kIdProperty, id);
        // Appended to the layout, so the order of `ids` is the order shown.
        m_pQuickAccessLayout->addWidget(b, 0, Qt::AlignVCenter);
        m_quickAccessButtons.insert(id, b);
        m_quickAccess.append(id);
    }
}

// nullptr for an id not on the toolbar.
QWidget* CRibbonBar::QuickAccessButton(int id) const {
    return m_quickAccessButtons.value(id);
}

QWidget* CRibbonBar::TabRowButton(int id) const {
    return m_tabRowButtons.value(id);
}

CAcceleratorTable* CRibbonBar::InstallAccelerators(QWidget* window) {
    // A new table replaces any earlier one; State and ApplyState use only the latest.
    if (m_pAccelerators)
        delete m_pAccelerators;
    m_pAccelerators = new CAcceleratorTable(window);
    return m_pAccelerators;
}

CCommandBarsState CRibbonBar::State() const {
    // Starts from the defaults, so any field not set here keeps its default; without an
    // accelerator table the keys are the defaults' as well.
    CCommandBarsState s = CCommandBarsState::Defaults();
    s.quickAccess = m_quickAccess;
    if (m_pAccelerators)
        s.keys = m_pAccelerators->Keys();
    s.showQuickAccess = m_bShowQuickAccess;
    s.showScreenTips = m_bShowScreenTips;
    return s;
}

void CRibbonBar::ApplyState(const CCommandBarsState& state) {
    m_bShowQuickAccess = state.showQuickAccess;
    m_bShowScreenTips = state.showScreenTips;
    // Hidden, the toolbar keeps its menu button, the way back to this choice.
    m_pQuickAccessBar->setVisible(m_bShowQuickAccess);
    SetQuickAccessCommands(state.quickAccess);
    // Keys are applied only once InstallAccelerators has made a table.
    if (m_pAccelerators)
        m_pAccelerators->Apply(state.keys);
}

void CRibbonBar::LoadState(bool bNoCommandBarsState) {
    ApplyState(CCommandBarsState::Load(bNoCommandBarsState));
}

bool CRibbonBar::SaveState() const {
    return State().Save();
}

bool CRibbonBar::Customize(int page) {
    // The dialog works on a copy of the current state, and `page` is cast to its Page as given.
    CCustomizeDialog dialog(State(), CCustomizeDialog::Page(page), window());
    // When Exec gives false, nothing is applied.
    if (!CModalSeam::Exec(&dialog))
        return false;
    ApplyState(dialog.State());
    return true;
}

bool CRibbonBar::eventFilter(QObject* watched, QEvent* e) {
    // Every polished object goes through StyleMenu, which acts only on the ribbon's own top-level
    // menus.
    if (e->type() == QEvent::Polish)
        StyleMenu(watched);
    // With screen tips off, tool tips of the ribbon and of widgets inside it in the same window
    // are eaten; widgets elsewhere keep theirs.
    if (e->type() == QEvent::ToolTip && !m_bShowScreenTips && watched->isWidgetType() &&
        (watched == this || isAncestorOf(static_cast<QWidget*>(watched))))
        return true;
    // Key events reach the filter once for each widget they pass on their
    // way up; only the first delivery counts for the Alt key.
    if ((e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) && watched->isWidgetType() &&
        watched == (QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow()))
        WatchAltKey(e);
    else if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::WindowDeactivate)
        WatchAltKey(e);
    // Enter in an editable box sends its command once. The box would also
    // report the Enter as a pick of an entry, so the key stops here.
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Only the boxes and line edits registered in BuildPage are in m_editCommands.
        auto it = m_editCommands.constFind(watched);
        if (it != m_editCommands.cend() && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            // The box or its line edit: the command carries the box's text.
            auto* box = qobject_cast<QComboBox*>(watched);
            // When the line edit is the watched object, its parent is the box.
            if (!box)
                box = qobject_cast<QComboBox*>(watched->parent());
            CCommandRouter::Instance().ExecuteText(*it, box ? box->currentText() : QString());
            // Returning true stops the Enter, so the box does not also report it as a pick and
            // send the command twice.
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void CRibbonBar::StyleMenu(QObject* watched) const {
    // The ribbon's menus (its own, the edit menus of its boxes, the month
    // menu of its date picker) take their sheet as they are first shown:
    // the window polishes the ribbon's menus with the ribbon at start.
    auto* menu = qobject_cast<QMenu*>(watched);
    // Non-menus, menus already styled, sub-menus (whose parent is a menu) and menus not parented
    // under the ribbon are left alone.
    if (!menu || !menu->styleSheet().isEmpty() || qobject_cast<QMenu*>(menu->parentWidget()) ||
        !IsUnder(menu, this))
        return; // sub-menus have their menu's sheet
    // Single-shot, so the connection drops after the first show; the emptiness check keeps any
    // sheet set in the meantime.
    connect(menu, &QMenu::aboutToShow, menu, [menu] {
        if (menu->styleSheet().isEmpty())
            menu->setStyleSheet(CRibbonStyle::MenuStyleSheet());
    }, Qt::SingleShotConnection);
}

void CRibbonBar::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The tab bar measures its tabs again once styled and shown, but does not
    // tell the layout.
    m_pTabs->updateGeometry();
}

void CRibbonBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Everything above the stack takes the tab row colour and the rest the body colour.
    const int bodyTop = m_pStack->geometry().top();
    p.fillRect(QRect(0, 0, width(), bodyTop), CRibbonStyle::TabRow());
    p.fillRect(QRect(0, bodyTop, width(), height() - bodyTop), CRibbonStyle::Body());
    p.setPen(CRibbonStyle::Border());
    // The body's top edge, open under the selected tab so the two join.
    const QRect tab =
        m_pTabs->tabRect(m_pTabs->currentIndex()).translated(m_pTabs->mapTo(this, QPoint(0, 0)));
    // tabRect(-1) is invalid when there are no tabs, and then the line runs the full width.
    // Otherwise it stops at the selected tab: a tab spanning x 120 to 179 leaves 121 to 179
    // undrawn.
    if (tab.isValid()) {
        p.drawLine(0, bodyTop, tab.left(), bodyTop);
        p.drawLine(tab.right() + 1, bodyTop, width(), bodyTop);
    } else {
        p.drawLine(0, bodyTop, width(), bodyTop);
    }
    // The bottom line sits in the 1-pixel margin the layout leaves below the stack.
    p.drawLine(0, height() - 1, width(), height() - 1);
}
