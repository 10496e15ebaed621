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
class CUiMapWriter : public QObject {
public:
    explicit CUiMapWriter(const QString& path, QObject* parent = nullptr);

    // The map as it is now.
    static QByteArray Snapshot();

private:
    void Write();

    QString m_strPath;
    QByteArray m_lastWritten;
    QTimer* m_pTimer;
};
