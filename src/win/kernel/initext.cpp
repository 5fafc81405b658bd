/*
 * Splits profile text into lines whose parts are views into the caller's text, and answers
 * lookups, listings and edits from that list. Nothing is kept between calls: the text is split
 * again, and a section is the lines from its header up to the next. Edits copy bodies and endings
 * into a new string and change only the lines concerned. The text must outlive the lines, names
 * and values taken from it.
 */
#include "win/kernel/initext.h"

#include <algorithm>

namespace win::kernel {

namespace {

constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// ASCII only and independent of the locale: the bytes of other characters pass unchanged, so those
// match only byte for byte.
char Upper(char c) {
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

// The ending of the first line that has a whole one, used for lines that are added. A lone CR at
// the end of the text does not count, and text without a line break gets LF.
std::string_view DominantEol(const std::vector<IniLine>& lines) {
    for (const IniLine& line : lines)
        if (!line.Eol.empty() && line.Eol != "\r")
            return line.Eol;
    return "\n";
}

// Ends the last line before something is written after it. A line cut
// after its CR gets the LF of its CRLF: any other ending would make the CR
// part of the line, and a header or a value read before the write would
// read differently after it.
void EndLastLine(std::string& out, const IniLine& line, std::string_view eol) {
    if (line.Eol.empty())
        out += eol;
    else if (line.Eol == "\r")
        out += "\n";
}

struct SectionRange {
    size_t Header = 0; // index of the "[...]" line
    size_t End = 0;    // one past its last line
};

// A section runs to the next header of whatever name, or to the end of the text: in "[a]", "x=1",
// "[b]" a search for a gives Header 0 and End 2.
std::optional<SectionRange> FindSection(const std::vector<IniLine>& lines, std::string_view section,
                                        size_t from = 0) {
    for (size_t i = from; i < lines.size(); ++i) {
        if (lines[i].Kind != IniLineKind::Section || !EqualNoCase(lines[i].Name, section))
            continue;
        size_t end = i + 1;
        while (end < lines.size() && lines[end].Kind != IniLineKind::Section)
            ++end;
        return SectionRange{i, end};
    }
    return std::nullopt;
}

bool IsKey(const IniLine& line, std::string_view key) {
    return line.Kind == IniLineKind::Key && EqualNoCase(line.Name, key);
}

// A rewritten key line keeps its indentation and the key's own spelling up
// to the '='; after it comes the value exactly as given.
std::string RewriteKeyLine(const IniLine& line, std::string_view value) {
    // The body "  Load = old" with the value "new" becomes "  Load =new": the blanks after the '='
    // go. The line must be a Key line, so that there is an '=' to find.
    std::string out(line.Body.substr(0, line.Body.find('=') + 1));
    out += value;
    return out;
}

void Append(std::string& out, const IniLine& line) {
    out += line.Body;
    out += line.Eol;
}

} // namespace

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Upper(a[i]) != Upper(b[i]))
            return false;
    return true;
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

IniLine ClassifyIniLine(std::string_view body, std::string_view eol) {
    IniLine line;
    line.Body = body;
    line.Eol = eol;
    std::string_view trimmed = TrimBlanks(body);
    if (trimmed.empty() || trimmed.front() == ';')
        return line;
    if (trimmed.front() == '[') {
        std::string_view name = trimmed.substr(1);
        // Without a ']' the whole rest of the line is the name; text after the ']' is ignored here
        // but stays in Body.
        name = name.substr(0, name.find(']'));
        line.Kind = IniLineKind::Section;
        line.Name = TrimBlanks(name);
        return line;
    }
    size_t eq = trimmed.find('=');
    if (eq == std::string_view::npos)
        return line;
    std::string_view key = TrimBlanks(trimmed.substr(0, eq));
    if (key.empty())
        return line;
    line.Kind = IniLineKind::Key;
    line.Name = key;
    // Only the first '=' divides: "a=b=c" is key a with value "b=c".
    line.Value = TrimBlanks(trimmed.substr(eq + 1));
    return line;
}

std::vector<IniLine> SplitIni(std::string_view text) {
    std::vector<IniLine> lines;
    size_t pos = 0;
    // Some editors start a file with a UTF-8 byte-order mark. It is no part
    // of the first line (which may be a section header), but a line of its
    // own without an ending, so that a rewrite keeps it where it was.
    if (text.substr(0, Utf8Bom.size()) == Utf8Bom) {
        IniLine mark;
        mark.Body = text.substr(0, Utf8Bom.size());
        lines.push_back(mark);
        pos = Utf8Bom.size();
    }
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) {
            std::string_view rest = text.substr(pos);
            // The rest is not empty, since pos is below the size, so back() is valid. The bool
            // counts as 0 or 1 below: "x=1\r" gives the body "x=1" and the ending "\r".
            const bool cr = rest.back() == '\r';
            lines.push_back(
                ClassifyIniLine(rest.substr(0, rest.size() - cr), rest.substr(rest.size() - cr)));
            break;
        }
        size_t bodyEnd = (nl > pos && text[nl - 1] == '\r') ? nl - 1 : nl;
        lines.push_back(ClassifyIniLine(text.substr(pos, bodyEnd - pos),
                                        text.substr(bodyEnd, nl + 1 - bodyEnd)));
        pos = nl + 1;
    }
    return lines;
}

