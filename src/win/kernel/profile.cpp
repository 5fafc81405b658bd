// The profile functions: TIKWEL.INI, WIN.INI and any other file named
// without a directory, kept in the Windows directory. Reads never fail (a
// missing or unreadable file gives the defaults); a write either replaces
// the whole file with its edited text or leaves it exactly as it was.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "win/kernel/autostart.h"
#include "win/kernel/filestore.h"
#include "win/kernel/profilelock.h"
#include "win/kernel/profilenotice.h"
#include "win/kernel/initext.h"
#include "win/kernel/kernel.h"
#include "win/kernel/profiletrace.h"
#include "win/kernel/standins.h"
#include "win/kernel/windir.h"

namespace win::kernel {

namespace {

void Report(ProfileCall call, LPCSTR file, LPCSTR section, LPCSTR key, LPCSTR value) {
    std::function<void(const ProfileAccess&)> trace;
    {
        // A test installs the trace from the main thread while a write it
        // started on another may still report (see check.h).
        std::lock_guard lock(ProfileTraceMutex);
        trace = TestProfileTrace;
    }
    if (!trace)
        return;
    ProfileAccess access;
    access.Call = call;
    access.File = file != nullptr ? file : "";
    access.Section = section != nullptr ? section : "";
    if (key != nullptr)
        access.Key = key;
    if (value != nullptr)
        access.Value = value;
    trace(access);
}

// False when the file exists but cannot be read, or may not be: the caller
// uses defaults.
bool ReadProfileText(LPCSTR file, std::string& text) {
    text.clear();
    if (file == nullptr || file[0] == '\0')
        return false;
    const std::optional<std::string> target = UsableProfileTarget(ProfilePath(file));
    if (!target)
        return false;
    const TDirectory dir(DirectoryOf(*target));
    if (!dir.Opened())
        return true; // no directory yet: no file either
    return ReadWholeFileAt(dir, BaseOf(*target), text) != ReadStatus::Failed;
}

std::string_view UpToNul(std::string_view s) {
    return s.substr(0, s.find('\0'));
}

int CopyText(std::string_view text, LPSTR buffer, int size) {
    text = UpToNul(text);
    size_t n = std::min(text.size(), size_t(size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return int(n);
}

// Names one after another, each with its terminator, and one more at the end.
// When they do not all fit, the list is cut and size - 2 is returned.
int CopyList(const std::vector<std::string_view>& names, LPSTR buffer, int size) {
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    size_t pos = 0;
    size_t room = size_t(size) - 1; // the final terminator always fits
    for (std::string_view name : names) {
        name = UpToNul(name);
        if (pos + name.size() + 1 > room) {
            size_t cut = size_t(size) - 2; // where the two closing terminators go
            if (pos < cut)
                std::memcpy(buffer + pos, name.data(), std::min(cut - pos, name.size()));
            buffer[size - 2] = '\0';
            buffer[size - 1] = '\0';
            return size - 2;
        }
        std::memcpy(buffer + pos, name.data(), name.size());
        pos += name.size();
        buffer[pos++] = '\0';
    }
    buffer[pos] = '\0';
    return int(pos);
}

// An optional sign and the decimal digits that follow; no digits is 0. The
// value wraps at 32 bits, as the UINT it is returned in.
UINT ParseProfileInt(std::string_view text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    std::uint32_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10u + std::uint32_t(text[i] - '0');
    return negative ? 0u - value : value;
}

BOOL WriteProfileFile(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
    if (section == nullptr || file == nullptr || file[0] == '\0')
        return FALSE;
    if (!IsWritableSectionName(section) || (key != nullptr && !IsWritableKeyName(key)) ||
        (value != nullptr && !IsWritableValue(value)))
        return FALSE;
    std::string path = ProfilePath(file);
    if (!MakeDirectories(DirectoryOf(path)))
        return FALSE;
    const std::optional<std::string> followed = UsableProfileTarget(path);
    if (!followed || !MakeDirectories(DirectoryOf(*followed)))
        return FALSE;
    const std::string& target = *followed;

    // One directory for every step, opened once: a directory renamed or
    // swapped under the write gets all of it or none of it.
    const TDirectory dir(DirectoryOf(target));
    if (!dir.Opened())
        return FALSE;
    const std::string name = BaseOf(target);

    // A file we may not replace is never locked: no lock file is made beside
    // a file that is not ours to write (another user's, a read-only one).
    if (!MayReplaceAt(dir, name)) {
        std::string text;
        return ReadWholeFileAt(dir, name, text) != ReadStatus::Failed &&
                       EditIni(text, section, key, value) == text
                   ? TRUE
                   : FALSE;
    }

    // One writer at a time from reading the file to renaming the new one
    // into place, or two clocks would each drop the other's key.
    std::optional<FileLock> lock;
    switch (ProfileLockOfGroup(ProfileLockPath(target))) {
    case GroupLock::Held:
        break;
    case GroupLock::Missed:
        return FALSE;
    case GroupLock::None:
        lock.emplace(dir, ProfileLockName(name), name);
        if (lock->Refused())
            NoteProfileRefusal(ProfileLockPath(target), ProfileRefusal::LockNotAFile);
        if (!lock->Held())
            return FALSE; // held elsewhere too long: not written, tried again next time
        break;
    }
    std::string text;
    if (ReadWholeFileAt(dir, name, text) == ReadStatus::Failed)
        return FALSE; // what we cannot read we cannot keep
    std::string edited = EditIni(text, section, key, value);
    if (edited == text)
        return TRUE;
    if (!MayReplaceAt(dir, name))
        return FALSE; // made read-only while we waited for the lock
    RemoveStaleTemporariesAt(dir, name);
    return ReplaceFileAt(dir, name, edited) ? TRUE : FALSE;
}

} // namespace

} // namespace win::kernel

using namespace win::kernel;

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file) {
    Report(ProfileCall::ReadInt, file, section, key, nullptr);
    std::string text;
    if (section == nullptr || key == nullptr || !ReadProfileText(file, text))
        return UINT(defaultValue);
    std::optional<std::string_view> value = FindIniValue(text, section, key);
    if (!value || UpToNul(*value).empty())
        return UINT(defaultValue);
    return ParseProfileInt(UpToNul(*value));
}

int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size,
                            LPCSTR file) {
    Report(ProfileCall::ReadString, file, section, key, nullptr);
    if (buffer == nullptr || size <= 0)
        return 0;
    std::string text;
    if (!ReadProfileText(file, text))
        text.clear();
    if (section == nullptr)
        return CopyList(IniSections(text), buffer, size);
    if (key == nullptr)
        return CopyList(IniKeys(text, section), buffer, size);
    std::optional<std::string_view> value = FindIniValue(text, section, key);
    if (value)
        return CopyText(*value, buffer, size);
    return CopyText(defaultValue != nullptr ? defaultValue : "", buffer, size);
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
    Report(ProfileCall::Write, file, section, key, value);
    return WriteProfileFile(section, key, value, file);
}

