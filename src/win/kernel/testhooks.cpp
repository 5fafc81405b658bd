// The kernel's test hooks, in the tests' library only: what a test puts in
// place of the clock, the module's path and a watcher of the profile calls
// (standins.h), the warnings' file, and a fresh start for the notices.
#include "win/kernel/module.h"
#include "win/kernel/noticerecord.h"
#include "win/kernel/profilenotice.h"
#include "win/kernel/profiletrace.h"
#include "win/kernel/standins.h"
#include "win/kernel/timesource.h"
#include "win/kernel/warn.h"
#include "win/kernel/warnfile.h"

namespace win::kernel {

void SetTimeSource(TimeSource source) {
    std::lock_guard lock(TimeSourceMutex);
    TestTimeSource = std::move(source);
}

void SetModulePath(std::string path) {
    std::lock_guard lock(ModulePathMutex);
    TestModulePath = std::move(path);
}

void SetProfileTrace(std::function<void(const ProfileAccess&)> trace) {
    std::lock_guard lock(ProfileTraceMutex);
    TestProfileTrace = std::move(trace);
}

void OpenWarnings(const char* path) { OpenWarnFile(path); }

void ResetProfileNoticesForTest() {
    Notices& n = TheNotices();
    std::lock_guard lock(n.Mutex);
    n.Told.clear();
    n.Pending.clear();
}

} // namespace win::kernel
