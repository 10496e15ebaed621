#pragma once

// Drives the real workbench as a person would: its own X server (Xvfb), the
// program started with a settings home of the test's, and real key presses
// and clicks through xdotool. Where to click is read from the map of the
// screen that the program writes when LEXO_UI_MAP names a file.

#include <QJsonArray>
#include <QJsonObject>
#include <QPoint>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <optional>

class CWorkbenchDriver {
public:
    CWorkbenchDriver();
    ~CWorkbenchDriver();

    // Starts the X server; false (with Error()) when it cannot.
    bool StartDisplay();
    // Starts the workbench with these arguments; true once its main window
    // shows in the map.
    bool Start(const QStringList& arguments = {});
    // Asks the workbench to close and waits for it (Alt+F4 is a window
    // manager's; the system menu's Exit is a user's way without one).
    bool Stop();
    bool IsRunning() const;
    QString Error() const { return m_strError; }
    QString Output();

    // ---- the map ----
    QJsonObject Map() const;
    // Every widget of every window, each with "window" set to its window's title.
    QJsonArray Widgets() const;
    // The first visible widget with that object name (or accessible name).
    std::optional<QJsonObject> Widget(const QString& name) const;
    std::optional<QJsonObject> WidgetWhere(const std::function<bool(const QJsonObject&)>& test) const;
    QString MainTitle() const;
    // The window titles, main window first.
    QStringList WindowTitles() const;

    // ---- input ----
    bool Click(int x, int y, int button = 1);
    bool ClickWidget(const QJsonObject& widget);
    bool ClickRect(const QJsonObject& rect);
    bool Type(const QString& text);
    // A picture of the whole screen (ImageMagick's import), for a person to look at.
    bool Screenshot(const QString& path);
    bool Key(const QString& keys);

    // Polls `condition` every 100 ms until it holds or `ms` pass.
    static bool WaitFor(const std::function<bool()>& condition, int ms = 20000);
    // Lets the program settle after input (its map is written every 200 ms).
    static void Pause(int ms = 400);

    QString Display() const { return m_strDisplay; }

private:
    bool Xdo(const QStringList& args);

    QTemporaryDir m_dir;
    QProcess m_xvfb;
    QProcess m_workbench;
    QString m_strDisplay;
    QString m_strError;
    QString m_strMapPath;
};

// The centre of a {"x","y","w","h"} rectangle.
inline QPoint CentreOf(const QJsonObject& rect) {
    return {rect.value("x").toInt() + rect.value("w").toInt() / 2,
            rect.value("y").toInt() + rect.value("h").toInt() / 2};
}
