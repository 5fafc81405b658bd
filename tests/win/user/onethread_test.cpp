#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "win/windows.h"

namespace {

struct Call {
    const char* Name;
    std::function<void()> Run;
};

// The layer's queue, window table and timers have no locks: a call from a
// second thread is a programmer error, stopped with the reason rather than
// left to corrupt them now and then.
TEST(OneThreadDeathTest, EveryEntryPointStopsACallFromAnotherThread) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    MSG msg;
    PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE); // this thread is the layer's
    const Call calls[] = {
        {"PostMessage", [] { PostMessage(nullptr, WM_USER, 0, 0); }},
        {"SendMessage", [] { SendMessage(nullptr, WM_USER, 0, 0); }},
        {"PeekMessage", [] { MSG m; PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE); }},
        {"DispatchMessage", [] { MSG m{}; DispatchMessage(&m); }},
        {"SetTimer", [] { SetTimer(nullptr, 1, 1000, nullptr); }},
        {"CreateWindow", [] { CreateWindow("STATIC", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr); }},
    };
    for (const Call& call : calls) {
        SCOPED_TRACE(call.Name);
        EXPECT_DEATH(
            {
                std::thread other(call.Run);
                other.join();
            },
            "the layer runs on one thread");
    }
    // The layer's own thread goes on as before.
    EXPECT_TRUE(PostMessage(nullptr, WM_USER, 0, 0));
    PeekMessage(&msg, nullptr, WM_USER, WM_USER, PM_REMOVE);
}

} // namespace
