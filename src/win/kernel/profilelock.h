// The file a profile name stands for and the lock file beside it, shared
// by reads, single writes and groups.
#pragma once

#include <optional>
#include <string>

namespace win::kernel {

// The file that `path` stands for, its links followed where the kernel's
// rule allows; none (and the user told once) where the name is a link that
// may not be followed or something else than a plain file.
std::optional<std::string> UsableProfileTarget(const std::string& path);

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
