/*
 * Sends every URL and local-file open through one replaceable function pointer, which defaults to
 * the desktop's handler. OpenUrl first has BrowserLinks check the address. It refuses empty and
 * advertisement addresses with a message box, and non-web addresses with a status line. Only
 * addresses judged openable reach the opener.
 */
#include "gui/command/OpenUrl.h"

#include "core/app/BrowserLinks.h"
#include "gui/command/CModalSeam.h"
#include "gui/command/IFrameServices.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

bool DesktopOpen(const QString& url) {
    return QDesktopServices::openUrl(QUrl::fromUserInput(url));
}

bool (*g_opener)(const QString&) = DesktopOpen;

} // namespace

void SetUrlOpener(bool (*opener)(const QString& url)) {
    // Passing null restores the desktop opener, so g_opener is never null when it is called.
    g_opener = opener ? opener : DesktopOpen;
}

bool OpenLocalFile(const QString& path) {
    // An empty path is refused before the opener is called; any other path is turned into a file
    // URL string.
    return !path.isEmpty() && g_opener(QUrl::fromLocalFile(path).toString());
}

bool OpenUrl(const QString& address, QWidget* parent) {
    QString url = address;
    // The copy, url, is what gets checked and then opened, not the address as passed.
    switch (BrowserLinks::PrepareUrl(url)) {
    case BrowserLinks::UrlCheck::Empty:
        CModalSeam::Message(parent, QString::fromUtf16(BrowserLinks::kNoUrlMessage));
        return false;
    case BrowserLinks::UrlCheck::Advertisement:
        CModalSeam::Message(parent, QString::fromUtf16(BrowserLinks::kAdvertisementMessage));
        return false;
    case BrowserLinks::UrlCheck::NotWeb:
        // Any other scheme could start a program or open a local file.
        if (IFrameServices::Instance())
            IFrameServices::Instance()->SetStatusMessage(QString::fromUtf16(BrowserLinks::kNotWebMessage));
        return false;
    case BrowserLinks::UrlCheck::Open:
        break;
    }
    return g_opener(url);
}
