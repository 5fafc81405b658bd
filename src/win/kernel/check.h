// Programmer errors in the use of the layer, caught where they happen:
// WIN_CHECK stops the process with the message when the condition fails,
// in every build, since each check is one comparison on a path that does
// far more.
#pragma once

namespace win::kernel {

[[noreturn]] void CheckFailed(const char* condition, const char* message, const char* file, int line);
// The layer runs on one thread, the first that called it: the message
// queue, the window table and the retained images have no locks, and USER
// checks the thread where it is entered.
//
// The kernel's own calls (profiles, the module path, the time of day) are
// not tied to that thread. The tests make profile calls on a thread of
// their own, so that a write that blocks fails the test instead of hanging
// it, and such a thread may outlive the test's wait while the next test
// goes on from the main one. The few values those calls share (the time
// source, the module path set by a test, the profile trace, the random
// part of temporary names, the locks found busy, the notices, the zone
// watch) are kept under a mutex each for that case; a profile group
// (TProfileGroup) is opened and closed on one thread.
bool OnLayerThread();

} // namespace win::kernel

#define WIN_CHECK(condition, message)                                                              \
    ((condition) ? void(0) : ::win::kernel::CheckFailed(#condition, message, __FILE__, __LINE__))

#define WIN_CHECK_LAYER_THREAD()                                                                   \
    WIN_CHECK(::win::kernel::OnLayerThread(),                                                      \
              "the layer runs on one thread: call it from the thread that first did")
