/*
 * Reports a failed check on stderr and aborts, and takes the first thread that asks as the one
 * later callers are compared with.
 */
#include "win/kernel/check.h"

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace win::kernel {

void CheckFailed(const char* condition, const char* message, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: %s (%s)\n", file, line, message, condition);
    std::fflush(stderr);
    std::abort();
}

bool OnLayerThread() {
    static const std::thread::id layer = std::this_thread::get_id();
    return std::this_thread::get_id() == layer;
}

} // namespace win::kernel
