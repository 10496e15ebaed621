#include "gui/listui/FileNamePrompt.h"

#include "core/app/CSettingsStore.h"
#include "gui/command/CModalSeam.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>

namespace {

// The folder a stored "<folder>/*.<ext>" names, or the home folder when
// nothing is stored: the program's own folder is no place for the user's
// lists here.
QString StartFolder(QStringView extension) {
    return RememberedFolder(extension, QDir::homePath() + QLatin1Char('/'));
}

} // namespace

QString RememberedFolder(QStringView extension, const QString& fallback) {
    const QString stored = CSettingsStore::Get(SettingsKeys::LastFolderForType(extension));
    const qsizetype slash = stored.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0 && QFileInfo(stored.left(slash + 1)).isDir())
        return stored.left(slash + 1);
    return fallback;
}

void RememberFolder(QStringView extension, const QString& chosen, bool isFolder) {
    QString folder = chosen;
    // For a file, the folder is everything before the last slash, so "/a/b.csv" gives "/a". A name
    // with no slash stores nothing.
    if (!isFolder) {
        const qsizetype slash = chosen.lastIndexOf(QLatin1Char('/'));
        if (slash < 0)
            return;
        folder = chosen.left(slash);
    }
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    CSettingsStore::Set(SettingsKeys::LastFolderForType(extension),
                        folder + QStringLiteral("*.") + extension.toString());
}

QString FileDialogFilter(QStringView filter) {
    QStringList parts;
    qsizetype start = 0;
    // The loop runs one step past the end so the piece after the final '|' is kept as well:
    // "A|*.a||" splits into "A", "*.a", "" and "".
    for (qsizetype i = 0; i <= filter.size(); ++i) {
        if (i < filter.size() && filter[i] != QLatin1Char('|'))
            continue;
        parts.append(filter.mid(start, i - start).toString());
        start = i + 1;
    }
    QStringList out;
    // Pieces are taken in pairs of description and patterns. An unpaired last piece is ignored.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        QString patterns = parts[i + 1];
        if (description.isEmpty() || patterns.isEmpty())
            break; // the closing "||"
        // Qt separates patterns with spaces, while the source uses ';'. A description that already
        // has parentheses is kept as it is; otherwise "Text" with "*.txt;*.log" becomes "Text
        // (*.txt *.log)". Entries are joined with ";;".
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        out.append(description.contains(QLatin1Char('('))
                       ? description
                       : description + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return out.join(QStringLiteral(";;"));
}

bool PromptForFileName(QWidget* parent, bool open, QStringView extension, QStringView filter,
                       const QString& title, QString& path) {
    const QString folder = StartFolder(extension);
    const QString qtFilter = FileDialogFilter(filter);
    QString chosen = open ? CModalSeam::OpenFileName(parent, title, folder, qtFilter)
                          : CModalSeam::SaveFileName(parent, title, folder, qtFilter);
    // An empty name means the dialog was cancelled, and `path` is left untouched.
    if (chosen.isEmpty())
        return false;
    // Only save dialogs add the extension, and only when the name has no suffix: "notes" becomes
    // "notes.csv", while "notes.txt" stays as it is.
    if (!open && !extension.isEmpty() && QFileInfo(chosen).suffix().isEmpty())
        chosen += QLatin1Char('.') + extension.toString();
    // The folder is stored before returning, so the next dialog for this extension opens there.
    RememberFolder(extension, chosen);
    path = chosen;
    return true;
}

bool GetClipboardText(QString& text) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    const QClipboard* clipboard = QGuiApplication::clipboard();
    // Either the clipboard or its MIME data may be missing; both cases return false.
    const QMimeData* data = clipboard ? clipboard->mimeData(QClipboard::Clipboard) : nullptr;
    if (!data || !data->hasText())
        return false;
    text = data->text();
    return true;
}

// Uses the same checks as GetClipboardText, but does not copy the text out.
bool ClipboardHasText() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData(QClipboard::Clipboard) : nullptr;
    return data && data->hasText();
}
