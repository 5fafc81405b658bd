#include "win/kernel/windir.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace win::kernel {

std::string ConfigHome() {
    // The base directory spec says a relative XDG_CONFIG_HOME is to be ignored.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && config[0] == '/')
        return config;
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0')
        return std::string(home) + "/.config";
    if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr)
        return std::string(pw->pw_dir) + "/.config";
    return {};
}

std::string WindowsDirectory() {
    if (const char* dir = std::getenv("TICKWELL_WINDIR"); dir != nullptr && dir[0] != '\0')
        return dir;
    // Without a home the profiles still need a place; the autostart entry
    // would rather not be written at all.
    const std::string config = ConfigHome();
    return (config.empty() ? std::string("/tmp/.config") : config) + "/tickwell";
}

std::string ProfilePath(const char* fileName) {
    std::string name = fileName != nullptr ? fileName : "";
    // A name with a directory in it is a path already, as on Windows.
    if (name.find('/') != std::string::npos)
        return name;
    return WindowsDirectory() + "/" + name;
}

} // namespace win::kernel
