// Timers. A period of whole seconds is kept on the wall clock's second
// boundaries: each due time is worked out from the clock itself, not by
// adding periods, so a late wake-up, a suspend or a change of the clock
// never makes a clock show a second late, skip one or show one twice.
#include "win/user/windowops.h"

#include <algorithm>
#include <vector>

#include "win/kernel/check.h"
#include "win/kernel/kernel.h"
#include "win/kernel/timesource.h"
#include "win/user/observers.h"

namespace win::user {

std::vector<Timer>& Timers() {
    static auto* timers = new std::vector<Timer>;
    return *timers;
}

namespace {

// How long after the second boundary an aligned timer fires: enough for
// the clock to have turned, little enough to be invisible.
constexpr long long AlignOffset = 3;

UINT NextHandle = 0x4000;

// Aligned timers keep to the wall clock's seconds, which turn with the
// local clock's in every zone: no zone is looked up for them.
long long Now(const Timer& t) {
    return t.Aligned ? win::kernel::WallMilliseconds() : win::kernel::MonotonicMilliseconds();
}

long long FloorDiv(long long a, long long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

} // namespace

// The first boundary-plus-offset that comes a whole period after the
// boundary `now` belongs to.
long long NextAlignedDue(long long now, unsigned period) {
    long long seconds = period / 1000;
    return (FloorDiv(now - AlignOffset, 1000) + seconds) * 1000 + AlignOffset;
}

namespace {

void Reschedule(Timer& t) {
    long long now = Now(t);
    t.Due = t.Aligned ? NextAlignedDue(now, t.Period) : now + t.Period;
}

// The wall clock went back: a due time far ahead is worked out again.
// Takes the time the caller read: one reading a look.
void CheckJump(Timer& t, long long now) {
    if (t.Aligned && t.Due - now > static_cast<long long>(t.Period) + 1000)
        Reschedule(t);
}

} // namespace

void KillWindowTimers(HWND hwnd) {
    std::erase_if(Timers(), [hwnd](const Timer& t) { return t.Hwnd == hwnd; });
}

bool TakeDueTimer(MSG* msg, HWND filter, bool remove) {
    for (Timer& t : Timers()) {
        if (filter && t.Hwnd != filter)
            continue;
        const long long now = Now(t);
        CheckJump(t, now);
        if (now < t.Due)
            continue;
        msg->hwnd = t.Hwnd;
        msg->message = WM_TIMER;
        msg->wParam = t.Hwnd ? t.Id : t.Handle;
        msg->lParam = reinterpret_cast<LPARAM>(t.Proc);
        msg->time = GetTickCount();
        msg->pt = POINT{};
        // Taken: the next one is due from now, so at most one is ever pending.
        if (remove)
            Reschedule(t);
        return true;
    }
    return false;
}

int MillisecondsToNextTimer() {
    long long best = -1;
    for (Timer& t : Timers()) {
        const long long now = Now(t);
        CheckJump(t, now);
        long long wait = std::max(0LL, t.Due - now);
        // A wall-clock timer looks at the clock at least once a second, so
        // that a suspend or a clock change is noticed soon.
        if (t.Aligned)
            wait = std::min(wait, 1000LL);
        if (best < 0 || wait < best)
            best = wait;
    }
    return static_cast<int>(best);
}


} // namespace win::user

using namespace win::user;

UINT SetTimer(HWND hwnd, UINT id, UINT milliseconds, TIMERPROC proc) {
    WIN_CHECK_LAYER_THREAD();
    if (Observed.RefuseSetTimer && Observed.RefuseSetTimer())
        return 0;
    if (hwnd && !Find(hwnd))
        return 0;
    auto& timers = Timers();
    auto it = hwnd ? std::find_if(timers.begin(), timers.end(),
                                  [&](const Timer& t) { return t.Hwnd == hwnd && t.Id == id; })
                   : timers.end();
    if (it == timers.end()) {
        Timer t;
        t.Hwnd = hwnd;
        t.Id = id;
        // A window timer answers to its id; an id of 0 (allowed) and a
        // timer without a window get a handle of their own.
        if (hwnd && id != 0) {
            t.Handle = id;
        } else {
            do {
                t.Handle = NextHandle++;
                if (NextHandle > 0xFFFF)
                    NextHandle = 0x4000;
            } while (std::any_of(timers.begin(), timers.end(), [&](const Timer& o) { return o.Handle == t.Handle && o.Hwnd == hwnd; }));
        }
        timers.push_back(t);
        it = timers.end() - 1;
    }
    it->Period = std::max(milliseconds, 1u);
    it->Proc = proc;
    it->Aligned = it->Period >= 1000 && it->Period % 1000 == 0;
    Reschedule(*it);
    return it->Handle;
}

BOOL KillTimer(HWND hwnd, UINT id) {
    auto& timers = Timers();
    auto it = std::find_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.Hwnd == hwnd && t.Handle == id; });
    if (it == timers.end() && hwnd)
        it = std::find_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.Hwnd == hwnd && t.Id == id; });
    if (it == timers.end())
        return FALSE;
    timers.erase(it);
    return TRUE;
}
