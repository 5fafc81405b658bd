// tickwell_tickcount FACE WIDTH HEIGHT: one minute of ticks (10:15:01 to
// 10:16:00, the minute's change included) on the real layer, offscreen,
// with callgrind's collection on for the ticks alone. Run under
//   valgrind --tool=callgrind --instr-atstart=no tickwell_tickcount ...
// and divide the instructions by 60 for the cost of a tick: a count that
// a busy machine does not change, so that sizes compare run to run.
// FACE is 1 (analog) or 2 (digital); seconds are shown.
//
// With a fourth argument, "cold", each tick starts with the caches
// emptied, as after a second asleep on a machine that others share, and
// only the ticks are collected. Run it with the cache simulation on
//   valgrind --tool=callgrind --cache-sim=yes --LL=33554432,16,64
//            --instr-atstart=no --collect-atstart=no
//            tickwell_tickcount FACE W H cold
// (one command line)
// and the last level's misses are the cache lines a tick brings in from
// memory, code and data, which after a sleep cost far more than the
// instructions around them.
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/benchclock.h"
#include "win/toolkit/platform.h"

int main(int argc, char** argv) {
    const bool cold = argc == 5 && std::strcmp(argv[4], "cold") == 0;
    if (argc != 4 && !cold) {
        std::fprintf(stderr, "usage: %s FACE WIDTH HEIGHT [cold]\n", argv[0]);
        return 2;
    }
    const int face = std::atoi(argv[1]), w = std::atoi(argv[2]), h = std::atoi(argv[3]);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    win::toolkit::StartPlatform(argc, argv);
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
            // Bigger than any cache the simulation is given.
            std::vector<unsigned char> elsewhere(cold ? std::size_t(64) << 20 : 0);
            CALLGRIND_START_INSTRUMENTATION;
            for (int s = 1; s <= 60; ++s) {
                if (cold) {
                    // Another program's second: every line of the caches
                    // taken, outside the collection.
                    for (std::size_t i = 0; i < elsewhere.size(); i += 64)
                        ++elsewhere[i];
                    CALLGRIND_TOGGLE_COLLECT;
                }
                clock.TimerAt(bench::At(10, 15, 0) + s * 1000LL);
                if (cold)
                    CALLGRIND_TOGGLE_COLLECT;
            }
            CALLGRIND_STOP_INSTRUMENTATION;
            win::user::TakePushedRectsForTest();
        }
    }
    win::toolkit::StopPlatform();
    return status;
}
