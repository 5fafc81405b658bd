// What the user is told about a profile file that the clock will not use
// (a link planted by another user, something that is not a plain file, a
// lock file that cannot be taken): once for each file and reason, by the
// message loop, which shows them when it is next idle.
#pragma once

#include <string>
#include <vector>

namespace win::kernel {

enum class ProfileRefusal {
    ForeignLink,  // a link of another user's in a directory everyone may write to
    NotAFile,     // the name holds a directory, a device, a FIFO...
    LockNotAFile, // the lock file beside it is not a plain file
};

// `path` is the name as the program's file is reached (the Windows
// directory's TIKWEL.INI), or the lock file's for LockNotAFile.
void NoteProfileRefusal(const std::string& path, ProfileRefusal why);

// The texts of the refusals not yet told, oldest first; each is told once.
std::vector<std::string> TakeProfileNotices();

// Forgets what was told and what is still to tell, as at the start: for
// tests that start over, in their library (testhooks.cpp).
void ResetProfileNoticesForTest();

} // namespace win::kernel
