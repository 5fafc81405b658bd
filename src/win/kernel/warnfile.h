// Where the warnings go: the file TICKWELL_WARN names, opened at the first
// warning, or the one the tests' library chooses (OpenWarnings).
#pragma once

namespace win::kernel {

// "-": stderr; null or empty: nowhere. Closes a file opened before.
void OpenWarnFile(const char* path);

} // namespace win::kernel
