#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QDialog;
class QWidget;

// Every message box, file dialog and parameter dialog goes through here, so
// a test can answer it in advance instead of blocking on a modal loop.
class CModalSeam {
public:
    enum Buttons { OkOnly, YesNo, YesNoCancel, OkCancel };
    enum Icon { Information, Warning, Critical, Question };
    enum Answer { Ok, Yes, No, Cancel };

    static Answer Message(QWidget* parent, const QString& text, Buttons buttons = OkOnly,
                          Icon icon = Information);
    // Empty when the user cancels.
    static QString OpenFileName(QWidget* parent, const QString& title, const QString& dir,
                                const QString& filter);
    static QStringList OpenFileNames(QWidget* parent, const QString& title, const QString& dir,
                                     const QString& filter);
    static QString SaveFileName(QWidget* parent, const QString& title, const QString& dir,
                                const QString& filter);
    static QString ExistingDirectory(QWidget* parent, const QString& title, const QString& dir);
    // Runs a dialog modally; true when it was accepted.
    static bool Exec(QDialog* dialog);

    // For tests: queued answers are used first, in order; with none queued
    // and test mode on, a message answers Cancel (or Ok when that is its only
    // button), a file dialog answers empty and a dialog is rejected.
    static void SetTestMode(bool on);
    static void PushAnswer(Answer a);
    static void PushFileName(const QString& path);
    // Several files chosen at once in the next dialog that takes several.
    static void PushFileNames(const QStringList& paths);
    // Fills and accepts (true) or rejects (false) the next dialogs.
    static void PushDialog(std::function<bool(QDialog*)> fill);
    // Texts of the messages shown since the last Reset.
    static const QStringList& Messages();
    // The file dialogs asked for since the last Reset, as "title: folder".
    static const QStringList& FileDialogs();
    static void Reset();
};
