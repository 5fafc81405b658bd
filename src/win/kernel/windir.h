// Where "the Windows directory" is on this system.
#pragma once

#include <string>

namespace win::kernel {

// $XDG_CONFIG_HOME when absolute, else ~/.config (from $HOME, else the
// password database); empty when there is no home.
std::string ConfigHome();
// $TICKWELL_WINDIR, else $XDG_CONFIG_HOME/tickwell, else ~/.config/tickwell.
std::string WindowsDirectory();
// The full path of a profile file named without a directory.
std::string ProfilePath(const char* fileName);

} // namespace win::kernel
