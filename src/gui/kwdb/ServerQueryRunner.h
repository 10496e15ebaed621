#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace ServerTexts {
inline const QString Querying = QStringLiteral("Querying the server...");
inline const QString CreateTable =
    QStringLiteral("The database on the server holds no keyword table.\n\nDo you wish to create one?");
inline const QString PasswordPrompt = QStringLiteral("Password for %1:");
} // namespace ServerTexts

// Runs a query's work on a worker thread while the user interface stays
// live behind a progress window; its Cancel asks the server to stop the
// statement (PQcancel). Returns what the work returned; false when other
// work runs behind a progress window on this thread (runs never nest).
bool RunServerQuery(QWidget* parent, const std::function<bool()>& work, const std::function<void()>& cancel);

// Asks for a server's password (hidden as it is typed); false when cancelled.
bool AskServerPassword(QWidget* parent, const QString& server, QString& password);
