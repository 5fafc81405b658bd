// Random profile file content: read from it, write one key into it, and check
// that every line the write had no business with is still there, byte for
// byte, in its place.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "scratch.h"
#include "win/kernel/kernel.h"

namespace {

constexpr LPCSTR File = "FUZZ.INI";
const char* const Sections[] = {"Clock", "colors", "windows", "A", " Clock ", "x y"};
const char* const Keys[] = {"Top", "load", "X", "typeface", " Numbers", "k"};
const char* const Values[] = {"1", "", "Helvetica", "-32768", "a=b", "C:\\T\\TIKWEL.EXE B.EXE"};

std::string WinDir;

// A leading UTF-8 byte-order mark is a line of its own: it stays at the
// head of the file whatever becomes of the first line behind it.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t pos = 0;
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        lines.push_back(text.substr(0, 3));
        pos = 3;
    }
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        size_t end = nl == std::string::npos ? text.size() : nl + 1;
        lines.push_back(text.substr(pos, end - pos));
        pos = end;
    }
    return lines;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

char Upper(char c) {
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

std::string_view Trim(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Is `line` a "key = value" line for `key`, letter case aside?
bool IsLineOfKey(const std::string& line, std::string_view key) {
    std::string_view body = line;
    size_t eq = body.find('=');
    if (eq == std::string_view::npos)
        return false;
    std::string_view name = Trim(body.substr(0, eq));
    key = Trim(key);
    if (name.size() != key.size())
        return false;
    for (size_t i = 0; i < key.size(); ++i)
        if (Upper(name[i]) != Upper(key[i]))
            return false;
    return true;
}

// `after` is `before` with some lines left out: with a key, only lines of
// that key; without one, any.
bool IsSubsequence(const std::vector<std::string>& after, const std::vector<std::string>& before,
                   std::string_view key) {
    size_t j = 0;
    for (const std::string& line : before) {
        if (j < after.size() && after[j] == line)
            ++j;
        else if (!key.empty() && !IsLineOfKey(line, key))
            return false;
    }
    return j == after.size();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    WinDir = MakeScratchDirs() + "/windows";
    ::mkdir(WinDir.c_str(), 0755);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const char* section = Sections[data[0] % std::size(Sections)];
    const char* key = Keys[data[1] % std::size(Keys)];
    const char* value = Values[(data[0] / 8) % std::size(Values)];
    int operation = (data[1] / 8) % 4; // 0, 1: set; 2: delete the key; 3: delete the section
    std::string before(reinterpret_cast<const char*>(data + 2), size - 2);
    const std::string path = WinDir + "/" + File;
    { std::ofstream(path, std::ios::binary | std::ios::trunc) << before; }

    // Reads of any kind, into buffers of any size, must not go wrong.
    int bufferSize = 1 + data[0] % 64;
    std::vector<char> buffer(size_t(bufferSize) + 8, '#');
    int n = GetPrivateProfileString(section, key, "default", buffer.data(), bufferSize, File);
    FUZZ_CHECK(n >= 0 && n < bufferSize && buffer[size_t(n)] == '\0');
    n = GetPrivateProfileString(nullptr, nullptr, "", buffer.data(), bufferSize, File);
    FUZZ_CHECK(n >= 0 && n < bufferSize);
    n = GetPrivateProfileString(section, nullptr, "", buffer.data(), bufferSize, File);
    FUZZ_CHECK(n >= 0 && n < bufferSize);
    FUZZ_CHECK(buffer[size_t(bufferSize)] == '#');
    GetPrivateProfileInt(section, key, 7, File);

    BOOL written = FALSE;
    if (operation <= 1)
        written = WritePrivateProfileString(section, key, value, File);
    else if (operation == 2)
        written = WritePrivateProfileString(section, key, nullptr, File);
    else
        written = WritePrivateProfileString(section, nullptr, nullptr, File);
    FUZZ_CHECK(written); // a small regular file is always writable here

    std::string after = ReadAll(path);
    std::vector<std::string> b = Lines(before), a = Lines(after);
    if (operation <= 1) {
        char check[256];
        GetPrivateProfileString(section, key, "(missing)", check, sizeof check, File);
        FUZZ_CHECK(std::string_view(check) == Trim(value));
        // Common head and tail; what lies between is the edit.
        size_t head = 0;
        while (head < b.size() && head < a.size() && a[head] == b[head])
            ++head;
        size_t tail = 0;
        while (tail < b.size() - head && tail < a.size() - head &&
               a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
            ++tail;
        size_t oldMiddle = b.size() - head - tail, newMiddle = a.size() - head - tail;
        FUZZ_CHECK(oldMiddle <= 1 && newMiddle <= 4);
        if (oldMiddle == 1) {
            const std::string& old = b[head];
            bool unterminatedLast = head == b.size() - 1 && old.back() != '\n';
            FUZZ_CHECK(unterminatedLast || IsLineOfKey(old, key));
        }
    } else if (operation == 2) {
        FUZZ_CHECK(IsSubsequence(a, b, key));
        char check[32];
        GetPrivateProfileString(section, key, "(missing)", check, sizeof check, File);
        FUZZ_CHECK(std::string_view(check) == "(missing)");
    } else {
        FUZZ_CHECK(IsSubsequence(a, b, {}));
        char keys[8] = {'#'};
        GetPrivateProfileString(section, nullptr, "", keys, sizeof keys, File);
        FUZZ_CHECK(keys[0] == '\0');
    }
    return 0;
}
