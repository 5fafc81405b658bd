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

// The file that a write to `path` must replace: a symbolic link (even a
// dangling one) is followed to its target, so the link itself stays a link.
std::string ResolveWriteTarget(const std::string& path);

// An exclusive flock on `lockPath`, held for the object's lifetime.
class FileLock {
public:
    explicit FileLock(const std::string& lockPath);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// False for an existing file that is read-only (by its mode bits, even for
// root, as Windows' read-only attribute) or not writable by us.
bool MayReplace(const std::string& target);

// Writes a temporary file next to `target`, syncs it and renames it over the
// target: a reader or a crash sees the old file or the new one, never a mix.
// The existing file's permission bits are kept. On failure the target is
// untouched and the temporary file is gone.
bool ReplaceFileAtomically(const std::string& target, std::string_view content);

// Deletes the temporary files that writers of `target` killed mid-write left
// behind. Only while holding the file's lock: then no live writer has one.
void RemoveStaleTemporaries(const std::string& target);

} // namespace win::kernel
