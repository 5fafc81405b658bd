// The freedesktop side of WIN.INI's load line: while the line names this
// program, an autostart entry that the layer owns starts it at login.
#pragma once

#include <string>
#include <string_view>

namespace win::kernel {

// $XDG_CONFIG_HOME/autostart/tickwell.desktop (or ~/.config/autostart/...).
std::string AutostartPath();

// True when a space-delimited entry of `loadLine` has the same file name as
// `modulePath` (letter case aside; '/' and '\' both separate directories).
bool LoadLineNamesModule(std::string_view loadLine, std::string_view modulePath);

// The Exec value that runs `modulePath` with --autostart, quoted and escaped
// as the Desktop Entry Specification asks, whatever the path holds.
std::string DesktopExecValue(std::string_view modulePath);

// Writes or removes our entry to match the load line. A file at that path
// that we did not write is never touched.
void SyncAutostart(std::string_view loadLine);

} // namespace win::kernel
