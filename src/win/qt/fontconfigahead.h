// The font configuration read ahead. The first font a program asks for
// makes the toolkit read the whole font configuration (its XML files, then
// an entry for every installed font): for a digital face, most of the time
// from the window's mapping to its first picture. A thread reads it while
// the window is still being made and mapped.
#pragma once

namespace win::qt {

// At start-up, before the toolkit is.
void StartReadingFontConfig();
// Before the first font: waits for the thread, so that the configuration
// is never read twice at once. Costs nothing once it is done.
void AwaitFontConfig();

} // namespace win::qt
