#include "gui/dialogs/CProgressDlg.h"

#include "gui/dialogs/DialogLayout.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace DialogLayout;

namespace {

// The product's display name, the one the per-user data folder carries.
const QString kDisplayName = QStringLiteral("Lexo Workbench");

// Events run at most this often during a walk: often enough to paint and
// take a click, rarely enough to cost nothing.
constexpr qint64 kEventIntervalMs = 30;

} // namespace

CProgressDlg::CProgressDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CProgressDlg"));
    setWindowTitle(kDisplayName);
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    SetDialogSpacing(this, layout);

    auto* row = new QHBoxLayout;
    row->setSpacing(DluX(this, 4));
    m_pBar = new QProgressBar(this);
    m_pBar->setObjectName(QStringLiteral("bar"));
    m_pBar->setRange(0, 100);
    m_pBar->setValue(0);
    m_pBar->setTextVisible(false);
    row->addWidget(m_pBar, 1);
    m_pPercent = new QLabel(QStringLiteral(" 0 %"), this);
    m_pPercent->setObjectName(QStringLiteral("percent"));
    m_pPercent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pPercent->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("100% ")));
    row->addWidget(m_pPercent);
    layout->addLayout(row);

    m_pStatus = new QLabel(this);
    m_pStatus->setObjectName(QStringLiteral("status"));
    layout->addWidget(m_pStatus);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_pCancel = MakeButton(this, QStringLiteral("Cancel"), "cancel");
    m_pCancel->setDefault(true);
    connect(m_pCancel, &QPushButton::clicked, this, [this] { m_bCancelled = true; });
    buttons->addWidget(m_pCancel);
    layout->addLayout(buttons);

    FixSize(this, 220, 62);
}

CProgressDlg::~CProgressDlg() {
    Finish();
}

void CProgressDlg::Start() {
    if (m_bStarted)
        return;
    m_bStarted = true;
    QWidget* main = parentWidget() ? parentWidget()->window() : nullptr;
    if (main && main != this && main->isEnabled()) {
        main->setEnabled(false);
        m_pDisabledMain = main;
        // Disabling a window disables the windows it owns; this one stays usable.
        setEnabled(true);
    }
    show();
    raise();
    ProcessEvents(true);
}

void CProgressDlg::Finish() {
    if (!m_bStarted)
        return;
    m_bStarted = false;
    hide();
    if (m_pDisabledMain)
        m_pDisabledMain->setEnabled(true);
    m_pDisabledMain = nullptr;
}

void CProgressDlg::SetStatusText(const QString& strText) {
    Start();
    m_pStatus->setText(strText);
}

void CProgressDlg::SetPosition(int nPercent) {
    Start();
    const int pct = qBound(0, nPercent, 100);
    m_pBar->setValue(pct);
    const QString label = QString::number(pct) + QLatin1Char('%');
    if (m_pPercent->text() != label)
        m_pPercent->setText(label);
    ProcessEvents(false);
}

bool CProgressDlg::IsCancelled() {
    const bool cancelled = m_bCancelled;
    m_bCancelled = false;
    return cancelled;
}

void CProgressDlg::reject() {
    m_bCancelled = true;
}

void CProgressDlg::ProcessEvents(bool force) {
    if (!force && m_LastEvents.isValid() && m_LastEvents.elapsed() < kEventIntervalMs)
        return;
    QCoreApplication::processEvents();
    m_LastEvents.start();
}
