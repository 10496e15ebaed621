/*
 * A single-choice list dialog whose size and position are saved under one settings key. The chosen
 * row is read from the list only in accept, so GetSelection reports the row selected at OK. A
 * double click on the list accepts only when a row is selected. done saves the placement on every
 * close, and ChooseExportTarget wraps the dialog around the document's list names.
 */
#include "gui/dialogs/CMenuListDlg.h"

#include "core/app/SettingsKeys.h"
#include "core/project/COrmondDoc.h"
#include "gui/command/CModalSeam.h"
#include "gui/dialogs/DialogLayout.h"

#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace DialogLayout;

namespace {
constexpr QStringView kPlacement = SettingsKeys::kMenuListDialog;
}

CMenuListDlg::CMenuListDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CMenuListDlg"));
    setWindowTitle(QStringLiteral("Copy to another list"));
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    SetDialogSpacing(this, layout);

    m_pPrompt = new QLabel(this);
    m_pPrompt->setObjectName(QStringLiteral("prompt"));
    m_pPrompt->setWordWrap(true);
    layout->addWidget(m_pPrompt);
    m_pList = new QListWidget(this);
    m_pList->setObjectName(QStringLiteral("list"));
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setSortingEnabled(false);
    m_pList->setMinimumSize(DluSize(this, 40, 24));
    // The filter watches the viewport, because the viewport, not the list widget itself, receives
    // a scroll area's mouse events.
    m_pList->viewport()->installEventFilter(this);
    layout->addWidget(m_pList, 1);

    AddOkCancelRow(this, layout, &m_pOk, &m_pCancel);
    connect(m_pOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_pCancel, &QPushButton::clicked, this, &QDialog::reject);

    setMinimumSize(minimumSizeHint().expandedTo(DluSize(this, 100, 80)));
    // Starts at 127 by 133 dialog units, and then any saved placement overrides that.
    resize(DluSize(this, 127, 133).expandedTo(minimumSize()));
    RestorePlacement(this, kPlacement);
}

void CMenuListDlg::SetCaption(const QString& strCaption) {
    if (!strCaption.isEmpty())
        setWindowTitle(strCaption);
}

void CMenuListDlg::SetPrompt(const QString& strPrompt) {
    m_pPrompt->setText(strPrompt);
}

void CMenuListDlg::SetItems(const QStringList& items) {
    m_pList->clear();
    m_pList->addItems(items);
    // clear() dropped the selection, so the remembered initial row is applied again; with the
    // default of 0 the first item starts selected, and an empty list selects nothing.
    SelectRow(m_nInitialSelection);
}

void CMenuListDlg::SetInitialSelection(int nIndex) {
    // Kept so that a later SetItems can reapply it, and applied now in case the items are already
    // in.
    m_nInitialSelection = nIndex;
    SelectRow(nIndex);
}

void CMenuListDlg::SelectRow(int row) {
    if (row >= 0 && row < m_pList->count()) {
        // ClearAndSelect leaves exactly this row selected, which is the row SelectedRow will read.
        m_pList->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    } else {
        // Out of range, including -1, clears both the selection and the current row, so
        // SelectedRow reports -1.
        m_pList->clearSelection();
        m_pList->setCurrentRow(-1);
    }
}

int CMenuListDlg::SelectedRow() const {
    const QList<QListWidgetItem*> selected = m_pList->selectedItems();
    // Reads the selection rather than the current row, because a current row can exist with
    // nothing selected.
    return selected.isEmpty() ? -1 : m_pList->row(selected.first());
}

bool CMenuListDlg::eventFilter(QObject* watched, QEvent* event) {
    // The press before it has already selected the item under the mouse; a
    // double click with nothing selected leaves the dialog open.
    if (watched == m_pList->viewport() && event->type() == QEvent::MouseButtonDblClick &&
        SelectedRow() >= 0) {
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CMenuListDlg::accept() {
    // If the user cleared the selection, OK still closes the dialog, and the result is -1.
    m_nSelection = SelectedRow();
    QDialog::accept();
}

void CMenuListDlg::done(int r) {
    SavePlacement(this, kPlacement);
    QDialog::done(r);
}

int CMenuListDlg::ChooseExportTarget(QWidget* parent) {
    CMenuListDlg dlg(parent);
    QStringList names;
    // The returned index is the position in ListNames order, since SetItems keeps the order it is
    // given.
    for (const QString& name : COrmondDoc::ListNames())
        names << name;
    dlg.SetItems(names);
    dlg.SetPrompt(QStringLiteral("Please select the list to copy to."));
    dlg.SetCaption(QStringLiteral("Export to another list"));
    // Cancel, or a test with no dialog answer queued, returns -1 without reading any selection.
    if (!CModalSeam::Exec(&dlg))
        return -1;
    return dlg.GetSelection();
}
