// The freedesktop side of WIN.INI's load line: while the line names this
// program, an autostart entry that the layer owns starts it at login.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace win::kernel {

// $XDG_CONFIG_HOME/autostart/tickwell.desktop (or ~/.config/autostart/...).
std::string AutostartPath();

// True when a space-delimited entry of `loadLine` has the same file name as
// `modulePath` (letter case aside; '/' and '\' both separate directories).
bool LoadLineNamesModule(std::string_view loadLine, std::string_view modulePath);
// The first such entry, as the line spells it.
std::optional<std::string> EntryNamingModule(std::string_view loadLine, std::string_view modulePath);

// The Exec value that runs `programPath` with --autostart, quoted and
// escaped so that the desktops' launchers (GLib's, KDE's) run that very
// file, whatever the path holds.
std::string DesktopExecValue(std::string_view programPath);

enum class AutostartSync {
    // Reading the load line, as every start does: a desktop's switch-off of
    // the entry (Hidden, X-GNOME-Autostart-enabled=false, or the entry
    // deleted after we wrote it) stays as the user left it.
    Read,
    // The program wrote the load line, on the user's word in its dialog:
    // the entry is made to start the program again, wherever it was off.
    Write,
};

// Writes, edits or removes our entry to match the load line, rewriting it
// only where what it must say changed. A file at that path that we did not
// write is never touched.
void SyncAutostart(std::string_view loadLine, AutostartSync when);

// The load line as the session honours it at login: without this
// program's entries while its autostart entry is switched off, gone, or
// could not be written. Unchanged where no entry of ours could speak for it.
std::string SessionLoadLine(std::string_view loadLine);

} // namespace win::kernel
