// The entry point of liblexo-web.so: the browser engine's view and page for
// the page views, which the workbench loads when the first one is made.
#include "gui/pages/WebBrowserModule.h"

#include <QApplication>
#include <QPointer>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

// One profile for every page view of the run, kept in memory only: the
// views show the program's own pages and a search page, nothing worth
// keeping on disk.
QWebEngineProfile* Profile() {
    static QPointer<QWebEngineProfile> profile;
    if (!profile)
        profile = new QWebEngineProfile(qApp);
    return profile;
}

// The page: asks the view about navigations and new windows; script
// dialogs go to the view.
class CPage : public QWebEnginePage {
public:
    CPage(QObject* parent, const IWebBrowser::Hooks& hooks) : QWebEnginePage(Profile(), parent), m_hooks(hooks) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
        return !m_hooks.m_acceptNavigation || m_hooks.m_acceptNavigation(url, isMainFrame);
    }
    // New windows are asked for through newWindowRequested; whatever the
    // view does with it, no second browser window is made.
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }

    void javaScriptAlert(const QUrl&, const QString& msg) override {
        if (m_hooks.m_alert)
            m_hooks.m_alert(msg);
    }
    bool javaScriptConfirm(const QUrl&, const QString& msg) override {
        return m_hooks.m_confirm && m_hooks.m_confirm(msg);
    }
    bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override { return false; }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                  const QString&) override {}

private:
    const IWebBrowser::Hooks& m_hooks;
};

class CBrowser : public IWebBrowser {
public:
    CBrowser(QWidget* parent, Hooks hooks) : m_hooks(std::move(hooks)) {
        m_pView = new QWebEngineView(parent);
        m_pPage = new CPage(parent, m_hooks);
        m_pView->setPage(m_pPage);
        m_pView->setContextMenuPolicy(Qt::NoContextMenu);
        QObject::connect(m_pPage, &QWebEnginePage::loadStarted, m_pPage, [this] {
            if (m_hooks.m_loadStarted)
                m_hooks.m_loadStarted();
        });
        QObject::connect(m_pPage, &QWebEnginePage::loadFinished, m_pPage, [this](bool ok) {
            if (m_hooks.m_loadFinished)
                m_hooks.m_loadFinished(ok);
        });
        QObject::connect(m_pPage, &QWebEnginePage::linkHovered, m_pPage, [this](const QString& url) {
            if (m_hooks.m_linkHovered)
                m_hooks.m_linkHovered(url);
        });
        QObject::connect(m_pPage, &QWebEnginePage::newWindowRequested, m_pPage,
                         [this](QWebEngineNewWindowRequest& request) {
                             if (m_hooks.m_newWindow)
                                 m_hooks.m_newWindow(request.requestedUrl());
                         });
    }
    ~CBrowser() override {
        // The view that holds the browser is going: it hears nothing more.
        m_hooks = Hooks();
        // The page goes before the browser that shows it.
        if (m_pView)
            m_pView->setPage(nullptr);
        delete m_pPage;
    }

    QWidget* Widget() const override { return m_pView; }
    QWebEngineView* View() const override { return m_pView; }
    QWebEnginePage* Page() const override { return m_pPage; }
    void Load(const QUrl& url) override { m_pPage->load(url); }
    QUrl Url() const override { return m_pPage->url(); }
    void SetScriptsEnabled(bool on) override {
        m_pPage->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, on);
    }
    void RunScript(const QString& script, std::function<void(const QVariant&)> done) override {
        if (done)
            m_pPage->runJavaScript(script, QWebEngineScript::ApplicationWorld, std::move(done));
        else
            m_pPage->runJavaScript(script, QWebEngineScript::ApplicationWorld);
    }

private:
    Hooks m_hooks;
    QPointer<QWebEngineView> m_pView;
    QPointer<CPage> m_pPage;
};

IWebBrowser* Create(QWidget* parent, IWebBrowser::Hooks hooks) {
    return new CBrowser(parent, std::move(hooks));
}

const CWebBrowserModule kModule{WebBrowserModule::kVersion, Create};

} // namespace

extern "C" Q_DECL_EXPORT const CWebBrowserModule* lexo_web_browser_module() {
    return &kModule;
}
