#include "autoload/autoload.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "win/kernel/kernel.h"

namespace {

constexpr int ModulePathSize = 180;
// Past this the line is not a load line any more; we read no further.
constexpr size_t LoadLineLimit = size_t(16) << 20;

char Upper(char c) {
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

bool IsSeparator(char c) {
    return c == ' ' || c == '\t';
}

// The whole load line, however long: a line cut to a fixed buffer and then
// written back would lose the entries of the programs behind the cut.
std::string ReadLoadLine() {
    std::vector<char> buffer(512);
    for (;;) {
        int n = GetProfileString("windows", "load", "", buffer.data(), int(buffer.size()));
        if (size_t(n) < buffer.size() - 1 || buffer.size() >= LoadLineLimit)
            return std::string(buffer.data(), size_t(n));
        buffer.resize(buffer.size() * 2);
    }
}

struct Entry {
    size_t Begin = 0;
    size_t End = 0;
};

// The space-delimited words whose file name, after the last '\' or '/' and
// upper-cased, is `fileName` exactly. Whole names only: MYTICKWELL is
// another program, not an entry of TICKWELL.
std::vector<Entry> FindEntries(const std::string& line, const char* fileName) {
    std::vector<Entry> entries;
    size_t nameLength = std::strlen(fileName);
    size_t pos = 0;
    while (pos < line.size()) {
        while (pos < line.size() && IsSeparator(line[pos]))
            ++pos;
        size_t end = pos;
        while (end < line.size() && !IsSeparator(line[end]))
            ++end;
        // Only inside the word: a search back from its end to the start of
        // the line would make a long line of plain names quadratic.
        size_t slash = std::string_view(line).substr(pos, end - pos).find_last_of("\\/");
        size_t nameStart = slash == std::string_view::npos ? pos : pos + slash + 1;
        bool same = end > pos && end - nameStart == nameLength;
        for (size_t i = 0; same && i < nameLength; ++i)
            same = Upper(line[nameStart + i]) == fileName[i];
        if (same)
            entries.push_back({pos, end});
        pos = end;
    }
    return entries;
}

} // namespace

LPSTR ProgramFileName(LPSTR buffer, HINSTANCE instance) {
    char path[ModulePathSize];
    GetModuleFileName(instance, path, ModulePathSize - 1);
    const char* name = path;
    for (const char* p = path; *p != '\0'; ++p)
        if (*p == '\\' || *p == '/')
            name = p + 1;
    std::strcpy(buffer, name);
    // Windows reports module paths in capitals and the search upper-cases
    // the line; our system keeps the file's own case, so we upper-case too.
    for (char* p = buffer; *p != '\0'; ++p)
        *p = Upper(*p);
    return buffer;
}

short IsAutoLoadOn(HINSTANCE instance) {
    char fileName[ProgramFileNameSize];
    ProgramFileName(fileName, instance);
    return FindEntries(ReadLoadLine(), fileName).empty() ? 0 : 1;
}

void SetAutoLoad(BOOL on, HINSTANCE instance) {
    char fileName[ProgramFileNameSize];
    ProgramFileName(fileName, instance);
    std::string line = ReadLoadLine();
    std::vector<Entry> entries = FindEntries(line, fileName);
    if (on) {
        if (!entries.empty())
            return; // an entry from any directory counts as ours
        char path[ModulePathSize];
        GetModuleFileName(instance, path, ModulePathSize - 1);
        // A path with a blank in it would be two entries, and the next "off"
        // would leave half of it behind; such a program is entered by its
        // file name alone. FIXME: a file name with a blank cannot be entered.
        const char* entry = path;
        if (std::strpbrk(path, " \t") != nullptr)
            for (const char* p = path; *p != '\0'; ++p)
                if (*p == '\\' || *p == '/')
                    entry = p + 1;
        line += ' ';
        line += entry;
    } else {
        if (entries.empty())
            return;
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
}
