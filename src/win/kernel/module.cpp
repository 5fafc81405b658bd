#include "win/kernel/module.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <unistd.h>

#include "win/kernel/kernel.h"
#include "win/kernel/standins.h"

namespace win::kernel {

namespace {

std::string ExecutablePath() {
    char path[4096];
    ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return {};
    return std::string(path, size_t(n));
}

} // namespace

std::string ModulePath() {
    {
        // A test sets the path while a profile write on a thread of its
        // own may be reading it for the login entry (see check.h).
        std::lock_guard lock(ModulePathMutex);
        if (!TestModulePath.empty())
            return TestModulePath;
    }
    static const std::string real = ExecutablePath();
    return real;
}

} // namespace win::kernel

int GetModuleFileName(HINSTANCE instance, LPSTR buffer, int size) {
    if (buffer == nullptr || size <= 0)
        return 0;
    std::string path = win::kernel::ModulePath();
    size_t n = std::min(path.size(), size_t(size - 1));
    std::memcpy(buffer, path.data(), n);
    buffer[n] = '\0';
    return int(n);
}

// One process, one instance. The value fits a WORD because the window word
// GWW_HINSTANCE hands back only its low 16 bits.
HINSTANCE GetCurrentInstance() {
    return reinterpret_cast<HINSTANCE>(std::uintptr_t{0x1000});
}

// A flat address space needs no thunks: the procedure is its own instance.
FARPROC MakeProcInstance(FARPROC proc, HINSTANCE instance) {
    return proc;
}

void FreeProcInstance(FARPROC proc) {}
