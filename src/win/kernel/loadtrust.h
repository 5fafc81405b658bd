// Whether WIN.INI's load line may start programs at login. It starts them
// as the user, so it counts only when no one else could have written it:
// the file is the user's (or root's) and no one else may write in its
// directory. Otherwise the user's own autostart entry alone decides.
#pragma once

#include <string>
#include <sys/stat.h>

namespace win::kernel {

// `file` is WIN.INI as found (lstat, links resolved), `directory` the
// directory that holds it; `exists` false when there is no file yet.
bool MayStartPrograms(bool exists, const struct stat& file, const struct stat& directory,
                      uid_t user);

// The rule applied to the Windows directory's WIN.INI now.
bool WinIniMayStartPrograms();

} // namespace win::kernel
