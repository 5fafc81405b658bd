/*
 * Walks a path one part at a time, keeping the link-free directory reached so far and a queue of
 * the parts still to walk. A link's target goes to the front of that queue, so links inside a
 * target pass through the same loop and the same ownership check. The walk ends at a part that is
 * missing or refused, or when the queue runs empty, and the path reached is returned with a
 * verdict.
 */
#include "win/kernel/followlinks.h"

#include <climits>
#include <deque>
#include <unistd.h>

namespace win::kernel {

namespace {

// The kernel's own limit on the links one lookup may follow.
constexpr int MaxLinks = 40;

std::string Join(const std::string& dir, const std::string& name) {
    return dir == "/" ? "/" + name : dir + "/" + name;
}

std::string ParentOf(const std::string& dir) {
    const size_t slash = dir.rfind('/');
    return slash == 0 || slash == std::string::npos ? "/" : dir.substr(0, slash);
}

// Pushes the parts of `path` in front of what is still to be walked.
void PushParts(std::deque<std::string>& parts, const std::string& path) {
    std::deque<std::string> mine;
    size_t pos = 0;
    // Empty parts are dropped, so "/a//b/" gives "a" and "b". The last step sets pos to one past
    // the size, which ends the loop.
    while (pos <= path.size()) {
        size_t end = path.find('/', pos);
        if (end == std::string::npos)
            end = path.size();
        if (end > pos)
            mine.push_back(path.substr(pos, end - pos));
        pos = end + 1;
    }
    parts.insert(parts.begin(), mine.begin(), mine.end());
}

std::string JoinRest(std::string path, const std::deque<std::string>& parts) {
    for (const std::string& part : parts)
        path = Join(path, part);
    return path;
}

} // namespace

bool MayFollowLink(const struct stat& link, const struct stat& directory, uid_t follower) {
    const bool shared = (directory.st_mode & S_ISVTX) != 0 && (directory.st_mode & S_IWOTH) != 0;
    return !shared || link.st_uid == follower || link.st_uid == directory.st_uid;
}

FollowedPath FollowProfilePath(const std::string& path) {
    std::deque<std::string> parts;
    std::string resolved = "/";
    if (path.empty() || path[0] != '/') {
        char cwd[PATH_MAX];
        if (::getcwd(cwd, sizeof cwd) != nullptr)
            resolved = cwd;
    }
    PushParts(parts, path);
    int links = 0;
    while (!parts.empty()) {
        const std::string part = parts.front();
        parts.pop_front();
        if (part == ".")
            continue;
        if (part == "..") {
            // Cutting the text is enough because resolved holds no links: "/a/b" becomes "/a", and
            // "/a" or "/" becomes "/".
            resolved = ParentOf(resolved);
            continue;
        }
        const std::string candidate = Join(resolved, part);
        struct stat st {};
        if (::lstat(candidate.c_str(), &st) != 0) {
            // Not there (yet): a write makes the rest as the path says.
            return {JoinRest(candidate, parts), PathVerdict::Usable};
        }
        if (!S_ISLNK(st.st_mode)) {
            if (parts.empty())
                return {candidate,
                        S_ISREG(st.st_mode) ? PathVerdict::Usable : PathVerdict::NotAFile};
            resolved = candidate;
            continue;
        }
        struct stat dir {};
        if (::stat(resolved.c_str(), &dir) != 0 || !MayFollowLink(st, dir, ::geteuid()))
            return {JoinRest(candidate, parts), PathVerdict::ForeignLink};
        char target[PATH_MAX];
        const ssize_t n = ::readlink(candidate.c_str(), target, sizeof target - 1);
        // The count spans the whole walk, nested links included, so links that point at each other
        // end here at the 41st.
        if (n <= 0 || ++links > MaxLinks)
            return {JoinRest(candidate, parts), PathVerdict::NotAFile};
        target[n] = '\0';
        // A relative target goes on from the directory that holds the link, so resolved changes
        // only for an absolute one.
        if (target[0] == '/')
            resolved = "/";
        PushParts(parts, target);
    }
    // The path named a directory (or the root) itself.
    return {resolved, PathVerdict::NotAFile};
}

} // namespace win::kernel
