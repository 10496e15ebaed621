#pragma once

#include <QObject>
#include <QString>

class QTimer;
class QWidget;

// Writes what the screen shows (every visible widget with its name, text and
// place on the screen, tabs, header sections and the first rows of lists) as
// JSON into a file, a few times a second. Started when LEXO_UI_MAP names the
// file, so that scripts driving the workbench with real input (xdotool) can
// find where to click and what came of it.
//
// The map never holds the text of a password field (a line edit that hides
// what is typed) or of a widget whose "sensitive" property is true. It is
// written to a new file of mode 0600 beside the map, which then replaces
// the map: a link planted at the map's name is replaced, never followed.
class CUiMapWriter : public QObject {
public:
    // Set this property on a widget whose text must not appear in the map.
    static constexpr const char* kSensitiveProperty = "sensitive";

    explicit CUiMapWriter(const QString& path, QObject* parent = nullptr);

    // The map's file from LEXO_UI_MAP; empty when it is not set, or when the
    // program was started setuid or setgid (the variable comes from a user
    // the program does not act for).
    static QString PathFromEnvironment();

    // The map as it is now.
    static QByteArray Snapshot();

    // Writes the map now when it changed; false when it could not.
    bool Write();

    QString m_strPath;
    QByteArray m_lastWritten;
    QTimer* m_pTimer;
};
