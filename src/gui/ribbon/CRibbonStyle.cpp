/*
 * Implements the ribbon's shared painting helpers and the look of its standard controls.
 * PaintButtonFrame picks a fill and outline from the button state, and PaintArrow draws a small
 * filled triangle at the centre of a rect. CControlStyle is a proxy style. It repaints combo boxes
 * as a rounded field with an arrow strip, places a check box label after the indicator with its
 * own spacing, and recolours the entries of a combo box's list. ControlStyle() builds one instance
 * of it on demand and returns that instance while it lives. BoxPalette and TextPalette recolour
 * all three colour groups of a palette passed by value, and the two sheets are fixed strings.
 */
#include "gui/ribbon/CRibbonStyle.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFocusRect>
#include <QStyleOptionMenuItem>

// Precedence: pressed beats checked, checked together with hot has its own shade, and with none of
// the three set the function returns before touching the painter, so an idle face shows whatever
// lies beneath it.
void CRibbonStyle::PaintButtonFrame(QPainter& p, const QRectF& r, bool hot, bool pressed, bool checked) {
    QColor fill, line;
    if (pressed) {
        fill = QColor(0xc4, 0xdd, 0xf6);
        line = QColor(0x62, 0xa2, 0xe4);
    } else if (checked && hot) {
        fill = QColor(0xcd, 0xe3, 0xf8);
        line = QColor(0x62, 0xa2, 0xe4);
    } else if (checked) {
        fill = QColor(0xd9, 0xe9, 0xf9);
        line = QColor(0x8c, 0xbb, 0xec);
    } else if (hot) {
        fill = QColor(0xe5, 0xf1, 0xfb);
        line = QColor(0xa8, 0xcf, 0xf3);
    } else {
        return;
    }
    // save/restore keeps the pen and brush set here from leaking into what the caller paints next
    // with the same painter.
    p.save();
    p.setPen(line);
    p.setBrush(fill);
    p.drawRoundedRect(r, 3, 3);
    p.restore();
}

void CRibbonStyle::PaintFocusMark(QPainter& p, const QRectF& r) {
    p.save();
    QPen pen(QColor(0x1f, 0x6f, 0xc5));
    pen.setWidthF(1.5);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // The inset of one pixel on each side keeps the 1.5-wide pen, which extends 0.75 outside the
    // path, inside r.
    p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 3, 3);
    p.restore();
}

// This overload only chooses between ArrowColor and DisabledText and defers to the colour
// overload.
void CRibbonStyle::PaintArrow(QPainter& p, const QRectF& r, bool enabled) {
    PaintArrow(p, r, enabled ? ArrowColor() : DisabledText());
}

void CRibbonStyle::PaintArrow(QPainter& p, const QRectF& r, const QColor& color) {
    // Only r's centre is used, so the shape is 7 wide and 4 tall at any rect size. With centre
    // (8,8), the corners are (4.5,6.5), (11.5,6.5) and the tip (8,10.5), pointing down.
    const QPointF c = r.center();
    QPainterPath path;
    path.moveTo(c.x() - 3.5, c.y() - 1.5);
    path.lineTo(c.x() + 3.5, c.y() - 1.5);
    path.lineTo(c.x(), c.y() + 2.5);
    path.closeSubpath();
    p.save();
    // Antialiasing smooths the slanted edges, which sit on fractional coordinates.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(path);
    p.restore();
}

namespace {

// These are the box frame colours when idle, hovered and disabled, plus the disabled field fill,
// the selected-entry fill and a dimmed arrow colour.
const QColor kBoxBorder(0xc8, 0xca, 0xcd);
const QColor kBoxHotBorder(0x7e, 0xb4, 0xea);
const QColor kBoxDisabledBorder(0xde, 0xde, 0xde);
const QColor kBoxDisabledFill(0xf4, 0xf4, 0xf4);
const QColor kSelection(0xcd, 0xe3, 0xf8);
const QColor kArrowDisabled(0xb0, 0xb0, 0xb0);
// kDropDownWidth is the arrow strip's width in pixels. Painting, subControlRect and
// sizeFromContents all read it, so changing it moves all three together.
constexpr int kDropDownWidth = 16;

// Boxes and date pickers: a white field in a thin frame that turns blue
// under the mouse and with the keyboard, the arrow drawn in a plain strip on
// the right. Check boxes keep their platform look with a tighter label.
class CControlStyle : public QProxyStyle {
public:
    // QProxyStyle takes ownership of base, so base must be a style instance that nothing else
    // deletes.
    explicit CControlStyle(QStyle* base) : QProxyStyle(base) {}

