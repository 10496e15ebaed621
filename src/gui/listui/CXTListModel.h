#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>

class CXTListBase;

// The model behind every extended list: it holds only the row count and the
// column captions, and asks its list for the text of each cell when a view
// wants it, so only the cells on screen ever cost anything.
class CXTListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CXTListModel(CXTListBase* list);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Rows beyond a new count are dropped, new rows appended; rows that stay
    // keep their selection.
    void SetRowCount(int count);
    // Replaces all columns, left aligned.
    void SetColumns(const QStringList& captions);
    QString Caption(int column) const;
    Qt::Alignment Alignment(int column) const;
    void SetAlignment(int column, Qt::Alignment alignment);

private:
    struct Column {
        QString caption;
        Qt::Alignment align = Qt::AlignLeft;
    };
    CXTListBase* m_pList;
    int m_nRows = 0;
    QList<Column> m_Columns;
};
