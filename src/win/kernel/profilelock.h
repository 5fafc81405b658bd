// The lock file beside a profile file, shared by single writes and groups.
#pragma once

#include <string>

namespace win::kernel {

std::string ProfileLockPath(const std::string& target);
// True while a TProfileGroup of this process holds that lock.
bool ProfileLockHeldByGroup(const std::string& lockPath);

} // namespace win::kernel
