#include "win/kernel/loadtrust.h"

#include <cstring>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include "win/kernel/filestore.h"
#include "win/kernel/followlinks.h"
#include "win/kernel/kernel.h"
#include "win/kernel/windir.h"

namespace win::kernel {

namespace {

bool OwnedByUserOrRoot(const struct stat& st, uid_t user) {
    return st.st_uid == user || st.st_uid == 0;
}

// A group of the user's alone, as Debian makes one for each user (named
// like the user, no other members): a directory that group may write is
// still written by no one else.
bool GroupOfUserAlone(gid_t gid, uid_t user) {
    const passwd* pw = ::getpwuid(user);
    if (pw == nullptr || pw->pw_gid != gid)
        return false;
    const std::string name = pw->pw_name;
    const group* gr = ::getgrgid(gid);
    if (gr == nullptr || name != gr->gr_name)
        return false;
    for (char** member = gr->gr_mem; member != nullptr && *member != nullptr; ++member)
        if (name != *member)
            return false;
    return true;
}

} // namespace

bool MayStartPrograms(bool exists, const struct stat& file, const struct stat& directory,
                      uid_t user) {
    if (exists && (!S_ISREG(file.st_mode) || !OwnedByUserOrRoot(file, user)))
        return false;
    if (!OwnedByUserOrRoot(directory, user) || (directory.st_mode & S_IWOTH) != 0)
        return false;
    return (directory.st_mode & S_IWGRP) == 0 || GroupOfUserAlone(directory.st_gid, user);
}

bool WinIniMayStartPrograms() {
    const FollowedPath followed = FollowProfilePath(ProfilePath("WIN.INI"));
    if (followed.Verdict != PathVerdict::Usable)
        return false;
    struct stat file {};
    const bool exists = ::lstat(followed.Path.c_str(), &file) == 0;
    struct stat directory {};
    if (::stat(DirectoryOf(followed.Path).c_str(), &directory) != 0)
        return !exists; // no directory yet: what the clock writes will be its own
    return MayStartPrograms(exists, file, directory, ::geteuid());
}

} // namespace win::kernel

BOOL LoadLineStartsPrograms() {
    return win::kernel::WinIniMayStartPrograms() ? TRUE : FALSE;
}
