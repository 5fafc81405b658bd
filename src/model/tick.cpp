#include "model/tick.h"

namespace {

TickOutcome Partial(short chars) {
    return {TickChange::Partial, chars};
}

} // namespace

TickOutcome ClassifyTick(ClockTime& current, const ClockTime& sample, BOOL showSeconds) {
    if (!showSeconds)
        current.Second = sample.Second;
    if (sample.Hour == current.Hour && sample.Minute == current.Minute &&
        sample.Second == current.Second)
        return {TickChange::None, -1};
    // The highest field that differs decides, so a late tick or a clock set
    // back is classified like any other change.
    if (sample.Hour != current.Hour) {
        if (TwelveHour(sample.Hour) / 10 != TwelveHour(current.Hour) / 10)
            return {TickChange::Full, -1}; // one hour digit becomes two, or back
        return Partial(7);
    }
    if (sample.Minute != current.Minute)
        return Partial(sample.Minute / 10 != current.Minute / 10 ? 5 : 4);
    return Partial(sample.Second / 10 != current.Second / 10 ? 2 : 1);
}
