// The once-a-second tick: decide what changed and have the face redraw it.
#include "window/tickwell.h"

#include "model/clocktime.h"
#include "model/settings.h"
#include "model/tick.h"
#include "win/windows.h"

void TTickwell::WMTimer(RTMessage msg) {
    const ClockTime sample = SampleClockTime();
    const TickOutcome outcome = ClassifyTick(CurrentTime, sample, ClockSettings.ShowSeconds);
    if (outcome.Change == TickChange::None)
        return;
    if (outcome.Change == TickChange::Full) {
        // The text may gain or lose a digit: fit a new font and redraw it all
        // before the incremental paint below.
        ChangedChars = -1;
        if (NumbersFont) {
            DeleteObject(NumbersFont);
            NumbersFont = nullptr;
        }
        CurrentTime = sample;
        InvalidateRect(HWindow, nullptr, TRUE);
        SendMessage(HWindow, WM_PAINT, 0, 0);
    } else {
        ChangedChars = outcome.ChangedChars;
    }
    CurrentTime = sample;
    // The tick's paint validates the window, so this does not repaint twice.
    InvalidateRect(HWindow, nullptr, TRUE);
    SendMessage(HWindow, WM_CLOCKTICK, 0, 0);
}