namespace {

bool IsLoadLine(LPCSTR section, LPCSTR key) {
    return section != nullptr && EqualNoCase(TrimBlanks(section), "windows") &&
           (key == nullptr || EqualNoCase(TrimBlanks(key), "load"));
}

// The load line as the file holds it now, whatever else the file holds.
std::optional<std::string> StoredLoadLine() {
    std::string text;
    ReadProfileText("WIN.INI", text);
    std::optional<std::string_view> line = FindIniValue(text, "windows", "load");
    if (!line)
        return std::nullopt;
    return std::string(UpToNul(*line));
}

} // namespace

int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size) {
    if (key == nullptr || !IsLoadLine(section, key))
        return GetPrivateProfileString(section, key, defaultValue, buffer, size, "WIN.INI");
    Report(ProfileCall::ReadString, "WIN.INI", section, key, nullptr);
    if (buffer == nullptr || size <= 0)
        return 0;
    // A load line edited by hand (or by another clock) is made real the
    // next time the program looks at it, not only when it writes it; and
    // the program sees the line as the session will honour it at login.
    std::optional<std::string> line = StoredLoadLine();
    SyncAutostart(line.value_or(""), AutostartSync::Read);
    if (!line)
        return CopyText(defaultValue != nullptr ? defaultValue : "", buffer, size);
    return CopyText(SessionLoadLine(*line), buffer, size);
}

BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value) {
    BOOL written = WritePrivateProfileString(section, key, value, "WIN.INI");
    // Read the line back rather than trust `value`: that is what Windows
    // would start.
    if (written && IsLoadLine(section, key))
        SyncAutostart(StoredLoadLine().value_or(""), AutostartSync::Write);
    return written;
}
