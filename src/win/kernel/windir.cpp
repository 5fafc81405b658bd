#include "win/kernel/windir.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace win::kernel {

namespace {

std::string HomeDirectory() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0')
        return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr)
        return pw->pw_dir;
    return "/tmp";
}

} // namespace

std::string WindowsDirectory() {
    if (const char* dir = std::getenv("TICKWELL_WINDIR"); dir != nullptr && dir[0] != '\0')
        return dir;
    // The base directory spec says a relative XDG_CONFIG_HOME is to be ignored.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && config[0] == '/')
        return std::string(config) + "/tickwell";
    return HomeDirectory() + "/.config/tickwell";
}

std::string ProfilePath(const char* fileName) {
    std::string name = fileName != nullptr ? fileName : "";
    // A name with a directory in it is a path already, as on Windows.
    if (name.find('/') != std::string::npos)
        return name;
    return WindowsDirectory() + "/" + name;
}

} // namespace win::kernel
