/*
 * Drives the workbench GUI for end-to-end tests. StartDisplay launches Xvfb on a free display, and
 * Start runs the workbench binary on that display with LEXO_UI_MAP naming a JSON map file. The
 * query methods reread that map on each call to find windows and widgets. Clicks and key presses
 * go through xdotool on the same display, each followed by a pause. StartDisplay must succeed
 * before Start or any input, since those use the display it records.
 */
#include "WorkbenchDriver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QPoint>
#include <QProcessEnvironment>
#include <QThread>

CWorkbenchDriver::CWorkbenchDriver() {
    // The path stays fixed for the driver's life; Start deletes the file before each launch.
    m_strMapPath = QDir(m_dir.path()).filePath(QStringLiteral("ui-map.json"));
}

// The workbench is killed before the X server it draws on. Xvfb is first asked to terminate and is
// killed only if it has not exited within 5 s.
CWorkbenchDriver::~CWorkbenchDriver() {
    if (m_workbench.state() != QProcess::NotRunning) {
        m_workbench.kill();
        m_workbench.waitForFinished(5000);
    }
    if (m_xvfb.state() != QProcess::NotRunning) {
        m_xvfb.terminate();
        if (!m_xvfb.waitForFinished(5000)) {
            m_xvfb.kill();
            m_xvfb.waitForFinished(5000);
        }
    }
}

bool CWorkbenchDriver::StartDisplay() {
    // The server picks a free display and writes its number to fd 1.
    m_xvfb.setProgram(QStringLiteral("Xvfb"));
    m_xvfb.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                         QStringLiteral("0"), QStringLiteral("1400x900x24"), QStringLiteral("-nolisten"),
                         QStringLiteral("tcp")});
    m_xvfb.start();
    if (!m_xvfb.waitForStarted(10000)) {
        m_strError = QStringLiteral("Xvfb did not start: ") + m_xvfb.errorString();
        return false;
    }
    QByteArray out;
    QElapsedTimer timer;
    timer.start();
    // Polls stdout every 200 ms for up to 20 s until a whole line, the display number, has
    // arrived.
    while (!out.contains('\n') && timer.elapsed() < 20000) {
        m_xvfb.waitForReadyRead(200);
        out += m_xvfb.readAllStandardOutput();
    }
    if (!out.contains('\n')) {
        m_strError =
            QStringLiteral("Xvfb named no display: ") + QString::fromLocal8Bit(m_xvfb.readAllStandardError());
        return false;
    }
    // Output "99\n" gives ":99".
    m_strDisplay = QLatin1Char(':') + QString::fromLatin1(out.trimmed());
    return true;
}

bool CWorkbenchDriver::Start(const QStringList& arguments) {
    // Without this, the wait below could pass on a map left by an earlier run.
    QFile::remove(m_strMapPath);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_strDisplay);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("LEXO_UI_MAP"), m_strMapPath);
    env.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--no-sandbox --disable-gpu"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.webenginecontext=false"));
    m_workbench.setProcessEnvironment(env);
    // Merged so Output returns the program's stdout and stderr together.
    m_workbench.setProcessChannelMode(QProcess::MergedChannels);
    m_workbench.setProgram(QStringLiteral(LEXO_WORKBENCH_BINARY));
    m_workbench.setArguments(arguments);
    m_workbench.start();
    if (!m_workbench.waitForStarted(10000)) {
        m_strError = QStringLiteral("the workbench did not start: ") + m_workbench.errorString();
        return false;
    }
    // Waits up to 60 s for a map that lists the ribbon tabs and the widget named cmd32771.
    const bool shown = WaitFor(
        [this] {
            return WidgetWhere([](const QJsonObject& w) {
                       return w.value("name").toString() == QLatin1String("ribbonTabs");
                   }).has_value() &&
                   Widget(QStringLiteral("cmd32771")).has_value();
        },
        60000);
    if (!shown)
        m_strError = QStringLiteral("no main window in the map; output: ") + Output();
    // Runs whether or not the window appeared.
    Pause(800);
    return shown;
}

// Returns false when terminate did not end the process within 15 s and it had to be killed.
bool CWorkbenchDriver::Stop() {
    if (m_workbench.state() == QProcess::NotRunning)
        return true;
    m_workbench.terminate();
    if (!m_workbench.waitForFinished(15000)) {
        m_workbench.kill();
        m_workbench.waitForFinished(5000);
        return false;
    }
    return true;
}

bool CWorkbenchDriver::IsRunning() const {
    return m_workbench.state() == QProcess::Running;
}

QString CWorkbenchDriver::Output() {
    // readAll drains the buffer, so a later call returns only newer output.
    return QString::fromLocal8Bit(m_workbench.readAll());
}

