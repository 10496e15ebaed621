#pragma once

#include <QHash>
#include <QWidget>
#include <functional>

class CTaskItemButton;
class QPushButton;
class QVBoxLayout;

// The panel left of the views: groups of items, each item a command id.
// Clicking an item emits ItemClicked; the frame decides what it does.
class CTaskPanel : public QWidget {
    Q_OBJECT
public:
    struct Item {
        int id;
        const char* icon; // theme icon name
    };
    struct Group {
        int id;
        const char* icon;
        QList<Item> items;
        bool expanded;
    };
    // The three groups and their items, in order.
    static const QList<Group>& Groups();

    // Caption and tip of a group or item id.
    using TextSource = std::function<QPair<QString, QString>(int id)>;
    explicit CTaskPanel(TextSource texts, QWidget* parent = nullptr);

    // Highlights one item (0: none).
    void SetHighlightedItem(int id);
    int HighlightedItem() const { return m_nHighlighted; }
    QPushButton* ItemButton(int id) const;
    bool IsGroupExpanded(int groupId) const;

Q_SIGNALS:
    void ItemClicked(int id);

private:
    QHash<int, CTaskItemButton*> m_items;
    QHash<int, QWidget*> m_groupBodies;
    int m_nHighlighted = 0;
};
