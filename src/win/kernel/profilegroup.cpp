#include "win/kernel/profilegroup.h"

#include <map>
#include <string>

#include "win/kernel/filestore.h"
#include "win/kernel/followlinks.h"
#include "win/kernel/profilenotice.h"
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

std::optional<std::string> UsableProfileTarget(const std::string& path) {
    const FollowedPath followed = FollowProfilePath(path);
    switch (followed.Verdict) {
    case PathVerdict::Usable:
        return followed.Path;
    case PathVerdict::ForeignLink:
        NoteProfileRefusal(path, ProfileRefusal::ForeignLink);
        return std::nullopt;
    case PathVerdict::NotAFile:
        NoteProfileRefusal(path, ProfileRefusal::NotAFile);
        return std::nullopt;
    }
    return std::nullopt;
}

std::string ProfileLockName(const std::string& base) {
    return "." + base + ".lock";
}

std::string ProfileLockPath(const std::string& target) {
    return DirectoryOf(target) + "/" + ProfileLockName(BaseOf(target));
}

GroupLock ProfileLockOfGroup(const std::string& lockPath) {
    auto it = HeldLocks().find(lockPath);
    if (it == HeldLocks().end() || !it->second.second)
        return GroupLock::None;
    // Each write of a group that missed the lock would wait again; the
    // group's writes fail at once instead, and the next occasion tries anew.
    return it->second.second->Held() ? GroupLock::Held : GroupLock::Missed;
}

TProfileGroup::TProfileGroup(LPCSTR file) : State_(std::make_unique<TState>()) {
    if (file == nullptr || file[0] == '\0')
        return;
    std::string path = ProfilePath(file);
    // Nothing to hold where the directory cannot be made: every write in
    // the group will fail on its own and say so.
    if (!MakeDirectories(DirectoryOf(path)))
        return;
    const std::optional<std::string> target = UsableProfileTarget(path);
    if (!target || !MakeDirectories(DirectoryOf(*target)))
        return;
    State_->LockPath = ProfileLockPath(*target);
    auto& entry = HeldLocks()[State_->LockPath];
    if (entry.first++ == 0) {
        TDirectory dir(DirectoryOf(*target));
        const std::string name = BaseOf(*target);
        entry.second = std::make_unique<FileLock>(dir, ProfileLockName(name), name);
        if (entry.second->Refused())
            NoteProfileRefusal(State_->LockPath, ProfileRefusal::LockNotAFile);
    }
}

TProfileGroup::~TProfileGroup() {
    if (State_->LockPath.empty())
        return;
    auto it = HeldLocks().find(State_->LockPath);
    if (it != HeldLocks().end() && --it->second.first == 0)
        HeldLocks().erase(it);
}

} // namespace win::kernel
