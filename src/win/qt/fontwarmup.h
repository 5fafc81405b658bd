// The font configuration read on a thread of its own while the program
// makes its window: fontconfig's files take some 3 ms and the toolkit's
// font database another one, which a digital face would otherwise spend
// between its window's map and its first picture, and which the toolkit's
// teardown spends at the end when nothing read them earlier (it asks
// fontconfig for the configuration it is about to free).
#pragma once

namespace win::toolkit {

// Once the application object exists (the database is the toolkit's).
// Started any earlier, the thread slows the toolkit's own start by more
// than it saves: both map files and fault pages at once.
void StartFontWarmUp();
// Before the GUI thread's first font, and before the application object
// goes: waits for the thread, so that nothing is read twice and nothing
// is read from a database being torn down. At once when none was started.
void WaitFontWarmUp();

} // namespace win::toolkit
