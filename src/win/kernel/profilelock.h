// The lock file beside a profile file, shared by single writes and groups.
#pragma once

#include <string>

namespace win::kernel {

// The lock file's name beside the file named `base`.
std::string ProfileLockName(const std::string& base);
std::string ProfileLockPath(const std::string& target);

enum class GroupLock {
    None,   // no group of this process covers the file: lock it yourself
    Held,   // a group holds it: write without locking again
    Missed, // a group wanted it and someone else kept it: the write fails
};
GroupLock ProfileLockOfGroup(const std::string& lockPath);

} // namespace win::kernel
