// What one tick and one full paint cost on the real layer, and how many
// pixels each sends to the screen next to how many it really changes there.
//
// Counters of each benchmark (one run of the paint, measured before the
// timed loop):
//   pushes      rectangles handed to the toolkit
//   px_pushed   their area
//   px_changed  pixels of the window's image that differ afterwards: the
//               least any push could send
//   px_box      the one rectangle around those: the least a single push could
//               send
//   bands, px_bands  rectangles of whole rows that would carry the changed
//               pixels alone (rows merged while under 1.5 times their
//               changes), and their area: what pushing a region could reach
//   push_ratio  px_pushed / px_changed (the target is 2 or less)
#include <benchmark/benchmark.h>

#include "bench/benchclock.h"

namespace {

using bench::At;
using bench::TBenchClock;
using bench::TPushFigures;

constexpr int Analog = 1;
constexpr int Digital = 2;

void Report(benchmark::State& state, const TPushFigures& f) {
    state.counters["pushes"] = double(f.Pushes);
    state.counters["px_pushed"] = double(f.PixelsPushed);
    state.counters["px_changed"] = double(f.PixelsChanged);
    state.counters["px_box"] = double(f.ChangedBox);
    state.counters["bands"] = double(f.Bands);
    state.counters["px_bands"] = double(f.BandPixels);
    state.counters["push_ratio"] =
        f.PixelsChanged ? double(f.PixelsPushed) / double(f.PixelsChanged) : 0.0;
}

// One tick from `from` to `to`: the face is painted at `from`, the tick is
// measured once for its pixels, then timed over and over, each run starting
// from the clock's memory of `from` (the work is the same whichever picture
// the screen holds).
void RunTick(benchmark::State& state, int face, bool seconds, std::int64_t from, std::int64_t to) {
    TBenchClock clock(face, seconds, int(state.range(0)), int(state.range(1)));
    if (!clock.Ok()) {
        state.SkipWithError("no window");
        return;
    }
    clock.PaintAt(from);
    Report(state, clock.Measure([&] { clock.TimerAt(to); }));
    clock.PaintAt(from);
    for (auto _ : state) {
        clock.Rewind(from);
        clock.TimerAt(to);
    }
    win::user::TakePushedRectsForTest();
}

// Seconds hidden: every tick but one a minute finds nothing to show.
void BM_TickNothingVisible(benchmark::State& state) {
    TBenchClock clock(Digital, false, int(state.range(0)), int(state.range(1)));
    if (!clock.Ok()) {
        state.SkipWithError("no window");
        return;
    }
    clock.PaintAt(At(10, 15, 0));
    Report(state, clock.Measure([&] { clock.TimerAt(At(10, 15, 1)); }));
    int second = 1;
    for (auto _ : state) {
        second = second % 58 + 1;
        clock.TimerAt(At(10, 15, second));
    }
}

void BM_DigitalTickLastDigit(benchmark::State& state) {
    RunTick(state, Digital, true, At(10, 15, 31), At(10, 15, 32));
}

void BM_DigitalTickMinute(benchmark::State& state) {
    RunTick(state, Digital, true, At(10, 15, 59), At(10, 16, 0));
}

void BM_DigitalTickMinuteNoSeconds(benchmark::State& state) {
    RunTick(state, Digital, false, At(10, 15, 59), At(10, 16, 0));
}

// 9:59:59 to 10:00:00: the text grows a digit, so the tick refits the font
// and repaints whole before its own paint.
void BM_DigitalTickHourDigit(benchmark::State& state) {
    RunTick(state, Digital, true, At(9, 59, 59), At(10, 0, 0));
}

void BM_AnalogTickSecond(benchmark::State& state) {
    RunTick(state, Analog, true, At(10, 15, 31), At(10, 15, 32));
}

void BM_AnalogTickMinute(benchmark::State& state) {
    RunTick(state, Analog, true, At(10, 15, 59), At(10, 16, 0));
}

// A full paint at 10:15:30 over the face of the second before, measured
// once for its pixels, then timed; `prepare` runs before every paint.
template <typename F>
void RunPaint(benchmark::State& state, int face, F prepare) {
    TBenchClock clock(face, true, int(state.range(0)), int(state.range(1)));
    if (!clock.Ok()) {
        state.SkipWithError("no window");
        return;
    }
    clock.PaintAt(At(10, 15, 29));
    Report(state, clock.Measure([&] {
        prepare();
        clock.PaintAt(At(10, 15, 30));
    }));
    for (auto _ : state) {
        prepare();
        clock.PaintAt(At(10, 15, 30));
    }
    win::user::TakePushedRectsForTest();
}

// With the font fitted anew, as after a resize or the configuration dialog.
void BM_DigitalFullPaint(benchmark::State& state) { RunPaint(state, Digital, ResetNumbersFont); }

// The same with the cached font: what every other WM_PAINT costs.
void BM_DigitalRepaint(benchmark::State& state) { RunPaint(state, Digital, [] {}); }

void BM_AnalogFullPaint(benchmark::State& state) { RunPaint(state, Analog, [] {}); }

// The sizes the whole-process comparison runs at.
void Sizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"w", "h"})->Args({150, 150})->Args({600, 600})->Args({1200, 1000});
}

BENCHMARK(BM_TickNothingVisible)->Apply(Sizes);
BENCHMARK(BM_DigitalTickLastDigit)->Apply(Sizes);
BENCHMARK(BM_DigitalTickMinute)->Apply(Sizes);
BENCHMARK(BM_DigitalTickMinuteNoSeconds)->Apply(Sizes);
BENCHMARK(BM_DigitalTickHourDigit)->Apply(Sizes);
BENCHMARK(BM_AnalogTickSecond)->Apply(Sizes);
BENCHMARK(BM_AnalogTickMinute)->Apply(Sizes);
BENCHMARK(BM_DigitalFullPaint)->Apply(Sizes);
BENCHMARK(BM_DigitalRepaint)->Apply(Sizes);
BENCHMARK(BM_AnalogFullPaint)->Apply(Sizes);

} // namespace
