#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <optional>
#include <string>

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

TEST_F(TimeOfDay, TickCountIsTimeSinceBoot) {
    double uptime = 0;
    std::ifstream("/proc/uptime") >> uptime;
    ASSERT_GT(uptime, 0.0);
    EXPECT_NEAR(double(GetTickCount()) / 1000.0, std::fmod(uptime, 4294967.296), 2.0);
}

} // namespace
