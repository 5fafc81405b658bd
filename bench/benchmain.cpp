// The benchmark runs the real layer, on Qt's offscreen platform unless the
// caller asks for another (QT_QPA_PLATFORM=xcb measures the pushes to X too).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "win/toolkit/platform.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    win::toolkit::StartPlatform(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    win::toolkit::StopPlatform();
    return 0;
}
