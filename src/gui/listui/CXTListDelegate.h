#pragma once

#include <QStyledItemDelegate>

class CRowSelectionModel;

// Paints a list cell with the selected state taken from the list's row
// selection (the table view asks Qt's own ranges, which the list does not
// use).
class CXTListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    CXTListDelegate(CRowSelectionModel* selection, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    CRowSelectionModel* m_pSelection;
};
