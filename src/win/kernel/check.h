// Programmer errors in the use of the layer, caught where they happen:
// WIN_CHECK stops the process with the message when the condition fails,
// in every build, since each check is one comparison on a path that does
// far more.
#pragma once

namespace win::kernel {

[[noreturn]] void CheckFailed(const char* condition, const char* message, const char* file, int line);
// The layer runs on one thread, the first that called it: the message
// queue, the window table and the retained images have no locks.
bool OnLayerThread();

} // namespace win::kernel

#define WIN_CHECK(condition, message)                                                              \
    ((condition) ? void(0) : ::win::kernel::CheckFailed(#condition, message, __FILE__, __LINE__))

#define WIN_CHECK_LAYER_THREAD()                                                                   \
    WIN_CHECK(::win::kernel::OnLayerThread(),                                                      \
              "the layer runs on one thread: call it from the thread that first did")
