#include "gui/pages/CWebPageView.h"

#include "core/pages/PageResources.h"
#include "core/util/CaseFold.h"
#include "gui/command/CModalSeam.h"
#include "gui/command/IFrameServices.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <unistd.h>

namespace {

// A script literal of any text: JSON's string form, taken out of a
// one-element array.
QString ScriptString(const QString& text) {
    const QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

QStringView WithoutTrailingSlashes(QStringView address) {
    while (address.endsWith(u'/'))
        address.chop(1);
    return address;
}

} // namespace

// The page: asks the view about navigations and new windows, and keeps a
// silent view's script dialogs out of sight.
class CWebPageView::CPage : public QWebEnginePage {
public:
    CPage(QWebEngineProfile* profile, CWebPageView* view) : QWebEnginePage(profile, view), m_pView(view) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
        return m_pView->AcceptNavigation(url, isMainFrame);
    }
    // New windows are asked for through newWindowRequested; whatever the
    // view does with it, no second browser window is made.
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }

    void javaScriptAlert(const QUrl&, const QString& msg) override {
        if (!m_pView->IsSilent())
            CModalSeam::Message(m_pView->window(), msg);
    }
    bool javaScriptConfirm(const QUrl&, const QString& msg) override {
        return !m_pView->IsSilent() && CModalSeam::Message(m_pView->window(), msg, CModalSeam::OkCancel,
                                                           CModalSeam::Question) == CModalSeam::Ok;
    }
    bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override { return false; }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                  const QString&) override {}

private:
    CWebPageView* m_pView;
};

namespace {

bool& BrowsersHeld() {
    static bool held = false;
    return held;
}

QList<QPointer<CWebPageView>>& HeldViews() {
    static QList<QPointer<CWebPageView>> views;
    return views;
}

} // namespace

CWebPageView::CWebPageView(ViewKind kind, COrmondDoc* doc, QWidget* parent, const QString& startUrl)
    : CView(kind, doc, parent) {
    if (!startUrl.isEmpty())
        m_strStartUrl = startUrl;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (!CanRunWebEngine()) {
        m_pNote = new QLabel(
            QStringLiteral(
                "The embedded browser cannot run as root with its sandbox on.\nStart the program as "
                "another user, or with QTWEBENGINE_CHROMIUM_FLAGS=\"--no-sandbox\"."),
            this);
        m_pNote->setAlignment(Qt::AlignCenter);
        m_pNote->setWordWrap(true);
        layout->addWidget(m_pNote);
        return;
    }
    if (BrowsersHeld()) {
        // A blank surface in the browser's place until the engine starts.
        m_pPlaceholder = new QWidget(this);
        m_pPlaceholder->setAutoFillBackground(true);
        QPalette white = m_pPlaceholder->palette();
        white.setColor(QPalette::Window, Qt::white);
        m_pPlaceholder->setPalette(white);
        layout->addWidget(m_pPlaceholder);
        HeldViews().append(this);
        return;
    }
    EnsureBrowser();
}

bool CWebPageView::EnsureBrowser() {
    if (m_pBrowser)
        return true;
    if (!CanRunWebEngine())
        return false;
    HeldViews().removeAll(this);
    m_pBrowser = new QWebEngineView(this);
    m_pPage = new CPage(Profile(), this);
    m_pPage->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, m_bScriptsEnabled);
    m_pBrowser->setPage(m_pPage);
    m_pBrowser->setContextMenuPolicy(Qt::NoContextMenu);
    if (m_pPlaceholder) {
        layout()->replaceWidget(m_pPlaceholder, m_pBrowser);
        m_pPlaceholder->deleteLater();
        m_pPlaceholder = nullptr;
    } else {
        layout()->addWidget(m_pBrowser);
    }
    connect(m_pPage, &QWebEnginePage::loadStarted, this, &CWebPageView::OnLoadStarted);
    connect(m_pPage, &QWebEnginePage::loadFinished, this, &CWebPageView::OnLoadFinished);
    connect(m_pPage, &QWebEnginePage::linkHovered, this,
            [this](const QString& url) { OnStatusTextChange(url); });
    connect(m_pPage, &QWebEnginePage::newWindowRequested, this,
            [this](QWebEngineNewWindowRequest& request) { OnNewWindow(request.requestedUrl()); });
    if (m_bWaiting) {
        m_bWaiting = false;
        m_pPage->load(QUrl(m_strRequestedUrl));
    }
    return true;
}

void CWebPageView::HoldBrowsers() {
    BrowsersHeld() = true;
}

void CWebPageView::ReleaseBrowsers() {
    BrowsersHeld() = false;
    const QList<QPointer<CWebPageView>> views = HeldViews();
    HeldViews().clear();
    for (const QPointer<CWebPageView>& view : views)
        if (view)
            view->EnsureBrowser();
}

QWebEngineView* CWebPageView::Browser() const {
    const_cast<CWebPageView*>(this)->EnsureBrowser();
    return m_pBrowser;
}

CWebPageView::~CWebPageView() {
    HeldViews().removeAll(this);
    // The page goes before the browser that shows it.
    if (m_pBrowser)
        m_pBrowser->setPage(nullptr);
    delete m_pPage;
}

