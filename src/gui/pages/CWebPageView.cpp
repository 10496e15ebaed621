/*
 * Hosts the embedded browser for page views and creates it lazily. The constructor does one of
 * three things: it shows a note when the engine cannot run, parks a white placeholder while
 * browsers are held, or creates the browser at once. EnsureBrowser creates the browser later,
 * swapping out the placeholder and loading any address that Navigate queued. The browser's hooks
 * call back into the view: navigation requests reach the virtual OnBeforeNavigate, and load start
 * and finish track whether a complete document exists, which gates body writes and reads.
 */
#include "gui/pages/CWebPageView.h"

#include "core/pages/PageResources.h"
#include "core/util/CaseFold.h"
#include "gui/command/CModalSeam.h"
#include "gui/command/IFrameServices.h"
#include "gui/pages/WebBrowserModule.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <unistd.h>

namespace {

// A script literal of any text: JSON's string form, taken out of a
// one-element array.
QString ScriptString(const QString& text) {
    // Example: the text a"b becomes ["a\"b"]; dropping the first and last byte leaves "a\"b", an
    // escaped, quoted literal ready for the script.
    const QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

QStringView WithoutTrailingSlashes(QStringView address) {
    // Example: "a/b//" becomes "a/b", so addresses differing only in trailing slashes compare
    // equal.
    while (address.endsWith(u'/'))
        address.chop(1);
    return address;
}

} // namespace

namespace {

bool& BrowsersHeld() {
    static bool held = false;
    return held;
}

// Views waiting for ReleaseBrowsers. QPointer lets the release skip a view destroyed meanwhile.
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
    // Checked first so a root process without sandbox switches never starts the engine. The note
    // is permanent, and EnsureBrowser refuses from then on.
    if (!CanRunWebEngine()) {
        ShowNote(QStringLiteral("The embedded browser cannot run as root with its sandbox on.\nStart the "
                                "program as another user, or with QTWEBENGINE_CHROMIUM_FLAGS=\"--no-sandbox\"."));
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

void CWebPageView::ShowNote(const QString& text) {
    m_pNote = new QLabel(text, this);
    m_pNote->setAlignment(Qt::AlignCenter);
    m_pNote->setWordWrap(true);
    if (m_pPlaceholder) {
        layout()->replaceWidget(m_pPlaceholder, m_pNote);
        m_pPlaceholder->deleteLater();
        m_pPlaceholder = nullptr;
    } else {
        layout()->addWidget(m_pNote);
    }
}

bool CWebPageView::EnsureBrowser() {
    if (m_pBrowser)
        return true;
    // Once a note is shown it blocks every later attempt, so a failed module load is not retried.
    if (!CanRunWebEngine() || m_pNote)
        return false;
    // Removed here as well, since Browser() or Page() can create the browser while views are still
    // held.
    HeldViews().removeAll(this);
    QString error;
    const CWebBrowserModule* module = WebBrowserModule::Load(error);
    if (!module) {
        // Every operation then answers as for a page that has not loaded.
        ShowNote(QStringLiteral("The embedded browser is not installed: %1.").arg(error));
        return false;
    }
    IWebBrowser::Hooks hooks;
    hooks.m_acceptNavigation = [this](const QUrl& url, bool isMainFrame) { return AcceptNavigation(url, isMainFrame); };
    hooks.m_alert = [this](const QString& msg) {
        if (!IsSilent())
            CModalSeam::Message(window(), msg);
    };
    // A silent view answers every confirm with cancel and drops alerts, showing no dialog.
    hooks.m_confirm = [this](const QString& msg) {
        return !IsSilent() &&
               CModalSeam::Message(window(), msg, CModalSeam::OkCancel, CModalSeam::Question) == CModalSeam::Ok;
    };
    hooks.m_loadStarted = [this] { OnLoadStarted(); };
    hooks.m_loadFinished = [this](bool ok) { OnLoadFinished(ok); };
    hooks.m_linkHovered = [this](const QString& url) { OnStatusTextChange(url); };
    hooks.m_newWindow = [this](const QUrl& url) { OnNewWindow(url); };
    m_pBrowser.reset(module->m_pfnCreate(this, std::move(hooks)));
    m_pBrowser->SetScriptsEnabled(m_bScriptsEnabled);
    if (m_pPlaceholder) {
        layout()->replaceWidget(m_pPlaceholder, m_pBrowser->Widget());
        m_pPlaceholder->deleteLater();
        m_pPlaceholder = nullptr;
    } else {
        layout()->addWidget(m_pBrowser->Widget());
    }
    // Loads the address Navigate queued while browsers were held; without this the view would stay
    // blank after release.
    if (m_bWaiting) {
        m_bWaiting = false;
        m_pBrowser->Load(QUrl(m_strRequestedUrl));
    }
    return true;
}

void CWebPageView::HoldBrowsers() {
    BrowsersHeld() = true;
}

void CWebPageView::ReleaseBrowsers() {
    BrowsersHeld() = false;
    // Copied and cleared before the loop because EnsureBrowser removes each view from this list.
    const QList<QPointer<CWebPageView>> views = HeldViews();
    HeldViews().clear();
    for (const QPointer<CWebPageView>& view : views)
        if (view)
            view->EnsureBrowser();
}

QWebEngineView* CWebPageView::Browser() const {
    const_cast<CWebPageView*>(this)->EnsureBrowser();
    return m_pBrowser ? m_pBrowser->View() : nullptr;
}

CWebPageView::~CWebPageView() {
    HeldViews().removeAll(this);
    m_pBrowser.reset();
}

bool CWebPageView::CanRunWebEngine() {
    // A non-root user always passes; for root, any one of the three sandbox switches is enough.
    if (geteuid() != 0)
        return true;
    if (qEnvironmentVariableIntValue("QTWEBENGINE_DISABLE_SANDBOX") != 0)
        return true;
    const QString flags = qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS");
    // Example: flags "--foo  --no-sandbox" split into two entries once empty parts are dropped,
    // and the second matches.
    if (flags.split(u' ', Qt::SkipEmptyParts).contains(QStringLiteral("--no-sandbox")))
        return true;
    return QCoreApplication::arguments().contains(QStringLiteral("--no-sandbox"));
}

QString CWebPageView::ProgramPath() {
    return QCoreApplication::applicationFilePath().left(255);
}

QWebEnginePage* CWebPageView::Page() const {
    const_cast<CWebPageView*>(this)->EnsureBrowser();
    return m_pBrowser ? m_pBrowser->Page() : nullptr;
}

void CWebPageView::SetScriptsEnabled(bool on) {
    m_bScriptsEnabled = on;
    if (m_pBrowser)
        m_pBrowser->SetScriptsEnabled(on);
}

void CWebPageView::SetStartUrl(const QString& address) {
    // When a browser exists or an address is waiting, the new start address replaces the page or
    // the waiting address at once.
    m_strStartUrl = address.isEmpty() ? QStringLiteral("about:blank") : address;
    if (m_pBrowser || m_bWaiting)
        Navigate(m_strStartUrl);
}

void CWebPageView::Navigate(const QString& address) {
    // An address is queued only while browsers are held and the engine could still start.
    // Otherwise EnsureBrowser decides, and a view showing a note ignores the call.
    if (!m_pBrowser && BrowsersHeld() && CanRunWebEngine() && !m_pNote) {
        // Goes there once the browser is made.
        m_strRequestedUrl = address;
        m_bWaiting = true;
        return;
    }
    if (!EnsureBrowser())
        return;
    m_strRequestedUrl = address;
    m_pBrowser->Load(QUrl(address));
}

QString CWebPageView::LocationUrl() const {
    // Before the browser exists, the queued address counts as shown, so NavigateIfChanged does not
    // queue it twice.
    if (!m_pBrowser)
        return m_bWaiting ? m_strRequestedUrl : QString();
    const QUrl url = m_pBrowser->Url();
    return url.isEmpty() ? m_strRequestedUrl : url.toString();
}

void CWebPageView::NavigateIfChanged(const QString& address) {
    if (address.isEmpty())
        return;
    const QString shown = LocationUrl();
    // Passing the address through QUrl puts it in the same string form as the shown address from
    // the engine.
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
    // Kept even when it cannot be written yet, so PageBody reflects it.
    m_strPageBody = PageResources::PreparePageBody(html, ProgramPath());
    SetBodyHtml(m_strPageBody);
}

bool CWebPageView::SetBodyHtml(const QString& html) {
    if (!m_pBrowser || !m_bDocumentComplete)
        return false;
    // Skipping an identical body keeps the scroll position. Load start and finish reset the flag,
    // so a new document always receives the body.
    if (m_bBodyShown && html == m_strBodyShown)
        return true;
    m_strBodyShown = html;
    m_bBodyShown = true;
    // The script's result is discarded, so true only means the write was requested.
    m_pBrowser->RunScript(
        QStringLiteral(
            "(function(){ if (!document.body) return false; document.body.innerHTML = %1; return true; })()")
            .arg(ScriptString(html)),
        {});
    return true;
}

bool CWebPageView::GetBodyOuterHtml(BodyHandler done) {
    if (!m_pBrowser || !m_bDocumentComplete)
        return false;
    // The callback can run after the view is gone; the QPointer turns it into a no-op then.
    QPointer<CWebPageView> self(this);
    m_pBrowser->RunScript(QStringLiteral("document.body ? document.body.outerHTML : null"),
                          [self, done](const QVariant& result) {
                              if (!self || !done)
                                  return;
                              // A null result (no body) or any non-string result gives ok false
                              // and empty text.
                              const bool ok = result.typeId() == QMetaType::QString;
                              done(ok, ok ? result.toString() : QString());
                          });
    return true;
}

bool CWebPageView::AcceptNavigation(const QUrl& url, bool isMainFrame) {
    const bool go = OnBeforeNavigate(url, isMainFrame);
    // Only main-frame refusals are counted, since only those produce the extra start and failed
    // finish.
    if (!go && isMainFrame)
        ++m_nRefusedLoads;
    return go;
}

void CWebPageView::OnLoadStarted() {
    // A start reported for a refused load keeps the current document's state, so body writes still
    // reach the page left in place.
    if (m_nRefusedLoads > 0)
        return;
    m_bDocumentComplete = false;
    m_bBodyShown = false;
}

void CWebPageView::OnLoadFinished(bool ok) {
    // Example: one refused click sets the count to 1. Its start is ignored, and its failed finish
    // brings the count back to 0 without marking a new document.
    if (!ok && m_nRefusedLoads > 0) {
        --m_nRefusedLoads;
        return;
    }
    m_nRefusedLoads = 0;
    m_bDocumentComplete = true;
    m_bBodyShown = false;
    // Derived views refill the body here, before the signal tells listeners the document is ready.
    OnDocumentComplete(m_pBrowser->Url().toString());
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
