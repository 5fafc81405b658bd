// What tests put in place of what the kernel finds: the clock, the
// module's path, a watcher of the profile calls. Only the tests' library
// (testhooks.cpp) sets them; in the program each stays empty, and the
// kernel looks at it once, under its lock, where it is read. The locks:
// a kernel call may come from another thread than the test's (check.h).
#pragma once

#include <functional>
#include <mutex>
#include <string>

#include "win/kernel/profiletrace.h"
#include "win/kernel/timesource.h"

namespace win::kernel {

inline std::mutex TimeSourceMutex;
inline TimeSource TestTimeSource; // empty: the system's clock

inline std::mutex ModulePathMutex;
inline std::string TestModulePath; // empty: the executable's own

inline std::mutex ProfileTraceMutex;
inline std::function<void(const ProfileAccess&)> TestProfileTrace; // empty: none

} // namespace win::kernel
