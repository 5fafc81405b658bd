// The module path behind GetModuleFileName, replaceable so that tests of the
// load line can play a program installed anywhere, under any name.
#pragma once

#include <string>

namespace win::kernel {

// The real path of the running executable, as the system reports it.
std::string ModulePath();
// A non-empty path replaces the real one; an empty one restores it (the
// tests' library only).
void SetModulePath(std::string path);

} // namespace win::kernel
