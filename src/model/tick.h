// The once-a-second decision: did the shown time change, and how much of
// the digital text must be redrawn.
#pragma once

#include "model/clocktime.h"

enum class TickChange {
    None,    // nothing visible changed: store nothing, send nothing
    Partial, // ChangedChars trailing characters changed
    Full,    // the text may change its length: refit the font, repaint whole
};

struct TickOutcome {
    TickChange Change = TickChange::None;
    short ChangedChars = -1; // 1, 2, 4, 5, 7, or -1 with a full change
};

// Classifies `sample` against `current`. With seconds hidden it first copies
// the sample's Second into `current`, so that a change of the seconds alone
// is never seen. It does not store the sample: the caller does.
TickOutcome ClassifyTick(ClockTime& current, const ClockTime& sample, BOOL showSeconds);