QJsonObject CWorkbenchDriver::Map() const {
    // A missing or unreadable file gives an empty object, as does JSON that does not parse.
    QFile file(m_strMapPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Flattens the windows in map order, copying each window's title and class onto its widgets as
// "window" and "windowClass", replacing any keys of those names.
QJsonArray CWorkbenchDriver::Widgets() const {
    QJsonArray all;
    for (const QJsonValue& window : Map().value("windows").toArray()) {
        const QJsonObject w = window.toObject();
        for (const QJsonValue& widget : w.value("widgets").toArray()) {
            QJsonObject o = widget.toObject();
            o.insert("window", w.value("title"));
            o.insert("windowClass", w.value("class"));
            all.append(o);
        }
    }
    return all;
}

// Returns the first match in Widgets order; every call rereads the map file.
std::optional<QJsonObject>
CWorkbenchDriver::WidgetWhere(const std::function<bool(const QJsonObject&)>& test) const {
    for (const QJsonValue& v : Widgets())
        if (test(v.toObject()))
            return v.toObject();
    return std::nullopt;
}

std::optional<QJsonObject> CWorkbenchDriver::Widget(const QString& name) const {
    // A widget matches on either its object name or its accessible name.
    return WidgetWhere([&](const QJsonObject& w) {
        return w.value("name").toString() == name || w.value("accessibleName").toString() == name;
    });
}

QString CWorkbenchDriver::MainTitle() const {
    // The first window of class CMainFrame; empty when there is none.
    for (const QJsonValue& window : Map().value("windows").toArray())
        if (window.toObject().value("class").toString() == QLatin1String("CMainFrame"))
            return window.toObject().value("title").toString();
    return {};
}

QStringList CWorkbenchDriver::WindowTitles() const {
    QStringList titles;
    for (const QJsonValue& window : Map().value("windows").toArray())
        titles << window.toObject().value("title").toString();
    return titles;
}

// Runs one xdotool process with DISPLAY set to the recorded display. It fails, setting m_strError,
// if the process does not start within 5 s, does not finish within 15 s, crashes or exits nonzero.
bool CWorkbenchDriver::Xdo(const QStringList& args) {
    QProcess xdo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_strDisplay);
    xdo.setProcessEnvironment(env);
    xdo.start(QStringLiteral("xdotool"), args);
    if (!xdo.waitForStarted(5000) || !xdo.waitForFinished(15000)) {
        m_strError = QStringLiteral("xdotool did not run: ") + xdo.errorString();
        return false;
    }
    if (xdo.exitStatus() != QProcess::NormalExit || xdo.exitCode() != 0) {
        m_strError = QStringLiteral("xdotool failed: ") + QString::fromLocal8Bit(xdo.readAllStandardError());
        return false;
    }
    return true;
}

bool CWorkbenchDriver::Click(int x, int y, int button) {
    // No --sync: it waits for a move that never comes when the pointer is
    // there already.
    const bool ok = Xdo({QStringLiteral("mousemove"), QString::number(x), QString::number(y)}) &&
                    Xdo({QStringLiteral("click"), QString::number(button)});
    // Runs even when xdotool failed.
    Pause();
    return ok;
}

bool CWorkbenchDriver::ClickRect(const QJsonObject& rect) {
    const QPoint p = CentreOf(rect);
    return Click(p.x(), p.y());
}

bool CWorkbenchDriver::ClickWidget(const QJsonObject& widget) {
    return ClickRect(widget.value("rect").toObject());
}

bool CWorkbenchDriver::Screenshot(const QString& path) {
    QProcess shot;
    shot.start(QStringLiteral("import"), {QStringLiteral("-display"), m_strDisplay, QStringLiteral("-window"),
                                          QStringLiteral("root"), path});
    // True only when the capture of the root window exits with code 0.
    return shot.waitForStarted(5000) && shot.waitForFinished(20000) && shot.exitCode() == 0;
}

bool CWorkbenchDriver::Type(const QString& text) {
    // 40 ms between characters.
    const bool ok = Xdo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text});
    Pause();
    return ok;
}

bool CWorkbenchDriver::Key(const QString& keys) {
    // keys may be a combination such as "ctrl+a"; 80 ms between keys.
    const bool ok = Xdo({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("80"), keys});
    Pause();
    return ok;
}

// Polls every 100 ms. The condition is checked once more after the time is up, so one that turns
// true at the deadline still counts; with ms of zero or less, only that last check runs.
bool CWorkbenchDriver::WaitFor(const std::function<bool()>& condition, int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        if (condition())
            return true;
        QThread::msleep(100);
    }
    return condition();
}

void CWorkbenchDriver::Pause(int ms) {
    QThread::msleep(ms);
}
