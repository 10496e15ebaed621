#include "gui/dialogs/CProgressDlg.h"

#include "gui/command/CCommandRouter.h"
#include "gui/dialogs/DialogLayout.h"

#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include <mutex>
#include <utility>

using namespace DialogLayout;

namespace {

// The product's display name, the one the per-user data folder carries.
const QString kDisplayName = QStringLiteral("Lexo Workbench");

std::atomic<bool> g_bRunning{false};
// The stop of a blocking call that the running work is in (RunStoppable).
std::mutex g_StopMutex;
std::function<void()> g_fnStop;

} // namespace

// The work's sink on the worker thread: each report is a signal the window
// takes on its own thread. The worker waits until the window has taken it,
// so the window shows what the work has done, and a Cancel pressed in answer
// to a report is seen at the work's next check.
class CProgressRelay final : public QObject, public IProgressSink {
    Q_OBJECT
public:
    explicit CProgressRelay(CProgressDlg& dlg) : m_rDlg(dlg) {
        connect(this, &CProgressRelay::StatusTextReported, &dlg, &CProgressDlg::SetStatusText,
                Qt::BlockingQueuedConnection);
        connect(this, &CProgressRelay::PositionReported, &dlg, &CProgressDlg::SetPosition,
                Qt::BlockingQueuedConnection);
    }
    void SetStatusText(const QString& text) override { Q_EMIT StatusTextReported(text); }
    void SetPosition(int percent) override {
        if (percent == m_nLast)
            return;
        m_nLast = percent;
        Q_EMIT PositionReported(percent);
    }
    bool IsCancelled() override { return m_rDlg.IsCancelled(); }

Q_SIGNALS:
    void StatusTextReported(const QString& text);
    void PositionReported(int percent);

private:
    CProgressDlg& m_rDlg;
    int m_nLast = -1;
};

CProgressDlg::CProgressDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CProgressDlg"));
    setWindowTitle(kDisplayName);
    // Modal while it shows: no other window takes input.
    setModal(true);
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
    connect(m_pCancel, &QPushButton::clicked, this, &CProgressDlg::Cancel);
    buttons->addWidget(m_pCancel);
    layout->addLayout(buttons);

    FixSize(this, 220, 62);
}

CProgressDlg::~CProgressDlg() {
    Finish();
}

bool CProgressDlg::IsRunning() {
    return g_bRunning;
}

void CProgressDlg::RunStoppable(const std::function<void()>& work, const std::function<void()>& onCancel) {
    {
        std::lock_guard<std::mutex> lock(g_StopMutex);
        g_fnStop = onCancel;
    }
    work();
    std::lock_guard<std::mutex> lock(g_StopMutex);
    g_fnStop = nullptr;
}

bool CProgressDlg::Run(const std::function<void(IProgressSink&)>& work,
                       const std::function<void()>& onCancel) {
    if (g_bRunning)
        return false;
    g_bRunning = true;
    m_bCancelled = false;
    m_OnCancel = onCancel;
    CCommandRouter& router = CCommandRouter::Instance();
    const bool wasBusy = router.IsBusy();
    router.SetBusy(true);
    // The views read the project as they paint: the main window keeps its
    // picture until the work has ended.
    QPointer<QWidget> main = parentWidget() ? parentWidget()->window() : nullptr;
    const bool froze = main && main != this && main->updatesEnabled();
    if (froze)
        main->setUpdatesEnabled(false);

    CProgressRelay relay(*this);
    QEventLoop loop;
    QThread* worker = QThread::create([&work, &relay] { work(relay); });
    connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    // Events posted before the start run here too, and none of them starts
    // a command; the loop ends with the work.
    loop.exec();
    worker->wait();
    delete worker;

    Finish();
    if (froze && main)
        main->setUpdatesEnabled(true);
    router.SetBusy(wasBusy);
    m_OnCancel = nullptr;
    g_bRunning = false;
    return true;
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
    // In place before the window first shows.
    m_pStatus->setText(strText);
    Start();
}

void CProgressDlg::SetPosition(int nPercent) {
    Start();
    const int pct = qBound(0, nPercent, 100);
    m_pBar->setValue(pct);
    const QString label = QString::number(pct) + QLatin1Char('%');
    if (m_pPercent->text() != label)
        m_pPercent->setText(label);
}

bool CProgressDlg::IsCancelled() {
    return m_bCancelled.exchange(false);
}

void CProgressDlg::reject() {
    Cancel();
}

void CProgressDlg::Cancel() {
    m_bCancelled = true;
    // Once per run: the work is asked to stop, not asked again.
    if (auto onCancel = std::exchange(m_OnCancel, nullptr))
        onCancel();
    std::lock_guard<std::mutex> lock(g_StopMutex);
    if (g_fnStop)
        g_fnStop();
}

#include "CProgressDlg.moc"
