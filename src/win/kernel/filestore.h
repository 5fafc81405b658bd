// Whole-file reads and crash-safe whole-file replacement, shared by the
// profile files and the autostart entry.
#pragma once

#include <string>
#include <string_view>

namespace win::kernel {

// Files larger than this are not ours to parse; they read as unreadable.
inline constexpr size_t MaxFileBytes = 64u << 20;

enum class ReadStatus { Ok, Missing, Failed };
// Only regular files are read; a directory, a FIFO or a device is Failed.
ReadStatus ReadWholeFile(const std::string& path, std::string& content);

// mkdir -p; true when the directory exists afterwards.
bool MakeDirectories(const std::string& dir);
std::string DirectoryOf(const std::string& path);
std::string BaseOf(const std::string& path);

// A directory opened once for one write. Every step of the write (the lock,
// the read, the temporary file, the rename, the clean-up) goes relative to
// it, so that a directory renamed or swapped meanwhile gets the whole write
// or none of it, and never a temporary file that nobody removes.
class TDirectory {
public:
    explicit TDirectory(const std::string& path);
    ~TDirectory();
    TDirectory(const TDirectory&) = delete;
    TDirectory& operator=(const TDirectory&) = delete;
    bool Opened() const { return fd_ >= 0; }
    int Fd() const { return fd_; }

private:
    int fd_ = -1;
};

// Where `name` in the opened directory is not a regular file (a link
// planted there, say), the read fails rather than follow it.
ReadStatus ReadWholeFileAt(const TDirectory& dir, const std::string& name, std::string& content);

// How long a writer waits for a lock that someone else holds. The clock
// writes from its one thread, between ticks: it must go on ticking and
// answering whoever holds the lock, a stopped process included.
inline constexpr int LockWaitMilliseconds = 250;

// An exclusive flock on the lock file `name` beside the file `guarded`,
// held for the object's lifetime, or not held at all when someone else
// keeps it longer than LockWaitMilliseconds. A lock file is its owner's
// only (0600), and belongs to whoever owns the file it guards.
class FileLock {
public:
    FileLock(const TDirectory& dir, const std::string& name, const std::string& guarded);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool Held() const { return fd_ >= 0; }
    // The name is something else than a plain file (a FIFO, a device, a
    // link): it is never opened, and no write can lock the file it guards.
    bool Refused() const { return refused_; }

private:
    int fd_ = -1;
    bool refused_ = false;
};

// False for an existing file that is read-only (by its mode bits, even for
// root, as Windows' read-only attribute) or not writable by us.
bool MayReplaceAt(const TDirectory& dir, const std::string& name);

// Writes a temporary file beside `name`, syncs it and renames it over it: a
// reader or a crash sees the old file or the new one, never a mix. A new
// file gets the mode the umask leaves of 0666; a replaced file keeps its
// mode, owner and group, and where it cannot keep them (someone else's file,
// or one with other hard links that a rename would part from it) nothing
// is written. On failure the file is untouched and the temporary file gone.
bool ReplaceFileAt(const TDirectory& dir, const std::string& name, std::string_view content);
// The same for a path, in the directory it names.
bool ReplaceFileAtomically(const std::string& target, std::string_view content);

// Deletes the temporary files that writers of `name` killed mid-write left
// behind. Only while holding the file's lock: then no live writer has one.
// Only files it can tell for its own (by their name and their owner) go.
void RemoveStaleTemporariesAt(const TDirectory& dir, const std::string& name);
// A fresh name for a temporary file beside `name`, and the test for one.
std::string NewTemporaryName(const std::string& name);
bool IsTemporaryNameOf(std::string_view candidate, std::string_view name);

} // namespace win::kernel