std::optional<std::string_view> FindIniValue(std::string_view text, std::string_view section,
                                             std::string_view key) {
    std::vector<IniLine> lines = SplitIni(text);
    std::optional<SectionRange> range = FindSection(lines, TrimBlanks(section));
    if (!range)
        return std::nullopt;
    key = TrimBlanks(key);
    for (size_t i = range->Header + 1; i < range->End; ++i)
        if (IsKey(lines[i], key))
            return lines[i].Value;
    return std::nullopt;
}

std::vector<std::string_view> IniSections(std::string_view text) {
    std::vector<std::string_view> names;
    // The list is a temporary that ends with the loop; the names outlast it because they point
    // into the text.
    for (const IniLine& line : SplitIni(text)) {
        if (line.Kind != IniLineKind::Section)
            continue;
        bool seen = std::any_of(names.begin(), names.end(),
                                [&](std::string_view n) { return EqualNoCase(n, line.Name); });
        if (!seen)
            names.push_back(line.Name);
    }
    return names;
}

std::vector<std::string_view> IniKeys(std::string_view text, std::string_view section) {
    std::vector<std::string_view> names;
    std::vector<IniLine> lines = SplitIni(text);
    std::optional<SectionRange> range = FindSection(lines, TrimBlanks(section));
    if (!range)
        return names;
    for (size_t i = range->Header + 1; i < range->End; ++i) {
        if (lines[i].Kind != IniLineKind::Key)
            continue;
        bool seen = std::any_of(names.begin(), names.end(),
                                [&](std::string_view n) { return EqualNoCase(n, lines[i].Name); });
        if (!seen)
            names.push_back(lines[i].Name);
    }
    return names;
}

bool IsWritableSectionName(std::string_view section) {
    section = TrimBlanks(section);
    return !section.empty() && section.find_first_of("]\r\n", 0) == std::string_view::npos &&
           section.find('\0') == std::string_view::npos;
}

// A leading ';' would make the line a comment and a leading '[' a header. An '=' inside would cut
// the name short: "a=b" written with value c reads back as key a, value "b=c".
bool IsWritableKeyName(std::string_view key) {
    key = TrimBlanks(key);
    if (key.empty() || key.front() == ';' || key.front() == '[')
        return false;
    return key.find_first_of("=\r\n", 0) == std::string_view::npos &&
           key.find('\0') == std::string_view::npos;
}

bool IsWritableValue(std::string_view value) {
    return value.find_first_of("\r\n", 0) == std::string_view::npos &&
           value.find('\0') == std::string_view::npos;
}

// A null key is tested first, and value is then ignored. The IsWritable functions are not asked
// here, so the caller has to ask them before passing names or a value to be written.
std::string EditIni(std::string_view text, std::string_view section, const char* key,
                    const char* value) {
    std::vector<IniLine> lines = SplitIni(text);
    std::string_view eol = DominantEol(lines);
    section = TrimBlanks(section);
    std::string out;
    out.reserve(text.size() + 64);

    if (key == nullptr) {
        // Every section of that name goes: a later duplicate would otherwise
        // surface as the section that was just deleted.
        bool skipping = false;
        // Lines before the first header, a byte-order mark among them, are kept because skipping
        // starts false. Comments inside a deleted section go with it.
        for (const IniLine& line : lines) {
            if (line.Kind == IniLineKind::Section)
                skipping = EqualNoCase(line.Name, section);
            if (!skipping)
                Append(out, line);
        }
        return out;
    }

    std::string_view keyName = TrimBlanks(key);
    std::optional<SectionRange> range = FindSection(lines, section);

    if (value == nullptr) {
        if (!range)
            return std::string(text);
        // Duplicates of the key in this section go too, or the next one would be found in its
        // place. Later sections of the same name are left alone.
        for (size_t i = 0; i < lines.size(); ++i) {
            bool inSection = i > range->Header && i < range->End;
            if (!(inSection && IsKey(lines[i], keyName)))
                Append(out, lines[i]);
        }
        return out;
    }

    std::string newLine = std::string(keyName) + "=" + value;
    if (!range) {
        for (const IniLine& line : lines)
            Append(out, line);
        // A header goes directly behind a lone mark, but is otherwise parted from the text by a
        // blank line: adding y=2 in b to "[a]\nx=1" gives "[a]\nx=1\n\n[b]\ny=2\n".
        const bool onlyMark = lines.size() == 1 && lines.front().Body == Utf8Bom;
        if (!lines.empty() && !onlyMark) {
            EndLastLine(out, lines.back(), eol);
            if (!TrimBlanks(lines.back().Body).empty())
                out += eol;
        }
        out += "[";
        out += section;
        out += "]";
        out += eol;
        out += newLine;
        out += eol;
        return out;
    }

    constexpr size_t none = std::string_view::npos;
    size_t found = none;
    // Starting at the header puts the first key of an empty section right below it. In "[a]",
    // "x=1", "", "[b]" this ends at 1, so a new key lands between x=1 and the blank line.
    size_t lastFilled = range->Header;
    for (size_t i = range->Header + 1; i < range->End; ++i) {
        if (!TrimBlanks(lines[i].Body).empty())
            lastFilled = i;
        if (found == none && IsKey(lines[i], keyName))
            found = i;
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        // Only the first match is rewritten, the one FindIniValue reads, and it keeps its own
        // ending, even an empty one.
        if (i == found) {
            out += RewriteKeyLine(lines[i], value);
            out += lines[i].Eol;
            continue;
        }
        Append(out, lines[i]);
        if (found == none && i == lastFilled) {
            // A new key goes at the end of its section, before the blank
            // lines that part it from the next one.
            EndLastLine(out, lines[i], eol);
            out += newLine;
            out += eol;
        }
    }
    return out;
}

} // namespace win::kernel
