/*
 * Lays out one ribbon group's controls in columns and reports how wide the group needs to be.
 * AddControl records each control as a cell holding its placement and section flag. ApplyLevel
 * turns those cells into button modes for a level. Arrange walks the cells in order to compute
 * rectangles, separator positions and the width; it either only measures or also moves the
 * controls. WidthAt measures another level by switching the buttons' modes there and back, so the
 * page can compare levels while the group looks unchanged. Control layout requests, resizes and
 * SetLevel each run Arrange again, and paintEvent draws the stored separators and the caption
 * under the content band.
 */
#include "gui/ribbon/CRibbonGroup.h"

#include "gui/ribbon/CRibbonButton.h"
#include "gui/ribbon/CRibbonSplitButton.h"
#include "gui/ribbon/CRibbonStyle.h"

#include <QEvent>
#include <QPainter>

namespace {
constexpr int kTop = 4;
// Full-height controls are centred in a band as tall as a large button, and stacked rows are kRow
// high inside that band.
constexpr int kContent = CRibbonButton::kLargeHeight;
constexpr int kRow = CRibbonButton::kSmallHeight;
constexpr int kPad = 6;     // inside the group's edges
constexpr int kSpacing = 3; // between columns
constexpr int kSection = 9; // the gap that holds a separator
} // namespace

CRibbonGroup::CRibbonGroup(const QString& caption, QWidget* parent) : QWidget(parent), m_strCaption(caption) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(caption);
}

// The order of calls is the order of columns. Arrange(true) places the new control at once, and
// updateGeometry lets the page read the group's new width.
void CRibbonGroup::AddControl(QWidget* control, Placement placement, bool ownSection) {
    control->setParent(this);
    m_cells.append({control, placement, ownSection});
    Arrange(true);
    updateGeometry();
}

QList<QWidget*> CRibbonGroup::Controls() const {
    QList<QWidget*> out;
    out.reserve(m_cells.size());
    for (const Cell& c : m_cells)
        out.append(c.control);
    return out;
}

// Only CRibbonButton and CRibbonSplitButton change mode; labels, boxes and FullHeight cells keep
// their size. A Large cell stays large only at Full. At PicturesOnly a button with an icon shows
// the icon alone, and one without an icon falls back to Small so its caption still shows.
void CRibbonGroup::ApplyLevel(Level level) {
    for (const Cell& c : m_cells) {
        if (c.placement == FullHeight)
            continue;
        const bool large = c.placement == Large && level == Full;
        if (auto* b = qobject_cast<CRibbonButton*>(c.control)) {
            const bool picture = level == PicturesOnly && b->HasPicture();
            b->SetMode(large     ? CRibbonButton::Large
                       : picture ? CRibbonButton::IconOnly
                                 : CRibbonButton::Small);
        } else if (auto* sb = qobject_cast<CRibbonSplitButton*>(c.control)) {
            const bool picture = level == PicturesOnly && sb->HasPicture();
            sb->SetMode(large     ? CRibbonButton::Large
                        : picture ? CRibbonButton::IconOnly
                                  : CRibbonButton::Small);
        }
    }
}

// The buttons' modes decide their size hints, and Arrange reads those hints. So the level is
// switched, measured with apply false and switched back; controls keep their geometry and m_level
// ends as it was.
int CRibbonGroup::WidthAt(Level level) {
    if (level == m_level)
        return Arrange(false);
    const Level was = m_level;
    m_level = level;
    ApplyLevel(level);
    const int width = Arrange(false);
    m_level = was;
    ApplyLevel(was);
    return width;
}

// Asking for the current level again returns without any relayout or repaint.
void CRibbonGroup::SetLevel(Level level) {
    if (level == m_level)
        return;
    m_level = level;
    ApplyLevel(level);
    Arrange(true);
    updateGeometry();
    update();
}

namespace {

// A control's width in the group: its size hint, but never less than a fixed
// or minimum width it was given (a box of a set width hints less).
int WidthOf(const QWidget* c) {
    // For a box with a fixed width of 160, the minimum and maximum are both 160, so the result is
    // 160 whatever the hint. For a plain widget with a hint of 80, the result is 80.
    return qBound(c->minimumWidth(), c->sizeHint().width(), c->maximumWidth());
}

} // namespace

