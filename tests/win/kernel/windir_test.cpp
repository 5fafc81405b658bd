/*
 * Checks how three environment variables decide the Windows directory and the autostart file. The
 * fixture saves them before each test and puts them back afterwards, so the table's rows can set
 * or unset them freely.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "win/kernel/autostart.h"
#include "win/kernel/windir.h"

namespace {

class Environment : public ::testing::Test {
protected:
    void SetUp() override {
        // The values are copied into strings because setenv may invalidate what getenv returned.
        for (size_t i = 0; i < 3; ++i)
            if (const char* v = std::getenv(Names[i]))
                saved_[i] = v;
    }
    void TearDown() override {
        // A variable that was absent is unset again, not left empty.
        for (size_t i = 0; i < 3; ++i)
            Set(Names[i], saved_[i] ? saved_[i]->c_str() : nullptr);
    }
    static void Set(const char* name, const char* value) {
        if (value != nullptr)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // saved_ is matched to this by index.
    static constexpr const char* Names[3] = {"TICKWELL_WINDIR", "XDG_CONFIG_HOME", "HOME"};

private:
    std::optional<std::string> saved_[3];
};

TEST_F(Environment, WindowsDirectoryAndAutostartFollowTheVariables) {
    struct Case {
        const char *WinDir, *ConfigHome, *Home;
        const char *Expected, *Autostart;
    };
    // TICKWELL_WINDIR moves only the Windows directory, never the autostart file. Empty counts as
    // unset, and a relative XDG_CONFIG_HOME is passed over for HOME's .config.
    const Case cases[] = {
        {"/w", "/c", "/h", "/w", "/c/autostart/tickwell.desktop"},
        {"", "/c", "/h", "/c/tickwell", "/c/autostart/tickwell.desktop"},
        {nullptr, "/c", "/h", "/c/tickwell", "/c/autostart/tickwell.desktop"},
        {nullptr, "relative", "/h", "/h/.config/tickwell", "/h/.config/autostart/tickwell.desktop"},
        {nullptr, "", "/h", "/h/.config/tickwell", "/h/.config/autostart/tickwell.desktop"},
        {nullptr, nullptr, "/h", "/h/.config/tickwell", "/h/.config/autostart/tickwell.desktop"},
    };
    for (const Case& c : cases) {
        Set("TICKWELL_WINDIR", c.WinDir);
        Set("XDG_CONFIG_HOME", c.ConfigHome);
        Set("HOME", c.Home);
        EXPECT_EQ(win::kernel::WindowsDirectory(), c.Expected);
        EXPECT_EQ(win::kernel::ProfilePath("TIKWEL.INI"), std::string(c.Expected) + "/TIKWEL.INI");
        EXPECT_EQ(win::kernel::AutostartPath(), c.Autostart);
    }
}

} // namespace
