#pragma once

#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>

class QWebEnginePage;
class QWebEngineView;
class QWidget;

// The embedded browser of the page views lives in a module of its own
// (liblexo-web.so, loaded by the first page view), so that the workbench
// starts without the browser engine, its scene graph and the OpenGL stack.
// The views keep their logic; the module only makes the engine's view and
// page and hands their events on.
class IWebBrowser {
public:
    // What the page asks of the view that holds it.
    struct Hooks {
        // Before a navigation of the page or one of its frames: true lets it go.
        std::function<bool(const QUrl& url, bool isMainFrame)> m_acceptNavigation;
        std::function<void(const QString& message)> m_alert;
        std::function<bool(const QString& message)> m_confirm;
        std::function<void()> m_loadStarted;
        std::function<void(bool ok)> m_loadFinished;
        std::function<void(const QString& url)> m_linkHovered;
        std::function<void(const QUrl& url)> m_newWindow;
    };

    virtual ~IWebBrowser() = default;
    // The browser widget (a child of the parent it was made with) and its page.
    virtual QWidget* Widget() const = 0;
    virtual QWebEngineView* View() const = 0;
    virtual QWebEnginePage* Page() const = 0;
    virtual void Load(const QUrl& url) = 0;
    virtual QUrl Url() const = 0;
    virtual void SetScriptsEnabled(bool on) = 0;
    // Runs a script in the application's own world; done gets its result.
    virtual void RunScript(const QString& script, std::function<void(const QVariant&)> done) = 0;
};

struct CWebBrowserModule {
    int m_nVersion;
    // A browser inside parent; the caller owns the object (the widget belongs
    // to parent). Scripts of the page show no dialogs but through the hooks.
    IWebBrowser* (*m_pfnCreate)(QWidget* parent, IWebBrowser::Hooks hooks);
};

namespace WebBrowserModule {
// Bumped whenever the structures above or the types they pass change.
inline constexpr int kVersion = 1;
inline constexpr char kFileName[] = "liblexo-web.so";
inline constexpr char kEntry[] = "lexo_web_browser_module";

// The module, loaded on the first call with the engine's shared OpenGL
// context made first; nullptr with `error` saying why when it is missing.
const CWebBrowserModule* Load(QString& error);
} // namespace WebBrowserModule
