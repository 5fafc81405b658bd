// What can keep the clock from starting at all, told in one line: too few
// file descriptors, an X display that cannot be opened. Each ends the
// process with status 1, no core, no toolkit message.
#pragma once

#include <string>

namespace win::toolkit {

// Before the toolkit makes its first descriptor: below the number the
// clock needs, raises the soft limit when the hard one allows, else says
// so and ends.
void CheckDescriptors();

// Held while the toolkit starts (the QApplication is made): its messages
// wait, and come out once it has started; a fatal one (the platform could
// not start) becomes one line saying which display failed and why.
class ToolkitStartGuard {
public:
    explicit ToolkitStartGuard(const char* display);
    ~ToolkitStartGuard();
    ToolkitStartGuard(const ToolkitStartGuard&) = delete;
    ToolkitStartGuard& operator=(const ToolkitStartGuard&) = delete;
};

// Why the X display cannot be opened ("no X server is running on it
// ..."), or empty when it opens now.
std::string WhyDisplayFails(const char* display);

} // namespace win::toolkit
