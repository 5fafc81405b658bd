// Random load lines: turn the option on and off and check that every other
// program's entry survives, in order, and that the option reads as set.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

#include "autoload/autoload.h"
#include "scratch.h"
#include "win/kernel/autostart.h"
#include "win/kernel/kernel.h"
#include "win/kernel/module.h"

namespace {

// The first input byte picks one of these module paths and the remaining bytes become the load
// line. That line is read back as the baseline, then the option is switched on and off, with the
// other programs' words compared after each switch. The path with a blank makes SetAutoLoad enter
// the bare file name.
const char* const Modules[] = {"C:\\T\\TIKWEL.EXE", "/usr/bin/tickwell", "/opt/My Apps/tickwell",
                               "/x/a.exe"};

std::string ReadLine() {
    // A line beyond 65535 characters would come back cut.
    std::vector<char> buffer(1 << 16);
    GetProfileString("windows", "load", "", buffer.data(), int(buffer.size()));
    return buffer.data();
}

char Upper(char c) {
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

std::string FileName(std::string_view path) {
    size_t sep = path.find_last_of("/\\");
    std::string name(sep == std::string_view::npos ? path : path.substr(sep + 1));
    for (char& c : name)
        c = Upper(c);
    return name;
}

// The entries that are not ours, in order. Blanks inside a closed pair of
// double quotes do not part entries, and the quotes are no part of the
// name; a quote that nothing closes is a plain character.
std::vector<std::string> Others(const std::string& line, const std::string& ours) {
    std::vector<std::string> words;
    std::string word, name;
    bool quoted = false;
    auto flush = [&] {
        if (!word.empty() && FileName(name) != ours)
            words.push_back(word);
        word.clear();
        name.clear();
    };
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (!quoted && (c == ' ' || c == '\t')) {
            flush();
            continue;
        }
        word += c;
        if (c == '"' && (quoted || line.find('"', i + 1) != std::string::npos))
            quoted = !quoted;
        else
            name += c;
    }
    flush();
    return words;
}

bool Exists(const std::string& path) {
    struct stat st {};
    // lstat does not follow links, so a dangling link still counts as existing.
    return ::lstat(path.c_str(), &st) == 0;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    MakeScratchDirs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    const char* module = Modules[data[0] % std::size(Modules)];
    win::kernel::SetModulePath(module);
    std::string ours = FileName(module);
    std::string line(reinterpret_cast<const char*>(data + 1), size - 1);
    // The explicit length 3 keeps the NUL in the searched set.
    if (line.find_first_of(std::string("\r\n\0", 3)) != std::string::npos)
        return 0; // not a value a profile line can hold
    FUZZ_CHECK(WriteProfileString("windows", "load", line.c_str()));

    // Reading drops blanks around the value, so the baseline is what comes back, not `line`.
    const std::string before = ReadLine();
    const std::vector<std::string> others = Others(before, ours);
    const bool wasOn = IsAutoLoadOn(GetCurrentInstance()) == 1;
    const HINSTANCE instance = GetCurrentInstance();

    SetAutoLoad(TRUE, instance);
    std::string on = ReadLine();
    FUZZ_CHECK(IsAutoLoadOn(instance) == 1);
    FUZZ_CHECK(Others(on, ours) == others);
    // With an entry already there, SetAutoLoad returns before writing.
    if (wasOn)
        FUZZ_CHECK(on == before);
    FUZZ_CHECK(Exists(win::kernel::AutostartPath()));

    SetAutoLoad(FALSE, instance);
    std::string off = ReadLine();
    FUZZ_CHECK(IsAutoLoadOn(instance) == 0);
    FUZZ_CHECK(Others(off, ours) == others);
    // If it was on, the off step removed entries, so the line must differ.
    if (!wasOn)
        FUZZ_CHECK(off == before); // on then off gives the line back as it was
    FUZZ_CHECK(!Exists(win::kernel::AutostartPath()));
    return 0;
}