// x is the left edge of the next column. Stacked controls wait in `column` until a full-height
// control, a new section, a fourth stacked control or the end forces them into a column of their
// own.
int CRibbonGroup::Arrange(bool apply) {
    struct Placed {
        QWidget* control;
        QRect rect;
    };
    QList<Placed> placed;
    QList<int> separators;
    QList<QWidget*> column; // the small controls waiting for their column
    int x = kPad;
    // The column is as wide as its widest control, but each control keeps its own width inside it.
    auto flush = [&] {
        if (column.isEmpty())
            return;
        int w = 0;
        for (QWidget* c : column)
            w = qMax(w, WidthOf(c));
        // Three small controls fill the height; fewer are centred.
        const int n = int(column.size());
        // Three rows use gap (68-66)/2 = 1 and start at y 4, filling the band. Two rows use gap 2
        // and start at 4+(68-46)/2 = 15. A single row starts at 4+(68-22)/2 = 27.
        const int gap = n == 3 ? (kContent - 3 * kRow) / 2 : 2;
        int y = kTop + (kContent - (n * kRow + (n - 1) * gap)) / 2;
        for (QWidget* c : column) {
            placed.append({c, QRect(x, y, WidthOf(c), kRow)});
            y += kRow + gap;
        }
        x += w + kSpacing;
        column.clear();
    };
    for (const Cell& cell : m_cells) {
        // A section flag on the first control draws no separator. Otherwise the previous column
        // already added kSpacing, so adding kSection-kSpacing makes a 9-pixel gap. The separator
        // sits at the previous column's end plus 4, inside that gap.
        if (cell.bOwnSection && (!placed.isEmpty() || !column.isEmpty())) {
            flush();
            x += kSection - kSpacing;
            separators.append(x - kSection / 2 - 1);
        }
        // FullHeight controls always take a column of their own; Large ones do so only at the Full
        // level and are otherwise stacked.
        const bool full = cell.placement == FullHeight || (cell.placement == Large && m_level == Full);
        if (full) {
            flush();
            const QSize hint = cell.control->sizeHint();
            // A control taller than the band is cut to the band's height; a shorter one is centred
            // vertically.
            const int h = qMin(hint.height(), kContent);
            const int w = WidthOf(cell.control);
            placed.append({cell.control, QRect(x, kTop + (kContent - h) / 2, w, h)});
            x += w + kSpacing;
        } else {
            // A fourth stacked control starts a new column.
            if (column.size() == 3)
                flush();
            column.append(cell.control);
        }
    }
    flush();
    // The trailing kSpacing after the last column is dropped and the right pad is added.
    const int content = x - kSpacing + kPad;
    const int captionWidth = m_widths.Width(font(), m_strCaption) + 2 * kPad + 4;
    // The group is at least as wide as its caption plus padding. With content 100 and caption 140,
    // shift is 20, so controls and separators sit centred.
    const int width = qMax(content, captionWidth);
    if (apply) {
        const int shift = (width - content) / 2;
        for (const Placed& p : placed)
            p.control->setGeometry(p.rect.translated(shift, 0));
        m_separators.clear();
        for (int s : separators)
            m_separators.append(s + shift);
    }
    return width;
}

QSize CRibbonGroup::sizeHint() const {
    // Arrange is not const because it measures through the m_widths memo. With apply false it
    // moves no control and keeps m_separators as they are.
    return {const_cast<CRibbonGroup*>(this)->Arrange(false), kHeight};
}

void CRibbonGroup::Relayout() {
    Arrange(true);
    updateGeometry();
}

bool CRibbonGroup::event(QEvent* e) {
    // A control's size changed (its caption, its style): lay out again and
    // let the page know.
    if (e->type() == QEvent::LayoutRequest) {
        Relayout();
        return true;
    }
    return QWidget::event(e);
}

// Every resize places the controls again, using the current level and sizes.
void CRibbonGroup::resizeEvent(QResizeEvent*) {
    Arrange(true);
}

// Separators span the content band inset by 4 pixels at each end. The caption is centred in the
// strip below the band.
void CRibbonGroup::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(CRibbonStyle::Separator());
    for (int x : m_separators)
        p.drawLine(x, kTop + 4, x, kTop + kContent - 4);
    // The line closing the group on the right.
    p.drawLine(width() - 1, 6, width() - 1, height() - 6);
    QFont f = font();
    p.setFont(f);
    p.setPen(CRibbonStyle::CaptionText());
    p.drawText(QRect(0, kTop + kContent + 2, width() - 1, height() - kTop - kContent - 4), Qt::AlignCenter,
               m_strCaption);
}
