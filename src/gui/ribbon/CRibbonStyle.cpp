#include "gui/ribbon/CRibbonStyle.h"

#include <QPainter>
#include <QPainterPath>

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
    p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 3, 3);
    p.restore();
}

void CRibbonStyle::PaintArrow(QPainter& p, const QRectF& r, bool enabled) {
    const QPointF c = r.center();
    QPainterPath path;
    path.moveTo(c.x() - 3.5, c.y() - 1.5);
    path.lineTo(c.x() + 3.5, c.y() - 1.5);
    path.lineTo(c.x(), c.y() + 2.5);
    path.closeSubpath();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(enabled ? QColor(0x4a, 0x4a, 0x4a) : DisabledText());
    p.drawPath(path);
    p.restore();
}

QString CRibbonStyle::StyleSheet() {
    return QStringLiteral(R"(
QTabBar#ribbonTabs { background: transparent; }
QTabBar#ribbonTabs::tab {
    background: transparent; color: #3b3b3b; border: 1px solid transparent; border-bottom: none;
    border-top-left-radius: 3px; border-top-right-radius: 3px;
    padding: 4px 14px 5px 14px; margin: 3px 1px 0 1px; }
QTabBar#ribbonTabs::tab:hover:!selected { background: #e2e4e8; }
QTabBar#ribbonTabs::tab:selected { background: #fafafa; border-color: #d4d6d9; color: #1f6fc5; }
QComboBox, QDateEdit {
    background: #ffffff; border: 1px solid #c8cacd; border-radius: 2px; padding: 1px 4px; min-height: 18px;
    color: #262626; selection-background-color: #cde3f8; selection-color: #000000; }
QComboBox:hover, QDateEdit:hover { border-color: #7eb4ea; }
QComboBox:focus, QDateEdit:focus { border-color: #1f6fc5; }
QComboBox:disabled, QDateEdit:disabled { background: #f4f4f4; color: #a6a6a6; border-color: #dedede; }
QComboBox::drop-down, QDateEdit::drop-down { border: none; width: 16px; }
QComboBox::down-arrow, QDateEdit::down-arrow { image: url(:/icons/arrow-down.svg); width: 8px; height: 8px; }
QComboBox::down-arrow:disabled, QDateEdit::down-arrow:disabled { image: url(:/icons/arrow-down-disabled.svg); }
QComboBox QAbstractItemView { background: #ffffff; border: 1px solid #c8cacd; selection-background-color: #cde3f8;
    selection-color: #000000; outline: 0; }
QCheckBox { color: #262626; spacing: 5px; }
QCheckBox:disabled { color: #a6a6a6; }
QMenu { background: #ffffff; border: 1px solid #c8cacd; padding: 3px 0; }
QMenu::item { padding: 4px 24px 4px 8px; color: #262626; background: transparent; }
QMenu::item:selected { background: #e5f1fb; }
QMenu::item:disabled { color: #a6a6a6; }
QMenu::icon { padding-left: 6px; }
QMenu::separator { height: 1px; background: #e1e3e6; margin: 3px 6px 3px 32px; }
QLabel#ribbonLabel { color: #262626; }
QLabel#ribbonMarkup { color: #262626; }
)");
}
