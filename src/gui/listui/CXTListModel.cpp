/*
 * Exposes a flat table defined by a row count and a list of captioned, aligned columns, and
 * fetches cell text, icons and colours from the owning list on each data call. SetRowCount and
 * SetColumns wrap every change in Qt's begin/end insert or remove calls, so attached views and
 * selections stay consistent. SetAlignment signals both the header and the cells of the affected
 * column.
 */
#include "gui/listui/CXTListModel.h"

#include "gui/listui/CXTListBase.h"

#include <QBrush>
#include <QIcon>

CXTListModel::CXTListModel(CXTListBase* list) : QAbstractTableModel(list), m_pList(list) {}

int CXTListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_nRows;
}

int CXTListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_Columns.size());
}

QVariant CXTListModel::data(const QModelIndex& index, int role) const {
    // An index past the stored row or column count gets an empty value, whatever the list itself
    // holds.
    if (!index.isValid() || index.row() >= m_nRows || index.column() >= m_Columns.size())
        return {};
    const int row = index.row();
    switch (role) {
    case Qt::DisplayRole:
        return m_pList->GetCellText(row, index.column());
    case Qt::DecorationRole: {
        const int image = m_pList->GetCellImage(row, index.column());
        const QList<QIcon>& images = m_pList->GetImageList();
        // An image index outside the list's image list, such as -1, gives no icon.
        if (image >= 0 && image < images.size())
            return images[image];
        return {};
    }
    case Qt::BackgroundRole:
        // A disabled list drops the per-row colours and paints every row in the palette's button
        // and window-text colours.
        if (!m_pList->isEnabled())
            return m_pList->palette().brush(QPalette::Active, QPalette::Button);
        return QBrush(m_pList->GetColors().RowBack(row));
    case Qt::ForegroundRole:
        if (!m_pList->isEnabled())
            return m_pList->palette().brush(QPalette::Active, QPalette::WindowText);
        return QBrush(m_pList->GetColors().RowText(row));
    case Qt::TextAlignmentRole:
        // The column's horizontal alignment is combined with vertical centring and returned as an
        // int, the form the text-alignment role carries.
        return (m_Columns[index.column()].align | Qt::AlignVCenter).toInt();
    default:
        return {};
    }
}

QVariant CXTListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= m_Columns.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_Columns[section].caption;
    if (role == Qt::TextAlignmentRole)
        return (m_Columns[section].align | Qt::AlignVCenter).toInt();
    return {};
}

Qt::ItemFlags CXTListModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void CXTListModel::SetRowCount(int count) {
    // Negative counts become zero. Example: going from 3 to 5 rows inserts rows 3..4, and going
    // from 5 to 2 removes rows 2..4.
    count = qMax(0, count);
    if (count == m_nRows)
        return;
    if (count > m_nRows) {
        beginInsertRows(QModelIndex(), m_nRows, count - 1);
        m_nRows = count;
        endInsertRows();
    } else {
        beginRemoveRows(QModelIndex(), count, m_nRows - 1);
        m_nRows = count;
        endRemoveRows();
    }
}

void CXTListModel::SetColumns(const QStringList& captions) {
    // All old columns are removed first, so every column comes back left aligned; an empty caption
    // list leaves the model with no columns.
    if (!m_Columns.isEmpty()) {
        beginRemoveColumns(QModelIndex(), 0, int(m_Columns.size()) - 1);
        m_Columns.clear();
        endRemoveColumns();
    }
    if (captions.isEmpty())
        return;
    beginInsertColumns(QModelIndex(), 0, int(captions.size()) - 1);
    for (const QString& caption : captions)
        m_Columns.append(Column{caption, Qt::AlignLeft});
    endInsertColumns();
}

QString CXTListModel::Caption(int column) const {
    return column >= 0 && column < m_Columns.size() ? m_Columns[column].caption : QString();
}

Qt::Alignment CXTListModel::Alignment(int column) const {
    return column >= 0 && column < m_Columns.size() ? m_Columns[column].align : Qt::AlignLeft;
}

void CXTListModel::SetAlignment(int column, Qt::Alignment alignment) {
    if (column < 0 || column >= m_Columns.size() || m_Columns[column].align == alignment)
        return;
    m_Columns[column].align = alignment;
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
    // With no rows there is no valid cell range, so only the header is signalled.
    if (m_nRows > 0)
        Q_EMIT dataChanged(index(0, column), index(m_nRows - 1, column), {Qt::TextAlignmentRole});
}
