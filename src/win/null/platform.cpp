// Starting and stopping the null toolkit: there is nothing to bring up,
// and every screen has the scale 1 unless a test says otherwise.
#include "win/toolkit/hidpi.h"
#include "win/toolkit/platform.h"

#include "win/null/null.h"
#include "win/toolkit/nativeevents.h"

namespace win::toolkit {

int& TestScale() {
    static int scale = 0;
    return scale;
}

int DeviceScaleOf(HWND) { return TestScale() > 0 ? TestScale() : 1; }

void StartPlatform(int&, char**) {}

void StopPlatform() {
    RunDeferred();
    user::DestroyAllWindows();
}

} // namespace win::toolkit
