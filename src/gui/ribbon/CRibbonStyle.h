#pragma once

#include <QColor>
#include <QPalette>
#include <QRectF>
#include <QString>

class QPainter;
class QStyle;

// The ribbon's colours and the painting its own controls share, in one
// place: a light body, blue hover and pressed states, grey captions.
class CRibbonStyle {
public:
    static QColor Text() { return QColor(0x26, 0x26, 0x26); }
    static QColor DisabledText() { return QColor(0xa6, 0xa6, 0xa6); }
    static QColor CaptionText() { return QColor(0x6b, 0x6b, 0x6b); }
    static QColor Body() { return QColor(0xfa, 0xfa, 0xfa); }
    static QColor TabRow() { return QColor(0xee, 0xef, 0xf1); }
    static QColor Border() { return QColor(0xd4, 0xd6, 0xd9); }
    static QColor Separator() { return QColor(0xd3, 0xd6, 0xda); }
    static QColor Accent() { return QColor(0x1f, 0x6f, 0xc5); }
    static QColor ArrowColor() { return QColor(0x4a, 0x4a, 0x4a); }

    // The hover, pressed and checked look of a button face; nothing when idle.
    static void PaintButtonFrame(QPainter& p, const QRectF& r, bool hot, bool pressed, bool checked);
    // The small arrow of split buttons and drop-downs, centred in `r`.
    static void PaintArrow(QPainter& p, const QRectF& r, bool enabled);
    static void PaintArrow(QPainter& p, const QRectF& r, const QColor& color);
    // The mark of the control that has the keyboard focus.
    static void PaintFocusMark(QPainter& p, const QRectF& r);

    // The look of the ribbon's standard controls, painted without a style
    // sheet: every widget under a sheet is polished, sized and painted through
    // rule matching, which the first window would pay for. Boxes and date
    // pickers take ControlStyle() and BoxPalette(), check boxes ControlStyle()
    // and TextPalette(), labels TextPalette().
    static QStyle* ControlStyle();
    static QPalette BoxPalette(QPalette p);
    static QPalette TextPalette(QPalette p, bool greyWhenDisabled);

    // The ribbon's popups (its menus, the lists of its boxes) keep style
    // sheets, set on each when first polished, which only a shown popup pays.
    static QString MenuStyleSheet();
    static QString ListStyleSheet();
};
