// tickwell_tickcount FACE WIDTH HEIGHT: one minute of ticks (10:15:01 to
// 10:16:00, the minute's change included) on the real layer, offscreen,
// with callgrind's collection on for the ticks alone. Run under
//   valgrind --tool=callgrind --instr-atstart=no tickwell_tickcount ...
// and divide the instructions by 60 for the cost of a tick: a count that
// a busy machine does not change, so that sizes compare run to run.
// FACE is 1 (analog) or 2 (digital); seconds are shown.
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>

#include "bench/benchclock.h"
#include "win/toolkit/platform.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s FACE WIDTH HEIGHT\n", argv[0]);
        return 2;
    }
    const int face = std::atoi(argv[1]), w = std::atoi(argv[2]), h = std::atoi(argv[3]);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    win::qt::StartPlatform(argc, argv);
    int status = 0;
    {
        bench::TBenchClock clock(face, true, w, h);
        if (!clock.Ok()) {
            std::fprintf(stderr, "no window\n");
            status = 1;
        } else {
            // A minute first, so that the fonts and glyphs a digital face
            // learns in its first minute are learnt, as in a clock that runs.
            clock.PaintAt(bench::At(10, 14, 0));
            for (int s = 1; s <= 60; ++s)
                clock.TimerAt(bench::At(10, 14, 0) + s * 1000LL);
            CALLGRIND_START_INSTRUMENTATION;
            for (int s = 1; s <= 60; ++s)
                clock.TimerAt(bench::At(10, 15, 0) + s * 1000LL);
            CALLGRIND_STOP_INSTRUMENTATION;
            win::user::TakePushedRectsForTest();
        }
    }
    win::qt::StopPlatform();
    return status;
}
