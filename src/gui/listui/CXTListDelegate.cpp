/*
 * Paints each cell through the standard styled delegate, but sets or clears the selected state
 * from the list's own row selection, whatever Qt's selection reported.
 */
#include "gui/listui/CXTListDelegate.h"

#include "gui/listui/CRowSelectionModel.h"

CXTListDelegate::CXTListDelegate(CRowSelectionModel* selection, QObject* parent)
    : QStyledItemDelegate(parent), m_pSelection(selection) {}

void CXTListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    QStyleOptionViewItem opt(option);
    opt.state.setFlag(QStyle::State_Selected, m_pSelection->IsRowSelected(index.row()));
    QStyledItemDelegate::paint(painter, opt, index);
}
