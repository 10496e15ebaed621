/*
 * Puts text on the system clipboard, or returns false when no GUI application is running.
 */
#include "gui/listui/CopyTextToClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

bool CopyTextToClipboard(const QString& text) {
    // A QCoreApplication without a GUI has no clipboard to reach.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    clipboard->setText(text, QClipboard::Clipboard);
    return true;
}
