/*
 * Builds a two-column, flat table with a row for each blocked entry: the entry's text and the
 * negative that blocks it. Both texts are looked up by index in the lists given. A label above the
 * table states how many entries are blocked out of all of them, in locale number format. The
 * button box pairs Close (reject) with "Remove Blocked" (accept). The caller acts on the result
 * itself.
 */
#include "gui/listviews/CNegativeCheckDlg.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

CNegativeCheckDlg::CNegativeCheckDlg(const QStringList& entries, const QStringList& negatives,
                                     const CNegativeCheck& check, QWidget* parent)
    : QDialog(parent), m_pTable(new QTreeWidget(this)) {
    setWindowTitle(QStringLiteral("Negative Keyword Check"));
    setObjectName(QStringLiteral("NegativeCheckDlg"));
    resize(600, 460);
    m_pTable->setRootIsDecorated(false);
    m_pTable->setUniformRowHeights(true);
    m_pTable->setHeaderLabels({QStringLiteral("Keyword"), QStringLiteral("Blocked By")});
    // The keyword takes the room; "Blocked By" is as wide as its longest text.
    m_pTable->header()->setStretchLastSection(false);
    m_pTable->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_pTable->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    QList<QTreeWidgetItem*> items;
    items.reserve(check.m_Blocked.size());
    for (const CBlockedEntry& b : check.m_Blocked)
        items << new QTreeWidgetItem({entries.value(b.m_nEntry), negatives.value(b.m_nNegative)});
    m_pTable->addTopLevelItems(items);
    // Example: 1234 blocked of 56789 entries reads "1,234 of 56,789 entries…" in an English
    // locale.
    auto* label = new QLabel(QStringLiteral("%1 of %2 entries would be blocked by \"My Negative Keywords\".")
                                 .arg(QLocale().toString(qint64(check.m_Blocked.size())),
                                      QLocale().toString(qint64(entries.size()))),
                             this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* remove = buttons->addButton(QStringLiteral("&Remove Blocked"), QDialogButtonBox::AcceptRole);
    // With no blocked entries the accepting button is disabled, so only Close can end the dialog.
    remove->setEnabled(!check.m_Blocked.isEmpty());
    // AcceptRole buttons emit accepted and Close emits rejected, so exec returns Accepted only for
    // "Remove Blocked".
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    // The stretch factor 1 gives the table all the height the label and buttons leave.
    layout->addWidget(m_pTable, 1);
    layout->addWidget(buttons);
}
