#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <optional>
#include <string>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include "helpers/scratchdir.h"

#include "win/kernel/timesource.h"
#include "win/windows.h"

using win::kernel::LocalMilliseconds;
using win::kernel::SetTimeSource;

namespace {

class TimeOfDay : public ::testing::Test {
protected:
    void TearDown() override {
        SetTimeSource({});
        if (savedTz_)
            ::setenv("TZ", savedTz_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    void SetTz(const char* tz) {
        if (!remembered_) {
            if (const char* v = std::getenv("TZ"))
                savedTz_ = v;
            remembered_ = true;
        }
        ::setenv("TZ", tz, 1);
        ::tzset();
    }

private:
    bool remembered_ = false;
    std::optional<std::string> savedTz_;
};

TEST_F(TimeOfDay, SplitsTheLocalTimeIntoItsFields) {
    struct Case {
        std::int64_t Ms;
        int Hour, Minute, Second, Hundredths;
    };
    constexpr std::int64_t day = 86400000;
    const Case cases[] = {
        {0, 0, 0, 0, 0},
        {day - 1, 23, 59, 59, 99},
        {12 * 3600000 + 34 * 60000 + 56789, 12, 34, 56, 78},
        {20000 * day + 3723010, 1, 2, 3, 1},
        {-1, 23, 59, 59, 99}, // a moment before the epoch is still the day's last
    };
    for (const Case& c : cases) {
        SetTimeSource([&] { return c.Ms; });
        EXPECT_TRUE(win::kernel::TimeIsSimulated());
        BYTE h = 99, m = 99, s = 99, hs = 99;
        GetTimeOfDay(&h, &m, &s, &hs);
        EXPECT_EQ(h, c.Hour) << c.Ms;
        EXPECT_EQ(m, c.Minute) << c.Ms;
        EXPECT_EQ(s, c.Second) << c.Ms;
        EXPECT_EQ(hs, c.Hundredths) << c.Ms;
    }
    SetTimeSource({});
    EXPECT_FALSE(win::kernel::TimeIsSimulated());
}

TEST_F(TimeOfDay, RealTimeIsLocalTime) {
    SetTz("UTC0");
    std::int64_t utc = LocalMilliseconds();
    std::int64_t epochMs = std::int64_t(std::time(nullptr)) * 1000;
    EXPECT_NEAR(double(utc), double(epochMs), 5000.0);
    SetTz("XYZ-3"); // three hours east of Greenwich
    std::int64_t east = LocalMilliseconds();
    EXPECT_NEAR(double(east - utc), 3.0 * 3600000, 5000.0);
}

// A zone file with one fixed offset east of Greenwich and no transitions.
std::string ZoneFileBytes(int offsetSeconds) {
    std::string z = "TZif";
    z.append(16, '\0'); // version 1, reserved
    auto be32 = [&](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            z.push_back(char((v >> shift) & 0xFF));
    };
    for (std::uint32_t count : {0u, 0u, 0u, 0u, 1u, 4u}) // utc, std, leap, times, types, chars
        be32(count);
    be32(std::uint32_t(offsetSeconds));
    z.push_back('\0'); // not daylight saving time
    z.push_back('\0'); // its name starts at character 0
    z.append("ZZZ", 4);
    return z;
}

// The zone's offset as LocalMilliseconds sees it, in whole hours.
int OffsetHours() {
    std::int64_t utcMs = std::int64_t(std::time(nullptr)) * 1000;
    return int(std::lround(double(LocalMilliseconds() - utcMs) / 3600000.0));
}

TEST_F(TimeOfDay, FollowsTheZoneFileItReadsWhenItChanges) {
    ScratchDirs dirs;
    std::filesystem::create_directories(dirs.Root + "/zones");
    const std::string zones = dirs.Root + "/zones/";
    for (int h : {2, 5, 7, 9})
        ScratchDirs::WriteFile(zones + std::to_string(h), ZoneFileBytes(h * 3600));
    auto relink = [&](const std::string& link, const std::string& target) {
        // As timedatectl does: a new link renamed over the old one.
        const std::string tmp = link + ".new";
        ::unlink(tmp.c_str());
        ASSERT_EQ(::symlink(target.c_str(), tmp.c_str()), 0);
        ASSERT_EQ(::rename(tmp.c_str(), link.c_str()), 0);
    };
    struct Case {
        const char* What;
        const char* Prefix; // before the file's absolute path in TZ
    };
    const Case cases[] = {
        {"TZ naming a file", ""},
        {"TZ with the colon of an implementation's own form", ":"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const std::string file = dirs.Root + "/zone";
        ScratchDirs::WriteFile(file, ZoneFileBytes(2 * 3600));
        SetTz((c.Prefix + file).c_str());
        EXPECT_EQ(OffsetHours(), 2);
        // Rewritten in place, within the second: same inode, same second.
        ScratchDirs::WriteFile(file, ZoneFileBytes(5 * 3600));
        EXPECT_EQ(OffsetHours(), 5) << "after the file was rewritten";
        // Replaced by a link, then re-linked to another zone.
        relink(file, zones + "7");
        EXPECT_EQ(OffsetHours(), 7) << "after the file became a link";
        relink(file, zones + "9");
        EXPECT_EQ(OffsetHours(), 9) << "after the link was re-linked";
        EXPECT_EQ(OffsetHours(), 9) << "a second look changes nothing";
        ::unlink(file.c_str());
    }
}

// The system's own zone, with TZ unset: /etc/localtime replaced in a mount
// namespace of a child process, so that the machine's file is never touched.
TEST_F(TimeOfDay, FollowsTheSystemZoneWhenItChanges) {
    ScratchDirs dirs;
    const std::string file = dirs.Root + "/localtime";
    ScratchDirs::WriteFile(file, ZoneFileBytes(3 * 3600));
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(file.c_str(), "/etc/localtime", nullptr, MS_BIND, nullptr) != 0)
            ::_exit(77);
        ::unsetenv("TZ");
        ::tzset();
        if (OffsetHours() != 3)
            ::_exit(1);
        // Rewritten in place, as a copy over the file does.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << ZoneFileBytes(8 * 3600);
        ::_exit(OffsetHours() == 8 ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "no private mount namespace here (needs CAP_SYS_ADMIN)";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the first zone was not read; 2: the change was not followed";
}

// Runs `body` in a child process with a mount namespace of its own and
// returns its exit code; 77 where no private namespace can be made.
template <class Body> int InOwnMountNamespace(Body body) {
    pid_t child = ::fork();
    if (child == 0) {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            ::_exit(77);
        ::_exit(body());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// A file mounted over the zone's after the clock has started watching it:
// nothing is written to any file the watch is on, only the mount table
// changes (seen within two seconds), and then the file under the new
// mount is rewritten (seen at once).
TEST_F(TimeOfDay, FollowsAFileMountedOverTheZoneItWatches) {
    ScratchDirs dirs;
    const std::string zone = dirs.Root + "/zone", other = dirs.Root + "/other";
    ScratchDirs::WriteFile(zone, ZoneFileBytes(2 * 3600));
    ScratchDirs::WriteFile(other, ZoneFileBytes(6 * 3600));
    const int code = InOwnMountNamespace([&] {
        ::setenv("TZ", zone.c_str(), 1);
        ::tzset();
        if (OffsetHours() != 2)
            return 1;
        if (::mount(other.c_str(), zone.c_str(), nullptr, MS_BIND, nullptr) != 0)
            return 77;
        // The mount table is asked about every two seconds at most.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(2500);
        while (OffsetHours() != 6) {
            if (std::chrono::steady_clock::now() > until)
                return 2;
            ::usleep(50000);
        }
        std::ofstream(zone, std::ios::binary | std::ios::trunc) << ZoneFileBytes(4 * 3600);
        return OffsetHours() == 4 ? 0 : 3;
    });
    if (code == 77)
        GTEST_SKIP() << "no private mount namespace here (needs CAP_SYS_ADMIN)";
    EXPECT_EQ(code, 0) << "1: the first zone was not read; 2: the mount was not seen; "
                          "3: the mounted file's rewrite was not seen";
}

TEST_F(TimeOfDay, TickCountIsTimeSinceBoot) {
    double uptime = 0;
    std::ifstream("/proc/uptime") >> uptime;
    ASSERT_GT(uptime, 0.0);
    EXPECT_NEAR(double(GetTickCount()) / 1000.0, std::fmod(uptime, 4294967.296), 2.0);
}

} // namespace
