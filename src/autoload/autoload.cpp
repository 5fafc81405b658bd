#include "autoload/autoload.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "win/bwcc/bwcc.h"
#include "win/kernel/kernel.h"
#include "win/windows.h"

namespace {

// Past this the line is not a load line any more: it is read whole to be
// searched, but never written back.
constexpr size_t LoadLineLimit = size_t(1) << 20;
// Whatever a profile file can hold; a line cut here is no longer read whole.
constexpr size_t LoadLineReadLimit = size_t(64) << 20;
// Far beyond any path the system hands out; only a guard for the loop.
constexpr size_t ModulePathLimit = size_t(64) << 10;

char Upper(char c) {
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

bool IsSeparator(char c) {
    return c == ' ' || c == '\t';
}

// Grows the buffer until `read` (a Windows-style call that cuts its text
// to the size it is given) has room to spare: the whole text, however long.
template <class Read> std::string ReadWhole(size_t limit, bool& whole, Read read) {
    std::vector<char> buffer(512);
    for (;;) {
        size_t n = size_t(read(buffer.data(), int(buffer.size())));
        whole = n < buffer.size() - 1;
        if (whole || buffer.size() >= limit)
            return std::string(buffer.data(), n);
        buffer.resize(buffer.size() * 2);
    }
}

// The whole load line: a line cut to a fixed buffer and then written back
// would lose the entries of the programs behind the cut.
std::string ReadLoadLine(bool& whole) {
    return ReadWhole(LoadLineReadLimit, whole, [](LPSTR buffer, int size) {
        return GetProfileString("windows", "load", "", buffer, size);
    });
}

// The whole module path. Windows' 178 characters are too few for the paths
// of this system: a cut path names a file that does not exist, and the
// "file name" after its last separator could be another program's.
std::string ModulePath(HINSTANCE instance) {
    bool whole = false;
    return ReadWhole(ModulePathLimit, whole, [instance](LPSTR buffer, int size) {
        return GetModuleFileName(instance, buffer, size);
    });
}

// The text after the last '\' or '/' (the whole path if there is none).
const char* FileNamePart(const std::string& path) {
    size_t slash = path.find_last_of("\\/");
    return path.c_str() + (slash == std::string::npos ? 0 : slash + 1);
}

// Windows reports module paths in capitals and the search upper-cases the
// line; our system keeps the file's own case, so we upper-case too.
std::string UpperFileName(HINSTANCE instance) {
    std::string name = FileNamePart(ModulePath(instance));
    for (char& c : name)
        c = Upper(c);
    return name;
}

struct Entry {
    size_t Begin = 0;
    size_t End = 0;
};

// The space-delimited words whose file name, after the last '\\' or '/' and
// upper-cased, is `fileName` exactly. Whole names only: MYTICKWELL is
// another program, not an entry of TICKWELL. Blanks inside double quotes
// do not part words, and the quotes are no part of the name: a line
// edited by hand may hold "/x/tickwell", which is our entry too. A quote
// that nothing closes is a plain character: taken as an opening one, it
// would make one word of the rest of the line, and turning Auto Load off
// would then remove the other programs' entries with ours.
std::vector<Entry> FindEntries(const std::string& line, const std::string& fileName) {
    std::vector<Entry> entries;
    if (fileName.empty())
        return entries; // no name of ours to look for: every entry is another's
    size_t pos = 0;
    std::string name;
    while (pos < line.size()) {
        while (pos < line.size() && IsSeparator(line[pos]))
            ++pos;
        size_t end = pos;
        bool quoted = false;
        // Only the part after the word's last separator is kept: a search
        // back from its end to the start of the line would make a long
        // line of plain names quadratic.
        name.clear();
        for (; end < line.size() && (quoted || !IsSeparator(line[end])); ++end) {
            const char c = line[end];
            if (c == '"' && (quoted || line.find('"', end + 1) != std::string::npos))
                quoted = !quoted;
            else if (c == '\\' || c == '/')
                name.clear();
            else
                name += Upper(c);
        }
        if (end > pos && name == fileName)
            entries.push_back({pos, end});
        pos = end;
    }
    return entries;
}

} // namespace

LPSTR ProgramFileName(LPSTR buffer, HINSTANCE instance) {
    std::string name = UpperFileName(instance);
    name.resize(std::min(name.size(), size_t(ProgramFileNameSize - 1)));
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    return buffer;
}

short IsAutoLoadOn(HINSTANCE instance) {
    bool whole = false;
    return FindEntries(ReadLoadLine(whole), UpperFileName(instance)).empty() ? 0 : 1;
}

namespace {

// The user asked for Auto Load on or off and it is not: say so, as the
// clock says what else went wrong, over whatever window is active (the
// configuration dialog whose "Ok" asked for it).
enum class Unchanged { TooLong, NotWritten, NotTrusted };

void ReportUnchanged(BOOL on, Unchanged why) {
    std::string text = on ? "Auto Load could not be turned on." : "Auto Load could not be turned off.";
    switch (why) {
    case Unchanged::TooLong:
        text += " The load line in WIN.INI is too long to be changed.";
        break;
    case Unchanged::NotWritten:
        text += " WIN.INI or the autostart entry could not be written.";
        break;
    case Unchanged::NotTrusted:
        text += " WIN.INI belongs to another user or lies in a directory that others may write to, "
                "so its load line starts nothing at login. Your desktop's settings for startup "
                "applications can change it.";
        break;
    }
    BWCCMessageBox(GetActiveWindow(), text.c_str(), "Tickwell - Error",
                   MB_TASKMODAL | MB_ICONINFORMATION);
}

// A program run from where it was built (`make run`) names that build in
// the load line: after `make clean`, or with the clone gone, login starts
// a program that is not there any more. CMake leaves its cache beside
// what it builds.
bool InBuildTree(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return false;
    const HFILE cache = _lopen((path.substr(0, slash + 1) + "CMakeCache.txt").c_str(), OF_READ);
    if (cache == HFILE_ERROR)
        return false;
    _lclose(cache);
    return true;
}

void ReportBuildTree(const std::string& path) {
    const std::string text =
        "Auto Load now starts " + path +
        " at login. That program lies in a build tree: after \"make clean\", or with the "
        "source tree removed, login starts nothing. Install the clock (\"make install\") "
        "and turn Auto Load on from the installed program.";
    BWCCMessageBox(GetActiveWindow(), text.c_str(), "Tickwell - Auto Load",
                   MB_TASKMODAL | MB_ICONINFORMATION);
}

} // namespace

void SetAutoLoad(BOOL on, HINSTANCE instance) {
    bool whole = false;
    std::string line = ReadLoadLine(whole);
    std::vector<Entry> entries = FindEntries(line, UpperFileName(instance));
    if (on ? !entries.empty() : entries.empty())
        return; // as asked already; an entry from any directory counts as ours
    // A line that starts nothing at login is not changed either: what the
    // dialog shows then is the user's own autostart entry.
    if (!LoadLineStartsPrograms()) {
        ReportUnchanged(on, Unchanged::NotTrusted);
        return;
    }
    if (!whole || line.size() >= LoadLineLimit) {
        ReportUnchanged(on, Unchanged::TooLong);
        return;
    }
    if (on) {
        std::string path = ModulePath(instance);
        if (*FileNamePart(path) == '\0') {
            ReportUnchanged(on, Unchanged::NotWritten);
            return; // nothing that could start us
        }
        // A path with a blank in it would be two entries, and the next "off"
        // would leave half of it behind; one with a quote would read back
        // without it. Such a program is entered by its file name alone.
        // FIXME: a file name with a blank or a quote cannot be entered.
        const char* entry = path.find_first_of(" \t\"") != std::string::npos ? FileNamePart(path)
                                                                              : path.c_str();
        line += ' ';
        line += entry;
    } else {
        // Each entry goes with the separator in front of it, if there is one;
        // the one behind it stays and now parts its neighbours. Removing from
        // the back keeps the earlier positions valid. Every entry goes, so
        // that the option really reads as off afterwards.
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            size_t start = it->Begin > 0 ? it->Begin - 1 : 0;
            line.erase(start, it->End - start);
        }
    }
    WriteProfileString("windows", "load", line.c_str());
    // Read back, so that a write that did not land, or a login start that
    // could not be made, is not taken for done.
    if (IsAutoLoadOn(instance) != (on ? 1 : 0)) {
        ReportUnchanged(on, Unchanged::NotWritten);
        return;
    }
    if (on) {
        const std::string path = ModulePath(instance);
        if (InBuildTree(path))
            ReportBuildTree(path);
    }
}
