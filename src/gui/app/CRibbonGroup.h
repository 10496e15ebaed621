#pragma once

#include <QList>
#include <QWidget>

// A group of a ribbon tab: its controls laid out in columns, the caption
// below. Large controls take a column each; small ones stack three to a
// column; an own section starts a new column behind a separator. When space
// is short the group turns compact: large buttons become small and stack.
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

    bool IsCompact() const { return m_bCompact; }
    // True when compacting would make the group narrower.
    bool CanCompact() const;
    void SetCompact(bool compact);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr int kHeight = 94;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    struct Cell {
        QWidget* control;
        Placement placement;
        bool bOwnSection;
    };
    // Puts every control in place for the current mode; the group's width.
    int Arrange(bool apply);
    void SetLargeControls(bool large);

    QString m_strCaption;
    QList<Cell> m_cells;
    QList<int> m_separators; // x of the lines between sections
    bool m_bCompact = false;
};
