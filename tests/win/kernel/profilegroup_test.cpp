// A group of profile writes is one unit to other processes: two processes
// writing their own X and Y over and over never see the other's value
// between their two writes.
#include "win/kernel/profilegroup.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "helpers/scratchdir.h"
#include "win/kernel/kernel.h"

namespace {

constexpr int Rounds = 150;

// Writes X and Y as `value` inside a group and reads them back before the
// group ends; returns how many rounds saw another writer's value.
int WriteRounds(int value, bool grouped) {
    int mixed = 0;
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    for (int i = 0; i < Rounds; ++i) {
        std::optional<win::kernel::TProfileGroup> group;
        if (grouped)
            group.emplace("TIKWEL.INI");
        WritePrivateProfileString("Clock", "X", text, "TIKWEL.INI");
        WritePrivateProfileString("Clock", "Y", text, "TIKWEL.INI");
        int x = int(GetPrivateProfileInt("Clock", "X", -1, "TIKWEL.INI"));
        int y = int(GetPrivateProfileInt("Clock", "Y", -1, "TIKWEL.INI"));
        if (x != value || y != value)
            ++mixed;
    }
    return mixed;
}

int MixedRoundsOfTwoWriters(bool grouped) {
    pid_t child = ::fork();
    if (child == 0)
        ::_exit(WriteRounds(2, grouped) == 0 ? 0 : 1);
    int mixedHere = WriteRounds(1, grouped);
    int status = 0;
    ::waitpid(child, &status, 0);
    int mixedThere = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
    return mixedHere + mixedThere;
}

TEST(ProfileGroup, TwoProcessesNeverSeeEachOthersHalfWrittenPair) {
    ScratchDirs dirs;
    EXPECT_EQ(MixedRoundsOfTwoWriters(true), 0);
    // Both pairs are whole at the end too.
    EXPECT_EQ(GetPrivateProfileInt("Clock", "X", -1, "TIKWEL.INI"),
              GetPrivateProfileInt("Clock", "Y", -1, "TIKWEL.INI"));
}

TEST(ProfileGroup, NestedGroupsAndPlainWritesInsideDoNotWaitForThemselves) {
    ScratchDirs dirs;
    {
        win::kernel::TProfileGroup outer("TIKWEL.INI");
        win::kernel::TProfileGroup inner("tikwel.ini");
        EXPECT_TRUE(WritePrivateProfileString("Clock", "Width", "150", "TIKWEL.INI"));
    }
    // Released: another process can take the lock again.
    pid_t child = ::fork();
    if (child == 0)
        ::_exit(WritePrivateProfileString("Clock", "Height", "120", "TIKWEL.INI") ? 0 : 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(GetPrivateProfileInt("Clock", "Width", 0, "TIKWEL.INI"), 150u);
    EXPECT_EQ(GetPrivateProfileInt("Clock", "Height", 0, "TIKWEL.INI"), 120u);
}

TEST(ProfileGroup, AGroupInAnUnwritableDirectoryReportsEachWriteAsFailed) {
    ScratchDirs dirs;
    ScratchDirs::WriteFile(dirs.Root + "/blocker", "a file where the directory should be");
    ::setenv("TICKWELL_WINDIR", (dirs.Root + "/blocker/windows").c_str(), 1);
    win::kernel::TProfileGroup group("TIKWEL.INI");
    EXPECT_FALSE(WritePrivateProfileString("Clock", "X", "1", "TIKWEL.INI"));
}

} // namespace
