#pragma once

#include <QString>
#include <QStringView>

class QWidget;

// The file dialog of the list commands. The dialog opens in the folder last
// used for files of the same extension ("File Path", key = the extension),
// and a chosen file's folder is remembered there as "<folder>/*.<ext>".
// A save dialog asks before overwriting and gives a name without extension
// the default one. `filter` is written "Text Files (*.txt)|*.txt|...||".
// True with `path` set when the user chose a file.
bool PromptForFileName(QWidget* parent, bool open, QStringView extension, QStringView filter,
                       const QString& title, QString& path);

// The folder last used for files of that extension ("File Path"), ending in
// '/', or `fallback` when none is stored.
QString RememberedFolder(QStringView extension, const QString& fallback);
// Remembers the folder of a chosen file (or of a chosen folder itself) for
// that extension.
void RememberFolder(QStringView extension, const QString& chosen, bool isFolder = false);

// A "Description|pattern|...||" filter in the file dialog's own form.
QString FileDialogFilter(QStringView filter);

// The clipboard's Unicode text; false when it holds none.
bool GetClipboardText(QString& text);
// Whether the clipboard offers text, asked without fetching it.
bool ClipboardHasText();
