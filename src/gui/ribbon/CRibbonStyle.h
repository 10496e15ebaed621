#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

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

    // The hover, pressed and checked look of a button face; nothing when idle.
    static void PaintButtonFrame(QPainter& p, const QRectF& r, bool hot, bool pressed, bool checked);
    // The small arrow of split buttons and drop-downs, centred in `r`.
    static void PaintArrow(QPainter& p, const QRectF& r, bool enabled);
    // The mark of the control that has the keyboard focus.
    static void PaintFocusMark(QPainter& p, const QRectF& r);

    // The style sheet of the ribbon's standard widgets (tabs, combo boxes,
    // check boxes, date picker, labels).
    static QString StyleSheet();
};
