// What a write must leave alone: every line of a profile file except the
// keys the program owns in the first section of each name it owns. Read
// here with a parser of its own, so that the check does not share the
// layer's idea of a line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace reliability {

struct TOwned {
    std::string Section;
    std::vector<std::string> Keys;
};

inline bool SameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = char(x - 32);
        if (y >= 'a' && y <= 'z')
            y = char(y - 32);
        if (x != y)
            return false;
    }
    return true;
}

inline std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

struct TKeptLine {
    std::string Body;
    bool Ended = false; // had a line ending
    bool Crlf = false;
    bool operator==(const TKeptLine&) const = default;
};

// The lines nobody but their author may change, in order. Blank lines and
// the headers of owned sections are left out too: a writer may add them
// when it creates a section.
inline std::vector<TKeptLine> KeptLines(std::string_view text, const std::vector<TOwned>& owned) {
    std::vector<TKeptLine> kept;
    std::vector<bool> seen(owned.size(), false);
    const TOwned* current = nullptr; // the owned section we are in, first of its name
    size_t pos = 0;
    // A byte-order mark is kept where it was, and is no part of the first line.
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    if (text.substr(0, bom.size()) == bom) {
        kept.push_back(TKeptLine{std::string(bom), false, false});
        pos = bom.size();
    }
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        TKeptLine line;
        std::string_view body = text.substr(pos, nl == std::string_view::npos ? nl : nl - pos);
        line.Ended = nl != std::string_view::npos;
        if (line.Ended && !body.empty() && body.back() == '\r') {
            body.remove_suffix(1);
            line.Crlf = true;
        }
        line.Body = std::string(body);
        pos = line.Ended ? nl + 1 : text.size();

        std::string_view t = Trimmed(body);
        if (t.empty())
            continue;
        if (t.front() == '[') {
            std::string_view name = t.substr(1);
            name = Trimmed(name.substr(0, name.find(']')));
            current = nullptr;
            bool ownedHeader = false;
            for (size_t i = 0; i < owned.size(); ++i)
                if (SameNoCase(name, owned[i].Section)) {
                    ownedHeader = true;
                    if (!seen[i]) {
                        seen[i] = true;
                        current = &owned[i];
                    }
                }
            if (!ownedHeader)
                kept.push_back(line);
            continue;
        }
        if (current && t.front() != ';') {
            size_t eq = t.find('=');
            if (eq != std::string_view::npos) {
                std::string_view key = Trimmed(t.substr(0, eq));
                bool mine = false;
                for (const std::string& k : current->Keys)
                    mine = mine || SameNoCase(key, k);
                if (mine)
                    continue;
            }
        }
        kept.push_back(line);
    }
    return kept;
}

// True when `after` keeps every line of `before`, byte for byte; a last
// line that had no ending may have gained one.
inline bool KeepsLines(const std::vector<TKeptLine>& before, const std::vector<TKeptLine>& after,
                       std::string* why) {
    if (before.size() != after.size()) {
        *why = "kept " + std::to_string(after.size()) + " of " + std::to_string(before.size()) +
               " lines";
        return false;
    }
    for (size_t i = 0; i < before.size(); ++i) {
        const TKeptLine& b = before[i];
        const TKeptLine& a = after[i];
        if (a.Body != b.Body || a.Crlf != b.Crlf || (b.Ended && !a.Ended)) {
            *why = "line " + std::to_string(i) + " changed: '" + b.Body.substr(0, 60) + "' -> '" +
                   a.Body.substr(0, 60) + "'";
            return false;
        }
    }
    return true;
}

inline const std::vector<TOwned>& TikwelOwned() {
    static const std::vector<TOwned> owned = {
        {"Clock",
         {"Title", "3DNumbers", "Type", "Top", "ShowSeconds", "SavePosition", "Version", "TypeFace",
          "X", "Y", "Width", "Height", "Icon", "IconX", "IconY"}},
        {"Colors",
         {"Numbers", "Background", "Hilight", "Shadow", "TextHilight", "TextShadow", "Face",
          "HourMark", "FaceHilight", "FaceShadow", "MinuteHand", "HourHand", "SecondHand"}},
    };
    return owned;
}

inline const std::vector<TOwned>& WinIniOwned() {
    static const std::vector<TOwned> owned = {{"windows", {"load"}}};
    return owned;
}

} // namespace reliability
