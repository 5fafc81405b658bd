// The ends that come from the X server rather than from the program: its
// connection broken (the server died), or one of the clock's windows
// destroyed by another client.
#pragma once

namespace win::toolkit {

// Once the QApplication is up. Ends the process with status 1 when the
// connection to the X server breaks, whatever loop runs then; hands a
// window that another client destroyed to USER as gone.
void WatchDisplay();

} // namespace win::toolkit