    // Only combo boxes are painted here. The border precedence is disabled first, then focus in
    // Accent(), then hover, and otherwise the idle border.
    void drawComplexControl(ComplexControl cc, const QStyleOptionComplex* opt, QPainter* p,
                            const QWidget* w) const override {
        if (cc != CC_ComboBox) {
            QProxyStyle::drawComplexControl(cc, opt, p, w);
            return;
        }
        const bool enabled = opt->state & State_Enabled;
        QColor border = kBoxBorder;
        if (!enabled)
            border = kBoxDisabledBorder;
        else if (opt->state & State_HasFocus)
            border = CRibbonStyle::Accent();
        else if (opt->state & State_MouseOver)
            border = kBoxHotBorder;
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->setPen(border);
        p->setBrush(enabled ? QColor(Qt::white) : kBoxDisabledFill);
        // The half-pixel inset puts the one-pixel pen on pixel centres, so the frame stays within
        // opt->rect without being clipped.
        p->drawRoundedRect(QRectF(opt->rect).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
        p->restore();
        // The arrow's place comes from subControlRect below, so painting and the base style's hit
        // testing agree on the strip. The 8 by 8 square only supplies PaintArrow its centre.
        const QRect dropDown = subControlRect(cc, opt, SC_ComboBoxArrow, w);
        const QRect arrow = QStyle::alignedRect(opt->direction, Qt::AlignCenter, QSize(8, 8), dropDown);
        CRibbonStyle::PaintArrow(*p, QRectF(arrow), enabled ? CRibbonStyle::ArrowColor() : kArrowDisabled);
    }

    // Only combo-box geometry is replaced here; other controls and sub-controls use the base
    // style.
    QRect subControlRect(ComplexControl cc, const QStyleOptionComplex* opt, SubControl sc,
                         const QWidget* w) const override {
        if (cc != CC_ComboBox)
            return QProxyStyle::subControlRect(cc, opt, sc, w);
        const QRect r = opt->rect;
        switch (sc) {
        case SC_ComboBoxFrame:
            return r;
        case SC_ComboBoxEditField:
            // Inside the frame and padding (1 by 4), left of the arrow's strip.
            return visualRect(opt->direction, r, r.adjusted(5, 2, -5 - kDropDownWidth, -2));
        // For a 100 by 24 box at the origin, r.right() is 99, so the strip spans x 83 to 98 and y
        // 1 to 22. The edit field above spans x 5 to 78. visualRect moves both to the mirrored
        // side in right-to-left layouts.
        case SC_ComboBoxArrow:
            return visualRect(opt->direction, r,
                              QRect(r.right() - kDropDownWidth, r.top() + 1, kDropDownWidth, r.height() - 2));
        default:
            return QProxyStyle::subControlRect(cc, opt, sc, w);
        }
    }

    void drawControl(ControlElement ce, const QStyleOption* opt, QPainter* p, const QWidget* w) const override {
        // Every label case returns here, so the base style never paints its own label. Editable
        // boxes show their line edit instead, and empty text draws nothing.
        if (ce == CE_ComboBoxLabel) {
            const auto* cb = qstyleoption_cast<const QStyleOptionComboBox*>(opt);
            if (cb && !cb->editable && !cb->currentText.isEmpty()) {
                const QRect edit = subControlRect(CC_ComboBox, cb, SC_ComboBoxEditField, w);
                p->save();
                // The clip keeps long text from running into the arrow strip.
                p->setClipRect(edit);
                drawItemText(p, edit, int(visualAlignment(cb->direction, cb->textAlignment)), cb->palette,
                             cb->state & State_Enabled, cb->currentText, QPalette::Text);
                p->restore();
            }
            return;
        }
        if (ce == CE_CheckBox) {
            // Drawn here: the platform style places box and label by its own
            // measures, not by ours.
            if (const auto* btn = qstyleoption_cast<const QStyleOptionButton*>(opt)) {
                // The option is copied once and its rect is swapped per part: the indicator first,
                // then the label in the contents rect from subElementRect below.
                QStyleOptionButton part(*btn);
                part.rect = subElementRect(SE_CheckBoxIndicator, btn, w);
                drawPrimitive(PE_IndicatorCheckBox, &part, p, w);
                part.rect = subElementRect(SE_CheckBoxContents, btn, w);
                drawControl(CE_CheckBoxLabel, &part, p, w);
                if (btn->state & State_HasFocus) {
                    QStyleOptionFocusRect focus;
                    // The focus option takes the button's state, palette and direction through the
                    // QStyleOption base; only its rect is set afterwards.
                    focus.QStyleOption::operator=(*btn);
                    focus.rect = subElementRect(SE_CheckBoxFocusRect, btn, w);
                    drawPrimitive(PE_FrameFocusRect, &focus, p, w);
                }
                return;
            }
        }
        if (ce == CE_MenuItem && qobject_cast<const QComboBox*>(w)) {
            // A box's list draws its entries as menu items, in the box's colours.
            if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(opt)) {
                // Light, Midlight, Dark and Shadow are derived from the same white fill, so any
                // bevel the base style draws from them matches the entry's background.
                QStyleOptionMenuItem entry(*item);
                const QColor fill = Qt::white;
                for (const QPalette::ColorRole r : {QPalette::Button, QPalette::Window})
                    entry.palette.setColor(r, fill);
                entry.palette.setColor(QPalette::Light, fill.lighter(115));
                entry.palette.setColor(QPalette::Midlight, fill.lighter(107));
                entry.palette.setColor(QPalette::Dark, fill.darker(150));
                entry.palette.setColor(QPalette::Shadow, fill.darker(300));
                for (const QPalette::ColorRole r : {QPalette::ButtonText, QPalette::WindowText, QPalette::Text})
                    entry.palette.setColor(r, CRibbonStyle::Text());
                entry.palette.setColor(QPalette::Highlight, kSelection);
                entry.palette.setColor(QPalette::HighlightedText, Qt::black);
                QProxyStyle::drawControl(ce, &entry, p, w);
                return;
            }
        }
        QProxyStyle::drawControl(ce, opt, p, w);
    }

