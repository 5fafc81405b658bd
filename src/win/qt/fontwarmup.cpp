#include "win/qt/fontwarmup.h"

#include <condition_variable>
#include <mutex>
#include <pthread.h>
#include <system_error>
#include <thread>

#include <QFontDatabase>
#include <QStringList>

namespace win::toolkit {
namespace {

struct WarmUp {
    std::mutex Lock;
    std::condition_variable Finished;
    bool Started = false;
    bool Done = false;
};

// Never destroyed: the thread may still be reading while the process ends
// through exit().
WarmUp& State() {
    static auto* state = new WarmUp;
    return *state;
}

} // namespace

void StartFontWarmUp() {
    WarmUp& s = State();
    if (s.Started)
        return;
    try {
        std::thread([&s] {
            pthread_setname_np(pthread_self(), "fontwarmup");
            // The database reads fontconfig's configuration and caches,
            // then lists every face: what the first font would do. Its
            // functions are thread-safe.
            QFontDatabase::families();
            std::lock_guard lock(s.Lock);
            s.Done = true;
            s.Finished.notify_all();
        }).detach();
        s.Started = true;
    } catch (const std::system_error&) {
        // No thread: the first font reads the configuration itself.
    }
}

void WaitFontWarmUp() {
    WarmUp& s = State();
    if (!s.Started)
        return;
    std::unique_lock lock(s.Lock);
    s.Finished.wait(lock, [&s] { return s.Done; });
}

} // namespace win::toolkit
