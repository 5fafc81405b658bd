// Which file a profile name stands for when the directory that holds it
// (or one a link leads through) may be written by other users. A link is
// followed only where the kernel's own rule for such directories
// (fs.protected_symlinks) would follow it, and only a plain file is a
// profile: a link another user planted leads nowhere, and a device or a
// FIFO is never opened.
#pragma once

#include <string>
#include <sys/stat.h>
#include <sys/types.h>

namespace win::kernel {

enum class PathVerdict {
    Usable,      // a regular file, or nothing yet (a write creates it)
    ForeignLink, // a link of another user's in a sticky, world-writable directory
    NotAFile,    // a directory, a device, a FIFO, a socket
};

struct FollowedPath {
    std::string Path; // the file itself: links resolved, directories canonical
    PathVerdict Verdict = PathVerdict::Usable;
};

// The kernel's rule: a link in a directory that is sticky and writable by
// everyone is followed only by its owner, or when the directory's owner
// owns the link too.
bool MayFollowLink(const struct stat& link, const struct stat& directory, uid_t follower);

// Resolves every link along `path` (its directories' and its own) by that
// rule. A part of the path that does not exist yet ends the walk there.
FollowedPath FollowProfilePath(const std::string& path);

} // namespace win::kernel