    // For example, combo contents of 60 by 16 become 88 by 20: the 12 is the edit field's 5-pixel
    // insets on each side plus 2. A 12-high text still gets the 20-pixel floor.
    QSize sizeFromContents(ContentsType ct, const QStyleOption* opt, const QSize& size,
                           const QWidget* w) const override {
        if (ct == CT_ComboBox) // the text, frame and padding, the arrow's strip and 2 to spare
            return QSize(size.width() + 12 + kDropDownWidth, qMax(size.height() + 4, 20));
        // The width is the label plus the indicator plus the 5-pixel spacing from pixelMetric
        // below. The height is the taller of label and indicator.
        if (ct == CT_CheckBox) // the box, the spacing and the label; no margins
            return QSize(size.width() + pixelMetric(PM_IndicatorWidth, opt, w) + pixelMetric(PM_CheckBoxLabelSpacing, opt, w),
                         qMax(size.height(), pixelMetric(PM_IndicatorHeight, opt, w)));
        return QProxyStyle::sizeFromContents(ct, opt, size, w);
    }

    QRect subElementRect(SubElement se, const QStyleOption* opt, const QWidget* w) const override {
        if (se == SE_CheckBoxContents) { // the label starts the spacing after the box
            // The indicator rect arrives in screen terms, and visualRect turns it back into
            // left-to-right terms. There the label begins at the spacing after it and runs to the
            // right edge; the second visualRect maps the result back for right-to-left layouts.
            const QRect box = visualRect(opt->direction, opt->rect, subElementRect(SE_CheckBoxIndicator, opt, w));
            const int left = box.left() + box.width() + pixelMetric(PM_CheckBoxLabelSpacing, opt, w);
            return visualRect(opt->direction, opt->rect,
                              QRect(left, opt->rect.y(), opt->rect.right() + 1 - left, opt->rect.height()));
        }
        return QProxyStyle::subElementRect(se, opt, w);
    }

