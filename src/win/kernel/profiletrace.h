// A window on the profile calls, in the order the program makes them, so
// tests can check which keys are read and written, and in what order.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace win::kernel {

enum class ProfileCall { ReadInt, ReadString, Write };

struct ProfileAccess {
    ProfileCall Call = ProfileCall::ReadString;
    std::string File; // as the program named it; "WIN.INI" for the WIN.INI calls
    std::string Section;
    std::optional<std::string> Key;   // none: the whole section
    std::optional<std::string> Value; // for a write; none deletes
};

// An empty function stops the tracing (the tests' library only).
void SetProfileTrace(std::function<void(const ProfileAccess&)> trace);

} // namespace win::kernel
