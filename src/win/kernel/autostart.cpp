#include "win/kernel/autostart.h"

#include <cstdlib>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "win/kernel/filestore.h"
#include "win/kernel/initext.h"
#include "win/kernel/module.h"
#include "win/kernel/windir.h"

namespace win::kernel {

namespace {

constexpr std::string_view OwnerKey = "X-Tickwell-Owned";

std::string_view FileNamePart(std::string_view path) {
    size_t sep = path.find_last_of("/\\");
    return sep == std::string_view::npos ? path : path.substr(sep + 1);
}

bool IsValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t extra = 0;
        if (c < 0x80)
            extra = 0;
        else if ((c & 0xE0) == 0xC0 && c >= 0xC2)
            extra = 1;
        else if ((c & 0xF0) == 0xE0)
            extra = 2;
        else if ((c & 0xF8) == 0xF0 && c <= 0xF4)
            extra = 3;
        else
            return false;
        if (s.size() - i - 1 < extra)
            return false;
        for (size_t k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        i += extra + 1;
    }
    return true;
}

// Desktop entries are UTF-8 and have no way to spell most control
// characters; a path holding one cannot be put into an Exec line.
bool IsExpressible(std::string_view path) {
    for (char c : path)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r')
            return false;
    return !path.empty() && IsValidUtf8(path);
}

std::optional<std::string> EntryText(const std::string& modulePath) {
    if (!IsExpressible(modulePath))
        return std::nullopt;
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Tickwell\n"
           "Comment=The clock, started at login because WIN.INI's load line names it\n"
           "Exec=" +
           DesktopExecValue(modulePath) +
           "\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n" +
           std::string(OwnerKey) + "=true\n";
}

bool CarriesOurMarker(std::string_view text) {
    std::string_view group;
    for (const IniLine& line : SplitIni(text)) {
        if (line.Kind == IniLineKind::Section)
            group = line.Name;
        else if (line.Kind == IniLineKind::Key && group == "Desktop Entry" &&
                 line.Name == OwnerKey && line.Value == "true")
            return true;
    }
    return false;
}

} // namespace

std::string AutostartPath() {
    std::string config = ConfigHome();
    return config.empty() ? std::string() : config + "/autostart/tickwell.desktop";
}

bool LoadLineNamesModule(std::string_view loadLine, std::string_view modulePath) {
    std::string_view ours = FileNamePart(modulePath);
    if (ours.empty())
        return false;
    size_t pos = 0;
    while (pos < loadLine.size()) {
        size_t end = loadLine.find_first_of(" \t", pos);
        if (end == std::string_view::npos)
            end = loadLine.size();
        if (end > pos && EqualNoCase(FileNamePart(loadLine.substr(pos, end - pos)), ours))
            return true;
        pos = end + 1;
    }
    return false;
}

std::string DesktopExecValue(std::string_view modulePath) {
    // First the Exec line's own quoting: the path as one double-quoted
    // argument, with the four characters that are special inside quotes
    // escaped, and '%' doubled so that it is not taken for a field code.
    std::string exec = "\"";
    for (char c : modulePath) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            exec += '\\';
        if (c == '%')
            exec += '%';
        exec += c;
    }
    exec += "\" --autostart";
    // Then the escapes that every string value of the file goes through.
    std::string value;
    for (char c : exec) {
        switch (c) {
        case '\\':
            value += "\\\\";
            break;
        case '\n':
            value += "\\n";
            break;
        case '\t':
            value += "\\t";
            break;
        case '\r':
            value += "\\r";
            break;
        default:
            value += c;
            break;
        }
    }
    return value;
}

void SyncAutostart(std::string_view loadLine) {
    std::string module = ModulePath();
    std::string path = AutostartPath();
    if (module.empty() || path.empty())
        return;

    struct stat st {};
    bool exists = ::lstat(path.c_str(), &st) == 0;
    std::string current;
    if (exists) {
        // A link, a directory, or a file without our marker was put there
        // by someone else: it is theirs.
        if (!S_ISREG(st.st_mode) || ReadWholeFile(path, current) != ReadStatus::Ok ||
            !CarriesOurMarker(current))
            return;
    }

    if (!LoadLineNamesModule(loadLine, module)) {
        if (exists)
            ::unlink(path.c_str());
        return;
    }
    std::optional<std::string> text = EntryText(module);
    // FIXME: a module path that a desktop entry cannot spell gets no entry.
    if (!text || (exists && current == *text))
        return;
    if (MakeDirectories(DirectoryOf(path)))
        ReplaceFileAtomically(path, *text);
}

} // namespace win::kernel
