// Bringing up the real layer for a fuzzing run: scratch directories, Qt on
// the offscreen platform, and an exit that libFuzzer's finished run survives.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "scratch.h"
#include "win/toolkit/platform.h"

inline void StartLayerForFuzzing(int* argc, char*** argv) {
    MakeScratchDirs();
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    win::toolkit::StartPlatform(*argc, *argv);
    // libFuzzer ends a finished run with exit(0) (every failure leaves
    // through _Exit); the layer takes an exit with the toolkit still up for
    // the X server going away and ends with 1, and tearing Qt down this
    // late crashes in its own statics. A finished run is a success.
    std::atexit([] {
        std::fflush(nullptr);
        std::_Exit(0);
    });
}
