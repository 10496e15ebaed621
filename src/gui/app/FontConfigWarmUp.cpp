#include "gui/app/FontConfigWarmUp.h"

#include <dlfcn.h>
#include <thread>

namespace {

// Joined at exit too, should the window never be built.
struct CWarmUpThread {
    std::thread thread;
    ~CWarmUpThread() {
        if (thread.joinable())
            thread.join();
    }
};

CWarmUpThread& WarmUp() {
    static CWarmUpThread warmUp;
    return warmUp;
}

} // namespace

void FontConfigWarmUp::Start() {
    // Resolved from what the GUI libraries already loaded: the program
    // itself does not depend on fontconfig. FcInit loads the default
    // configuration once per process; a later call returns it.
    using FcInitFn = int (*)();
    const auto fcInit = reinterpret_cast<FcInitFn>(dlsym(RTLD_DEFAULT, "FcInit"));
    if (!fcInit || WarmUp().thread.joinable())
        return;
    WarmUp().thread = std::thread([fcInit] { fcInit(); });
}

void FontConfigWarmUp::Wait() {
    if (WarmUp().thread.joinable())
        WarmUp().thread.join();
}
