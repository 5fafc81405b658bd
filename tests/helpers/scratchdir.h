// A private Windows directory and XDG config home for one test, so that no
// test ever reads or writes the real user's files. Removed afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

// Redirects through environment variables, which the whole process shares, so overlapping
// instances must be destroyed in reverse order of creation for the original values to come back.
class ScratchDirs {
public:
    ScratchDirs() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tickwell-XXXXXX").string();
        // mkdtemp replaces the X's in place, hence the writable buffer; the returned pointer
        // refers to the same string.
        char* made = ::mkdtemp(pattern.data());
        Root = made != nullptr ? made : "";
        // Only the root exists so far; WriteFile creates the subdirectories when needed.
        WinDir = Root + "/windows";
        ConfigHome = Root + "/config";
        // The old values must be saved before setenv overwrites them.
        Remember("TICKWELL_WINDIR", savedWinDir_);
        Remember("XDG_CONFIG_HOME", savedConfig_);
        ::setenv("TICKWELL_WINDIR", WinDir.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", ConfigHome.c_str(), 1);
    }
    ~ScratchDirs() {
        Restore("TICKWELL_WINDIR", savedWinDir_);
        Restore("XDG_CONFIG_HOME", savedConfig_);
        std::error_code ignored;
        // The error_code overload reports failure without throwing, which a destructor must not
        // do.
        std::filesystem::remove_all(Root, ignored);
    }
    // A copy's destructor would delete the directory while the other object still used it.
    ScratchDirs(const ScratchDirs&) = delete;
    ScratchDirs& operator=(const ScratchDirs&) = delete;

    std::string Path(const std::string& name) const { return WinDir + "/" + name; }
    std::string AutostartFile() const { return ConfigHome + "/autostart/tickwell.desktop"; }

    static void WriteFile(const std::string& path, const std::string& content) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }
    // A file that can't be opened gives nullopt, an empty one an empty string; Read turns both
    // into an empty string.
    static std::optional<std::string> ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void Write(const std::string& name, const std::string& content) const {
        WriteFile(Path(name), content);
    }
    std::string Read(const std::string& name) const { return ReadFile(Path(name)).value_or(""); }

    std::string Root, WinDir, ConfigHome;

private:
    // An unset variable leaves the slot empty, so Restore unsets it again, while one set to an
    // empty string gets that string back.
    static void Remember(const char* name, std::optional<std::string>& slot) {
        if (const char* v = std::getenv(name))
            slot = v;
    }
    static void Restore(const char* name, const std::optional<std::string>& slot) {
        if (slot)
            ::setenv(name, slot->c_str(), 1);
        else
            ::unsetenv(name);
    }
    std::optional<std::string> savedWinDir_, savedConfig_;
};
