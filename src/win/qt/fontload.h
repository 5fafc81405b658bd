// The font database, read on a thread of its own while the first window
// is made and mapped.
#pragma once

namespace win::qt {

// Starts reading the system's fonts (once the application exists); a first
// font asked for before it is done waits for it.
void StartLoadingFonts();
// Waits for it; before the application goes.
void FinishLoadingFonts();

} // namespace win::qt