    int styleHint(StyleHint sh, const QStyleOption* opt, const QWidget* w, QStyleHintReturn* ret) const override {
        // The border comes from ListStyleSheet instead, so a style frame here would double it.
        if (sh == SH_ComboBox_PopupFrameStyle) // the list draws its own frame
            return QFrame::NoFrame;
        return QProxyStyle::styleHint(sh, opt, w, ret);
    }

    int pixelMetric(PixelMetric pm, const QStyleOption* opt, const QWidget* w) const override {
        // sizeFromContents and subElementRect both read this value, so the measured and the
        // painted label positions agree.
        if (pm == PM_CheckBoxLabelSpacing)
            return 5;
        if (pm == PM_MenuVMargin && qobject_cast<const QComboBox*>(w)) // a box's list, a frame's width in
            return 1;
        return QProxyStyle::pixelMetric(pm, opt, w);
    }
};

} // namespace

QStyle* CRibbonStyle::ControlStyle() {
    static QPointer<QStyle> style;
    // The QPointer reads null once qApp has deleted the style, so a call after that builds a new
    // one instead of returning a dangling pointer.
    if (!style) {
        // A style of the application's kind of its own: the proxy owns its base.
        QStyle* base = QStyleFactory::create(QApplication::style()->name());
        // The factory returns null for a name it cannot build, and Fusion is the fallback base
        // then.
        style = new CControlStyle(base ? base : QStyleFactory::create(QStringLiteral("Fusion")));
        style->setParent(qApp);
    }
    return style;
}

// Active and Inactive get a white field with Text(); Disabled gets kBoxDisabledFill with
// DisabledText(). The selection colours are the same in all three groups, matching ListStyleSheet.
QPalette CRibbonStyle::BoxPalette(QPalette p) {
    for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool enabled = g != QPalette::Disabled;
        const QColor fill = enabled ? QColor(Qt::white) : kBoxDisabledFill;
        for (const QPalette::ColorRole r : {QPalette::Base, QPalette::Button, QPalette::Window})
            p.setColor(g, r, fill);
        for (const QPalette::ColorRole r : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
            p.setColor(g, r, enabled ? Text() : DisabledText());
        p.setColor(g, QPalette::Highlight, kSelection);
        p.setColor(g, QPalette::HighlightedText, Qt::black);
    }
    return p;
}

QPalette CRibbonStyle::TextPalette(QPalette p, bool greyWhenDisabled) {
    for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        // With greyWhenDisabled false, the Disabled group also gets Text(), so the widget reads
        // the same whether it is enabled or not.
        const QColor c = greyWhenDisabled && g == QPalette::Disabled ? DisabledText() : Text();
        for (const QPalette::ColorRole r : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
            p.setColor(g, r, c);
    }
    return p;
}

// The hex values repeat colours defined in code: #c8cacd is kBoxBorder, #262626 Text(), #a6a6a6
// DisabledText(), and #e5f1fb the hot fill of PaintButtonFrame. A change on one side must be made
// on the other.
QString CRibbonStyle::MenuStyleSheet() {
    return QStringLiteral(R"(
QMenu { background: #ffffff; border: 1px solid #c8cacd; padding: 3px 0; }
QMenu::item { padding: 4px 24px 4px 8px; color: #262626; background: transparent; }
QMenu::item:selected { background: #e5f1fb; }
QMenu::item:disabled { color: #a6a6a6; }
QMenu::icon { padding-left: 6px; }
QMenu::separator { height: 1px; background: #e1e3e6; margin: 3px 6px 3px 32px; }
)");
}

QString CRibbonStyle::ListStyleSheet() {
    // The selection colours match kSelection and the black HighlightedText of BoxPalette. outline:
    // 0 removes the focus rectangle drawn around the current item.
    return QStringLiteral("QAbstractItemView { background: #ffffff; border: 1px solid #c8cacd; "
                          "selection-background-color: #cde3f8; selection-color: #000000; outline: 0; }");
}
