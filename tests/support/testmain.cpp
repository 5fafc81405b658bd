// Every test binary starts the real layer: on Qt's offscreen platform
// unless a test run asks for another, or on the null toolkit, whichever
// the binary links.
#include <gtest/gtest.h>

#include <cstdlib>

#include "win/toolkit/nativetesting.h"
#include "win/toolkit/platform.h"
#include "win/user/testing.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    win::toolkit::StartPlatform(argc, argv);
    win::toolkit::QuietOffscreenNoticesForTest();
    win::user::RecordPushesForTest(true);
    int result = RUN_ALL_TESTS();
    win::toolkit::StopPlatform();
    return result;
}
