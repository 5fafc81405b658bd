#include "win/kernel/autostart.h"

#include <cstdlib>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "win/kernel/filestore.h"
#include "win/kernel/initext.h"
#include "win/kernel/loadtrust.h"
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

// A string value of the file: the freedesktop desktop entry escapes for
// the characters that a value cannot hold as they are.
std::string EscapeValue(std::string_view text) {
    std::string value;
    for (char c : text) {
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

// What the entry records of the load line it was written for, so that a
// later start can tell whether what it must say has changed.
constexpr std::string_view LoadEntryKey = "X-Tickwell-Load";

std::optional<std::string> EntryText(const std::string& program, const std::string& loadEntry) {
    if (!IsExpressible(program))
        return std::nullopt;
    // The note is for us only; an entry it cannot spell goes without it.
    const std::string note = IsExpressible(loadEntry)
                                 ? std::string(LoadEntryKey) + "=" + EscapeValue(loadEntry) + "\n"
                                 : std::string();
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Tickwell\n"
           "Comment=The clock, started at login because WIN.INI's load line names it\n"
           "Exec=" +
           DesktopExecValue(program) +
           "\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n" +
           note + std::string(OwnerKey) + "=true\n";
}

// A key of the [Desktop Entry] group, compared as the desktops compare it:
// exactly.
std::optional<std::string_view> DesktopValue(std::string_view text, std::string_view key) {
    std::string_view group;
    for (const IniLine& line : SplitIni(text)) {
        if (line.Kind == IniLineKind::Section)
            group = line.Name;
        else if (line.Kind == IniLineKind::Key && group == "Desktop Entry" && line.Name == key)
            return line.Value;
    }
    return std::nullopt;
}

bool CarriesOurMarker(std::string_view text) {
    return DesktopValue(text, OwnerKey) == "true";
}

// Switched off by the desktop's own tool for startup applications: GNOME's
// writes X-GNOME-Autostart-enabled=false, KDE's (and the freedesktop
// autostart spec's) is Hidden=true.
bool SwitchedOff(std::string_view text) {
    return DesktopValue(text, "Hidden") == "true" ||
           DesktopValue(text, "X-GNOME-Autostart-enabled") == "false";
}

enum class EntryState { Missing, Foreign, Ours };

EntryState ReadEntry(const std::string& path, std::string& text) {
    text.clear();
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return EntryState::Missing;
    // A link, a directory, or a file without our marker was put there by
    // someone else: it is theirs.
    if (!S_ISREG(st.st_mode) || ReadWholeFile(path, text) != ReadStatus::Ok ||
        !CarriesOurMarker(text))
        return EntryState::Foreign;
    return EntryState::Ours;
}

// A note in the Windows directory that we wrote the entry at that path:
// when it is gone later, the user (or the desktop's tool) deleted it, and
// a start must not bring it back.
std::string RecordPath() {
    return WindowsDirectory() + "/.autostart-written";
}

bool Recorded(const std::string& entryPath) {
    std::string text;
    return ReadWholeFile(RecordPath(), text) == ReadStatus::Ok && text == entryPath + "\n";
}

void Record(const std::string& entryPath, bool written) {
    if (written) {
        if (!Recorded(entryPath) && MakeDirectories(WindowsDirectory()))
            ReplaceFileAtomically(RecordPath(), entryPath + "\n");
    } else if (Recorded(entryPath)) {
        ::unlink(RecordPath().c_str());
    }
}

// One entry of the load line: its place in the line, and the program it
// names. Entries are parted by blanks, except inside double quotes, which
// a line edited by hand (or by a later system) puts around a path.
struct LoadWord {
    size_t Begin = 0;
    size_t End = 0;
    std::string Name; // without its quotes
};

std::vector<LoadWord> LoadLineWords(std::string_view line) {
    std::vector<LoadWord> words;
    size_t pos = 0;
    while (pos < line.size()) {
        if (line[pos] == ' ' || line[pos] == '\t') {
            ++pos;
            continue;
        }
        LoadWord word;
        word.Begin = pos;
        bool quoted = false;
        for (; pos < line.size() && (quoted || (line[pos] != ' ' && line[pos] != '\t')); ++pos) {
            // A quote that nothing closes is a plain character, as for
            // the program's own reading of the line.
            if (line[pos] == '"' && (quoted || line.find('"', pos + 1) != std::string_view::npos))
                quoted = !quoted;
            else
                word.Name += line[pos];
        }
        word.End = pos;
        words.push_back(std::move(word));
    }
    return words;
}

std::string UnquotedEntry(std::string_view entry) {
    const std::vector<LoadWord> words = LoadLineWords(entry);
    return words.empty() ? std::string() : words.front().Name;
}

// The program that a load-line entry names. A full path names that file;
// a bare name (as the line holds a path with a blank in it) or another
// system's spelling is this program, found by its file name.
std::string ProgramOfEntry(const std::string& entry, const std::string& module) {
    const std::string path = UnquotedEntry(entry);
    return !path.empty() && path[0] == '/' ? path : module;
}

} // namespace

std::string AutostartPath() {
    std::string config = ConfigHome();
    return config.empty() ? std::string() : config + "/autostart/tickwell.desktop";
}

std::optional<std::string> EntryNamingModule(std::string_view loadLine, std::string_view modulePath) {
    std::string_view ours = FileNamePart(modulePath);
    if (ours.empty())
        return std::nullopt;
    for (const LoadWord& word : LoadLineWords(loadLine))
        if (EqualNoCase(FileNamePart(word.Name), ours))
            return std::string(loadLine.substr(word.Begin, word.End - word.Begin));
    return std::nullopt;
}

bool LoadLineNamesModule(std::string_view loadLine, std::string_view modulePath) {
    return EntryNamingModule(loadLine, modulePath).has_value();
}

std::string DesktopExecValue(std::string_view programPath) {
    // First the Exec line's own quoting: the path as one argument in double
    // quotes, with the four characters that are special inside them escaped.
    // A '%' is a field code even there, so each is written "%%" outside the
    // quotes. GLib looks for the program named first before it expands
    // "%%", and finds no file by the name with "%%" in it: a path holding a
    // '%' is handed to the shell as its $0, which the shell runs as it is.
    // (env(1) would not do: it takes a path with a '=' for a variable.)
    const bool percent = programPath.find('%') != std::string_view::npos;
    std::string exec = percent ? "/bin/sh -c \"exec \\\"\\$0\\\" --autostart\" " : "";
    bool quoted = false;
    for (char c : programPath) {
        if (c == '%') {
            if (quoted)
                exec += '"';
            quoted = false;
            exec += "%%";
            continue;
        }
        if (!quoted)
            exec += '"';
        quoted = true;
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            exec += '\\';
        exec += c;
    }
    if (quoted)
        exec += '"';
    if (programPath.empty())
        exec += "\"\"";
    if (!percent)
        exec += " --autostart";
    // Then the escapes that every string value of the file goes through.
    return EscapeValue(exec);
}

void SyncAutostart(std::string_view loadLine, AutostartSync when) {
    const std::string module = ModulePath();
    const std::string path = AutostartPath();
    if (module.empty() || path.empty())
        return;
    // A load line that someone else may have written starts nothing: the
    // entry stays as the user (or an earlier, trusted line) left it.
    if (!WinIniMayStartPrograms())
        return;
    std::string current;
    const EntryState state = ReadEntry(path, current);
    if (state == EntryState::Foreign)
        return;

    const std::optional<std::string> entry = EntryNamingModule(loadLine, module);
    if (!entry) {
        if (state == EntryState::Ours)
            ::unlink(path.c_str());
        Record(path, false);
        return;
    }

    if (state == EntryState::Missing) {
        // Deleted after we wrote it: the user's word until the dialog's next.
        if (when == AutostartSync::Read && Recorded(path))
            return;
        std::optional<std::string> text = EntryText(ProgramOfEntry(*entry, module), *entry);
        if (text && MakeDirectories(DirectoryOf(path)) && ReplaceFileAtomically(path, *text))
            Record(path, true);
        return;
    }

    // Ours (an entry of an older version too, whose deletion must count
    // from now on): edit only the keys that must change, keeping every
    // other line (the desktop's own, the user's) as it is.
    Record(path, true);
    std::string edited = current;
    const bool sameEntry = DesktopValue(current, LoadEntryKey) == EscapeValue(*entry);
    const std::string program = ProgramOfEntry(*entry, module);
    const bool absolute = UnquotedEntry(*entry).starts_with('/');
    // A bare name stays with the program the entry was written for; a path
    // names its file, whichever copy of the program runs now.
    if (!sameEntry && (absolute || when == AutostartSync::Write)) {
        if (!IsExpressible(program))
            return;
        if (DesktopValue(current, "Exec") != DesktopExecValue(program))
            edited = EditIni(edited, "Desktop Entry", "Exec", DesktopExecValue(program).c_str());
        edited = EditIni(edited, "Desktop Entry", std::string(LoadEntryKey).c_str(),
                         IsExpressible(*entry) ? EscapeValue(*entry).c_str() : nullptr);
    }
    if (when == AutostartSync::Write && SwitchedOff(edited)) {
        edited = EditIni(edited, "Desktop Entry", "Hidden", nullptr);
        edited = EditIni(edited, "Desktop Entry", "X-GNOME-Autostart-enabled", "true");
    }
    if (edited != current)
        ReplaceFileAtomically(path, edited);
}

std::string SessionLoadLine(std::string_view loadLine) {
    const std::string module = ModulePath();
    const std::string path = AutostartPath();
    if (module.empty() || path.empty())
        return std::string(loadLine);
    const bool trusted = WinIniMayStartPrograms();
    if (trusted && !LoadLineNamesModule(loadLine, module))
        return std::string(loadLine);
    std::string current;
    const EntryState state = ReadEntry(path, current);
    const bool entryOn = state == EntryState::Ours && !SwitchedOff(current);
    if (trusted && (state == EntryState::Foreign || entryOn))
        return std::string(loadLine);
    // Each of our entries goes with the separator in front of it, as the
    // program itself removes them.
    std::string line(loadLine);
    const std::string_view ours = FileNamePart(module);
    const std::vector<LoadWord> words = LoadLineWords(loadLine);
    // From the back, so that the earlier places stay valid.
    for (auto it = words.rbegin(); it != words.rend(); ++it) {
        if (!EqualNoCase(FileNamePart(it->Name), ours))
            continue;
        const size_t start = it->Begin > 0 ? it->Begin - 1 : 0;
        line.erase(start, it->End - start);
    }
    // A line the session does not honour: the user's own entry of ours
    // alone says whether the program starts at login.
    // It is spelt as the program enters itself: by its file name alone
    // where its path would not read back as one entry.
    if (!trusted && entryOn) {
        line += ' ';
        line += module.find_first_of(" \t\"") == std::string::npos ? std::string_view(module)
                                                                    : FileNamePart(module);
    }
    // Read back from the file, a line never starts or ends with a blank.
    return std::string(TrimBlanks(line));
}

} // namespace win::kernel
