#include "LexoVersion.h"
#include "gui/app/CMainFrame.h"
#include "gui/app/COrmondApp.h"
#include "gui/app/CScreenshotRunner.h"
#include "gui/app/CUiMapWriter.h"
#include "gui/app/FontConfigWarmUp.h"
#include "gui/app/Manual.h"
#include "gui/app/QuitAfterPaint.h"
#include "gui/app/WorkbenchUsage.h"
#include "gui/pages/CWebPageView.h"
#include "gui/ribbon/CCommandImages.h"
#include "gui/ribbon/CRibbonBar.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QStandardPaths>
#include <QTimer>
#include <cstdio>
#include <cstring>

namespace {

// What the window's first picture does not need comes once it has painted:
// the browser engine (the page views fill in a moment later) and the
// window's icon, a vector picture drawn at four sizes for the window system.
class CFinishStart : public QObject {
public:
    // The icon's file is read when it is set: reading it is parsing it.
    explicit CFinishStart(const QString& windowIconFile) : m_strWindowIcon(windowIconFile) {}

    void Finish() {
        if (m_bFinished)
            return;
        m_bFinished = true;
        QApplication::setWindowIcon(QIcon(m_strWindowIcon));
        CWebPageView::ReleaseBrowsers();
    }

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Paint && !m_bPainted) {
            m_bPainted = true;
            QTimer::singleShot(0, this, [this] { Finish(); });
        }
        return QObject::eventFilter(watched, e);
    }

private:
    QString m_strWindowIcon;
    bool m_bPainted = false;
    bool m_bFinished = false;
};

} // namespace

int main(int argc, char** argv) {
    // Answered before any window system is needed. The hidden "--generate
    // man" writes the manual page at build time.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("lexo-workbench %s\n", LEXO_VERSION);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(WorkbenchUsage::Help().toUtf8().constData(), stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--generate") == 0 && i + 1 < argc && std::strcmp(argv[i + 1], "man") == 0) {
            std::fputs(WorkbenchUsage::ManPage(QStringLiteral(LEXO_VERSION)).toUtf8().constData(), stdout);
            return 0;
        }
        // "--generate manual README.md" writes the HTML manual at build time.
        if (std::strcmp(argv[i], "--generate") == 0 && i + 2 < argc && std::strcmp(argv[i + 1], "manual") == 0) {
            QGuiApplication app(argc, argv);
            QFile readme(QString::fromLocal8Bit(argv[i + 2]));
            if (!readme.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "lexo-workbench: %s: %s\n", argv[i + 2], qPrintable(readme.errorString()));
                return 1;
            }
            std::fputs(Manual::Html(QString::fromUtf8(readme.readAll())).toUtf8().constData(), stdout);
            return 0;
        }
    }
    FontConfigWarmUp::Start();
    QApplication app(argc, argv);
    FontConfigWarmUp::ApplicationReady();
    // Ends the warm-up before the application it reads from.
    const struct CFinishWarmUp {
        ~CFinishWarmUp() { FontConfigWarmUp::Finish(); }
    } finishWarmUp;
    QApplication::setOrganizationName(QStringLiteral("Lexo"));
    QApplication::setApplicationName(QStringLiteral("Lexo Workbench Pro"));
    QApplication::setDesktopFileName(QStringLiteral("lexo-workbench"));
    // Outside a desktop that names one, use the icon theme we install.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setThemeName(QStringLiteral("breeze"));
    // The pictures drawn at the last start are read back, not drawn again.
    CCommandImages::UseStoreFile(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                                 QStringLiteral("/pictures.cache"));
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [] { CCommandImages::SaveStore(); });
    CFinishStart finishStart(QStringLiteral(":/icons/lexo-workbench.svg"));

    CWebPageView::HoldBrowsers();
    COrmondApp workbench;
    if (!workbench.InitInstance(QApplication::arguments().mid(1))) {
        CWebPageView::ReleaseBrowsers();
        return 1;
    }
    workbench.Frame()->installEventFilter(&finishStart);
    // Should no paint come (a window that never shows), the start finishes anyway.
    QTimer::singleShot(3000, &finishStart, [&finishStart] { finishStart.Finish(); });

    CQuitAfterPaint quitAfterPaint([] { CCommandImages::SaveStore(); });
    if (qEnvironmentVariableIsSet("LEXO_QUIT_AFTER_PAINT"))
        workbench.Frame()->installEventFilter(&quitAfterPaint);

    const QString shots = qEnvironmentVariable("LEXO_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
        auto* runner = new CScreenshotRunner(workbench.Frame(), shots);
        runner->m_selectTab = [&workbench](const QString& caption) {
            workbench.Frame()->Ribbon()->SetCurrentTab(caption);
        };
        runner->Start();
    }
    const QString uiMap = CUiMapWriter::PathFromEnvironment();
    if (!uiMap.isEmpty())
        new CUiMapWriter(uiMap, &app);
    return app.exec();
}
