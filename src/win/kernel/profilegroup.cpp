#include "win/kernel/profilegroup.h"

#include <map>
#include <string>

#include "win/kernel/filestore.h"
#include "win/kernel/profilelock.h"
#include "win/kernel/windir.h"

namespace win::kernel {

namespace {

// Lock files this process holds for a group, with how many groups hold
// each. A write inside a group must not lock again: a second flock on
// another descriptor of the same file would wait for ourselves.
std::map<std::string, std::pair<int, std::unique_ptr<FileLock>>>& HeldLocks() {
    static std::map<std::string, std::pair<int, std::unique_ptr<FileLock>>> held;
    return held;
}

} // namespace

struct TProfileGroup::TState {
    std::string LockPath;
};

std::string ProfileLockPath(const std::string& target) {
    std::string dir = DirectoryOf(target);
    size_t slash = target.rfind('/');
    std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    return dir + "/." + base + ".lock";
}

bool ProfileLockHeldByGroup(const std::string& lockPath) {
    auto it = HeldLocks().find(lockPath);
    return it != HeldLocks().end() && it->second.second && it->second.second->Held();
}

TProfileGroup::TProfileGroup(LPCSTR file) : State_(std::make_unique<TState>()) {
    if (file == nullptr || file[0] == '\0')
        return;
    std::string path = ProfilePath(file);
    // Nothing to hold where the directory cannot be made: every write in
    // the group will fail on its own and say so.
    if (!MakeDirectories(DirectoryOf(path)))
        return;
    std::string target = ResolveWriteTarget(path);
    if (!MakeDirectories(DirectoryOf(target)))
        return;
    State_->LockPath = ProfileLockPath(target);
    auto& entry = HeldLocks()[State_->LockPath];
    if (entry.first++ == 0)
        entry.second = std::make_unique<FileLock>(State_->LockPath);
}

TProfileGroup::~TProfileGroup() {
    if (State_->LockPath.empty())
        return;
    auto it = HeldLocks().find(State_->LockPath);
    if (it != HeldLocks().end() && --it->second.first == 0)
        HeldLocks().erase(it);
}

} // namespace win::kernel
