#include "gui/app/FontConfigWarmUp.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>

#include <condition_variable>
#include <dlfcn.h>
#include <mutex>
#include <thread>

namespace {

// The thread reads the font configuration at once, then, once the
// application is there to name the font, Qt's font list and the font's
// families: those are kept for every thread (each thread still makes its own
// font engines). Joined before the application goes, and at exit should it
// never have come.
struct CWarmUpThread {
    std::thread thread;
    std::mutex mutex;
    std::condition_variable changed;
    bool configRead = false;
    bool appReady = false;
    bool appGone = false;

    ~CWarmUpThread() { Join(); }
    void Join() {
        {
            std::lock_guard lock(mutex);
            appGone = true;
        }
        changed.notify_all();
        if (thread.joinable())
            thread.join();
    }
};

CWarmUpThread& WarmUp() {
    static CWarmUpThread warmUp;
    return warmUp;
}

void WarmUpFonts() {
    const QStringList families = QFontDatabase::families();
    QFont font = QApplication::font();
    for (bool bold : {false, true}) {
        font.setBold(bold);
        QFontMetrics(font).horizontalAdvance(QStringLiteral("Keyword"));
    }
}

} // namespace

void FontConfigWarmUp::Start() {
    // Resolved from what the GUI libraries already loaded: the program
    // itself does not depend on fontconfig. FcInit loads the default
    // configuration once per process; a later call returns it.
    using FcInitFn = int (*)();
    const auto fcInit = reinterpret_cast<FcInitFn>(dlsym(RTLD_DEFAULT, "FcInit"));
    CWarmUpThread& w = WarmUp();
    if (!fcInit || w.thread.joinable())
        return;
    w.thread = std::thread([fcInit, &w] {
        fcInit();
        std::unique_lock lock(w.mutex);
        w.configRead = true;
        w.changed.notify_all();
        w.changed.wait(lock, [&w] { return w.appReady || w.appGone; });
        if (w.appGone)
            return;
        lock.unlock();
        WarmUpFonts();
    });
}

void FontConfigWarmUp::ApplicationReady() {
    CWarmUpThread& w = WarmUp();
    {
        std::lock_guard lock(w.mutex);
        w.appReady = true;
    }
    w.changed.notify_all();
}

void FontConfigWarmUp::Wait() {
    CWarmUpThread& w = WarmUp();
    if (!w.thread.joinable())
        return;
    std::unique_lock lock(w.mutex);
    w.changed.wait(lock, [&w] { return w.configRead; });
}

void FontConfigWarmUp::Finish() {
    WarmUp().Join();
}