bool CWebPageView::CanRunWebEngine() {
    if (geteuid() != 0)
        return true;
    if (qEnvironmentVariableIntValue("QTWEBENGINE_DISABLE_SANDBOX") != 0)
        return true;
    const QString flags = qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS");
    if (flags.split(u' ', Qt::SkipEmptyParts).contains(QStringLiteral("--no-sandbox")))
        return true;
    return QCoreApplication::arguments().contains(QStringLiteral("--no-sandbox"));
}

QString CWebPageView::ProgramPath() {
    return QCoreApplication::applicationFilePath().left(255);
}

// One profile for every page view of the run, kept in memory only: the
// views show the program's own pages and a search page, nothing worth
// keeping on disk.
QWebEngineProfile* CWebPageView::Profile() {
    static QPointer<QWebEngineProfile> profile;
    if (!profile)
        profile = new QWebEngineProfile(qApp);
    return profile;
}

QWebEnginePage* CWebPageView::Page() const {
    const_cast<CWebPageView*>(this)->EnsureBrowser();
    return m_pPage;
}

void CWebPageView::SetScriptsEnabled(bool on) {
    m_bScriptsEnabled = on;
    if (m_pPage)
        m_pPage->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, on);
}

void CWebPageView::SetStartUrl(const QString& address) {
    m_strStartUrl = address.isEmpty() ? QStringLiteral("about:blank") : address;
    if (m_pBrowser || m_bWaiting)
        Navigate(m_strStartUrl);
}

void CWebPageView::Navigate(const QString& address) {
    if (!m_pPage && BrowsersHeld() && CanRunWebEngine()) {
        // Goes there once the browser is made.
        m_strRequestedUrl = address;
        m_bWaiting = true;
        return;
    }
    if (!EnsureBrowser())
        return;
    m_strRequestedUrl = address;
    m_pPage->load(QUrl(address));
}

QString CWebPageView::LocationUrl() const {
    if (!m_pPage)
        return m_bWaiting ? m_strRequestedUrl : QString();
    const QUrl url = m_pPage->url();
    return url.isEmpty() ? m_strRequestedUrl : url.toString();
}

void CWebPageView::NavigateIfChanged(const QString& address) {
    if (address.isEmpty())
        return;
    const QString shown = LocationUrl();
    const QString requested = QUrl(address).toString();
    if (!AsciiCase::Equal(WithoutTrailingSlashes(requested), WithoutTrailingSlashes(shown)))
        Navigate(address);
}

void CWebPageView::OnInitialUpdate() {
    Navigate(m_strStartUrl);
    if (IFrameServices* frame = IFrameServices::Instance())
        frame->RefreshBaseKeywordPane(-1);
}

void CWebPageView::SetPageBody(const QString& html) {
    m_strPageBody = PageResources::PreparePageBody(html, ProgramPath());
    SetBodyHtml(m_strPageBody);
}

bool CWebPageView::SetBodyHtml(const QString& html) {
    if (!m_pPage || !m_bDocumentComplete)
        return false;
    if (m_bBodyShown && html == m_strBodyShown)
        return true;
    m_strBodyShown = html;
    m_bBodyShown = true;
    m_pPage->runJavaScript(
        QStringLiteral(
            "(function(){ if (!document.body) return false; document.body.innerHTML = %1; return true; })()")
            .arg(ScriptString(html)),
        QWebEngineScript::ApplicationWorld);
    return true;
}

bool CWebPageView::GetBodyOuterHtml(BodyHandler done) {
    if (!m_pPage || !m_bDocumentComplete)
        return false;
    QPointer<CWebPageView> self(this);
    m_pPage->runJavaScript(QStringLiteral("document.body ? document.body.outerHTML : null"),
                           QWebEngineScript::ApplicationWorld, [self, done](const QVariant& result) {
                               if (!self || !done)
                                   return;
                               const bool ok = result.typeId() == QMetaType::QString;
                               done(ok, ok ? result.toString() : QString());
                           });
    return true;
}

bool CWebPageView::AcceptNavigation(const QUrl& url, bool isMainFrame) {
    const bool go = OnBeforeNavigate(url, isMainFrame);
    if (!go && isMainFrame)
        ++m_nRefusedLoads;
    return go;
}

void CWebPageView::OnLoadStarted() {
    if (m_nRefusedLoads > 0)
        return;
    m_bDocumentComplete = false;
    m_bBodyShown = false;
}

void CWebPageView::OnLoadFinished(bool ok) {
    if (!ok && m_nRefusedLoads > 0) {
        --m_nRefusedLoads;
        return;
    }
    m_nRefusedLoads = 0;
    m_bDocumentComplete = true;
    m_bBodyShown = false;
    OnDocumentComplete(m_pPage->url().toString());
    Q_EMIT DocumentCompleted();
}

bool CWebPageView::OnBeforeNavigate(const QUrl&, bool) {
    return true;
}

void CWebPageView::OnNewWindow(const QUrl&) {}

void CWebPageView::OnStatusTextChange(const QString& text) {
    if (IFrameServices* frame = IFrameServices::Instance())
        frame->SetStatusMessage(text);
}

void CWebPageView::OnDocumentComplete(const QString&) {}
