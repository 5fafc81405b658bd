// The text of a profile file: parsing it into lines and editing it so that
// every line nobody asked to change comes out byte for byte as it went in.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win::kernel {

enum class IniLineKind { Other, Section, Key };

struct IniLine {
    std::string_view Body; // the line without its ending
    // "\n", "\r\n", or for a last line "" (none) or "\r" (a file cut after
    // the CR of its last CRLF)
    std::string_view Eol;
    IniLineKind Kind = IniLineKind::Other;
    std::string_view Name;  // section name or key, blanks trimmed
    std::string_view Value; // a key's value, blanks trimmed
};

// Lines are cut at '\n'; a '\r' just before it belongs to the ending, and
// so does one that ends the file.
std::vector<IniLine> SplitIni(std::string_view text);
IniLine ClassifyIniLine(std::string_view body, std::string_view eol);

bool EqualNoCase(std::string_view a, std::string_view b);
std::string_view TrimBlanks(std::string_view s);

// The value of the first `key` in the first section named `section`.
std::optional<std::string_view> FindIniValue(std::string_view text, std::string_view section,
                                             std::string_view key);
// Section names in file order, and the keys of a section; first of each name.
std::vector<std::string_view> IniSections(std::string_view text);
std::vector<std::string_view> IniKeys(std::string_view text, std::string_view section);

// Names that the writer refuses because the line it would write could not be
// read back as that section or key (a line break, '=' in a key, and so on).
bool IsWritableSectionName(std::string_view section);
bool IsWritableKeyName(std::string_view key);
bool IsWritableValue(std::string_view value);

// The edited text. A null value deletes the key, a null key the section.
std::string EditIni(std::string_view text, std::string_view section, const char* key,
                    const char* value);

} // namespace win::kernel
