// Which session bus the toolkit's accessibility bridge may use, decided
// before it looks for one, so that bringing up the clock never waits on a
// bus nor starts one.
#pragma once

namespace win::toolkit {

// Before the application object exists. With no session bus address the
// bus library would launch a bus daemon of its own through X11 (seconds
// before the first window, and a daemon that outlives the clock): the
// session's socket in XDG_RUNTIME_DIR is named when there is one, and
// otherwise an address that fails at once, for this process only.
void ChooseSessionBus();

} // namespace win::toolkit
