#pragma once

#include "gui/command/CView.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class IWebBrowser;
class QLabel;
class QWebEnginePage;
class QWebEngineView;

// The embedded-browser view every page view derives from (trends, strategy
// pages, tweets). It starts on an address, puts generated HTML into the body
// of the loaded page and reads the body back.
//
// The browser works asynchronously: SetBodyHtml and GetBodyOuterHtml answer
// at once whether the page has a document to work on, and the change or the
// text follows when the engine has run the request. A body set before the
// page has finished loading is lost; the derived views refill it when the
// document is complete.
//
// Pages refer to the program's own resources as "qrc:" addresses (the
// "res://{EXENAME}/" form of a page text is mapped to it by SetPageBody).
//
// The browser engine is a module loaded when the first browser is made
// (WebBrowserModule.h); where it is missing, the view says so in place of the
// page.
//
// The browser engine refuses to start as root unless its sandbox is switched
// off ("--no-sandbox" in QTWEBENGINE_CHROMIUM_FLAGS or on the command line,
// or QTWEBENGINE_DISABLE_SANDBOX=1), and would end the whole program; in that
// case the view shows a note instead of a browser and every operation
// answers as for a page that has not loaded.
class CWebPageView : public CView {
    Q_OBJECT
public:
    // The view starts on startUrl ("about:blank" when empty) at its initial
    // update.
    CWebPageView(ViewKind kind, COrmondDoc* doc, QWidget* parent = nullptr,
                 const QString& startUrl = QString());
    ~CWebPageView() override;

    // An empty address becomes "about:blank". Navigates there at once when the
    // browser exists.
    void SetStartUrl(const QString& address);
    QString StartUrl() const { return m_strStartUrl; }
    void Navigate(const QString& address);
    // Navigates unless the browser already shows the address: compared
    // ignoring case (A-Z/a-z) and trailing "/" characters. An empty address
    // does nothing.
    void NavigateIfChanged(const QString& address);
    // The address the browser shows or is loading; empty before any.
    QString LocationUrl() const;

    // Puts a page text into the body: the part between "<body>" and
    // "</body>" when it has both (entity-decoded), "{EXENAME}" addresses
    // mapped to the program's own; kept as the page body.
    void SetPageBody(const QString& html);
    QString PageBody() const { return m_strPageBody; }
    // Sets the body's inner HTML; false, changing nothing, while the page has
    // no complete document.
    bool SetBodyHtml(const QString& html);
    // Reads the body's outer HTML and hands it to done (with false and empty
    // text when the document then has no body). False, done not called,
    // while the page has no complete document.
    using BodyHandler = std::function<void(bool ok, const QString& html)>;
    bool GetBodyOuterHtml(BodyHandler done);
    // True from the end of a load to the start of the next.
    bool IsDocumentComplete() const { return m_bDocumentComplete; }

    // Silent: script dialogs of the page are not shown.
    void SetSilent(bool silent) { m_bSilent = silent; }
    bool IsSilent() const { return m_bSilent; }
    // Scripts of the page itself; the view's own reading and writing of the
    // body runs either way.
    void SetScriptsEnabled(bool on);

    // The browser (made now if it waited), or none when the engine cannot
    // run in this process.
    QWebEngineView* Browser() const;
    QWebEnginePage* Page() const;
    static bool CanRunWebEngine();

    // The program's first window paints before the browser engine starts:
    // while held, the views make no browser and keep the address they are
    // sent to; Release makes their browsers and goes there.
    static void HoldBrowsers();
    static void ReleaseBrowsers();
    // The program file's path, which "{EXENAME}" stands for.
    static QString ProgramPath();

    // Navigates to the start address and refreshes the base keyword pane.
    void OnInitialUpdate() override;

Q_SIGNALS:
    // After OnDocumentComplete ran.
    void DocumentCompleted();

protected:
    // Before a navigation of the page or one of its frames: true lets it go
    // ahead (the default).
    virtual bool OnBeforeNavigate(const QUrl& url, bool isMainFrame);
    // The page asks for a new window for the address; refused by default.
    virtual void OnNewWindow(const QUrl& url);
    // The text for the status bar changed (the address of a hovered link,
    // empty when the pointer leaves it); the default shows it in the frame's
    // message pane.
    virtual void OnStatusTextChange(const QString& text);
    // The page has finished loading (also after a failed load, which shows
    // the engine's own error page).
    virtual void OnDocumentComplete(const QString& url);

private:
    // Makes the browser and its page once; false where the engine cannot run.
    bool EnsureBrowser();
    // A note in the browser's place, for good.
    void ShowNote(const QString& text);
    bool AcceptNavigation(const QUrl& url, bool isMainFrame);
    void OnLoadStarted();
    void OnLoadFinished(bool ok);

    std::unique_ptr<IWebBrowser> m_pBrowser;
    QLabel* m_pNote = nullptr;
    QWidget* m_pPlaceholder = nullptr; // where the browser goes once made
    bool m_bScriptsEnabled = true;
    bool m_bWaiting = false; // an address waits for the browser
    QString m_strStartUrl = QStringLiteral("about:blank");
    QString m_strRequestedUrl;
    QString m_strPageBody;
    // The body last put into the current document, so an unchanged body is
    // not put again (which would scroll the page back to its top).
    QString m_strBodyShown;
    bool m_bBodyShown = false;
    bool m_bDocumentComplete = false;
    bool m_bSilent = false;
    // Refused main-frame navigations still report a load start and a failed
    // finish for the page they left in place; those are not loads.
    int m_nRefusedLoads = 0;
};
