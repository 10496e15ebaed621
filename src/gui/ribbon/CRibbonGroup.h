#pragma once

#include "gui/ribbon/CTextWidthMemo.h"

#include <QList>
#include <QWidget>

// A group of a ribbon tab: its controls laid out in columns, the caption
// below. Large controls take a column each; small ones stack three to a
// column; an own section starts a new column behind a separator. When space
// is short the group shrinks: first large buttons become small and stack,
// then stacked buttons show their picture only (the screen tip still names
// them).
class CRibbonGroup : public QWidget {
    Q_OBJECT
public:
    enum Placement {
        Stacked,   // a small control, three to a column
        Large,     // a large button: full height, stacked when compact
        FullHeight // a picture or formatted text: always full height
    };

    CRibbonGroup(const QString& caption, QWidget* parent = nullptr);

    void AddControl(QWidget* control, Placement placement, bool ownSection);
    QString Caption() const { return m_strCaption; }
    // The controls in the order they were added.
    QList<QWidget*> Controls() const;

    enum Level { Full = 0, SmallButtons = 1, PicturesOnly = 2 };
    Level GetLevel() const { return m_level; }
    void SetLevel(Level level);
    // The group's width at `level`, leaving it as it is.
    int WidthAt(Level level);

    // Places the controls again after their sizes changed.
    void Relayout();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr int kHeight = 94;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool event(QEvent* e) override;

private:
    struct Cell {
        QWidget* control;
        Placement placement;
        bool bOwnSection;
    };
    // Puts every control in place for the current mode; the group's width.
    int Arrange(bool apply);
    void ApplyLevel(Level level);

    QString m_strCaption;
    CTextWidthMemo m_widths;
    QList<Cell> m_cells;
    QList<int> m_separators; // x of the lines between sections
    Level m_level = Full;
};
