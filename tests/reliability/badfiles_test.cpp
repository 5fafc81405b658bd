// Hostile TIKWEL.INI and WIN.INI files: the clock starts from each, ticks,
// takes an "Ok" from its configuration dialog and closes, losing no line it
// does not own and never ending up too small or off the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "keptlines.h"
#include "reliability.h"

namespace reliability {
namespace {

enum class TRole { Tikwel, Win };

struct TBadFile {
    std::string Name;
    TRole Role = TRole::Tikwel;
    std::string Bytes;
    friend void PrintTo(const TBadFile& f, std::ostream* os) { *os << f.Name; }
};

std::filesystem::path CorpusDir() {
    return std::filesystem::path(__FILE__).parent_path() / "corpus";
}

std::string RandomBytes(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = char(random() & 0xFF);
    return bytes;
}

// Pieces of profile syntax thrown together: sections, keys, numbers, NULs
// and line endings in no sensible order.
std::string SyntaxSoup(size_t size, unsigned seed) {
    static const char* const pieces[] = {
        "[Clock]", "[Colors]", "[windows]", "[", "]", "=", "\n", "\r\n", "\r", "<nul>",
        "Width=", "Height=", "X=", "Y=", "Type=", "Top=", "Title=", "TypeFace=", "Background=",
        "load=", "-5", "99999", "4294967296", "-1", "7", " ", "\t", ";", "\xff\xfe"};
    std::mt19937 random(seed);
    std::string bytes;
    while (bytes.size() < size) {
        const size_t i = random() % std::size(pieces);
        if (i == 9)
            bytes.push_back('\0');
        else
            bytes += pieces[i];
    }
    return bytes;
}

// The committed files, each as TIKWEL.INI and as WIN.INI, and the big ones
// made here rather than kept in the tree.
std::vector<TBadFile> BadFiles() {
    std::vector<TBadFile> files;
    std::vector<std::filesystem::path> paths;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(CorpusDir(), ignored))
        if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
            paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    for (const auto& path : paths) {
        std::string stem = path.stem().string();
        std::replace_if(stem.begin(), stem.end(), [](char c) { return !std::isalnum(c); }, '_');
        const std::string bytes = ReadBytes(path);
        files.push_back({"Tikwel_" + stem, TRole::Tikwel, bytes});
        files.push_back({"Win_" + stem, TRole::Win, bytes});
    }
    const std::string mb(1 << 20, 'A');
    std::string spaced;
    while (spaced.size() < (1u << 20))
        spaced += "prog" + std::to_string(spaced.size()) + ".exe ";
    const std::vector<TBadFile> made = {
        {"Tikwel_RandomBytes", TRole::Tikwel, RandomBytes(64 << 10, 1)},
        {"Win_RandomBytes", TRole::Win, RandomBytes(64 << 10, 2)},
        {"Tikwel_SyntaxSoup", TRole::Tikwel, SyntaxSoup(64 << 10, 3)},
        {"Win_SyntaxSoup", TRole::Win, SyntaxSoup(64 << 10, 4)},
        {"Tikwel_MegabyteTypeFace", TRole::Tikwel,
         "[Clock]\nType=2\nTypeFace=" + mb + "\nWidth=150\n[Keep]\nk=v\n"},
        {"Tikwel_MegabyteForeignLine", TRole::Tikwel,
         "[Big]\n" + mb + "\n[Clock]\nWidth=150\nHeight=90\n[After]\n" + mb + "=" + mb},
        {"Tikwel_MegabyteSectionName", TRole::Tikwel,
         "[" + mb + "]\nWidth=-5\n[Clock]\nX=" + mb + "\n"},
        {"Tikwel_MegabyteColour", TRole::Tikwel, "[Colors]\nBackground=" + std::string(1 << 20, '9') + "\n"},
        {"Win_MegabyteLoadLine", TRole::Win,
         "[windows]\nload=" + spaced + "C:\\TEST_RELIABILITY.EXE " + spaced + "\n[Other]\nx=y\n"},
        {"Win_MegabyteLoadLineWithoutUs", TRole::Win, "[windows]\nrun=\nload=" + spaced + "\n"},
    };
    files.insert(files.end(), made.begin(), made.end());
    return files;
}

class BadFile : public ReliabilityTest, public ::testing::WithParamInterface<TBadFile> {
protected:
    const char* FileName() const { return GetParam().Role == TRole::Tikwel ? "TIKWEL.INI" : "WIN.INI"; }
    const std::vector<TOwned>& Owned() const {
        return GetParam().Role == TRole::Tikwel ? TikwelOwned() : WinIniOwned();
    }
};

// The window has a size one can use and a corner one can see.
void ExpectUsablePlacement(HWND hwnd) {
    RECT rect;
    ASSERT_TRUE(GetWindowRect(hwnd, &rect));
    const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
    EXPECT_GE(rect.right - rect.left, 10) << "left " << rect.left << " right " << rect.right;
    EXPECT_GE(rect.bottom - rect.top, 10) << "top " << rect.top << " bottom " << rect.bottom;
    RECT client;
    GetClientRect(hwnd, &client);
    EXPECT_GT(client.right, 0);
    EXPECT_GT(client.bottom, 0);
    const win::user::NativeWindowInfo native = win::user::NativeInfoForTest(hwnd);
    EXPECT_TRUE(native.Exists);
    EXPECT_GT(native.Geometry.right - native.Geometry.left, 0);
    EXPECT_GT(native.Geometry.bottom - native.Geometry.top, 0);
    EXPECT_GE(rect.left, 0);
    EXPECT_GE(rect.top, 0);
    EXPECT_LE(rect.left, screenW - 10) << "the clock starts beyond the screen's right edge";
    EXPECT_LE(rect.top, screenH - 10) << "the clock starts below the screen";
}

TEST_P(BadFile, ClockRunsKeepsForeignLinesAndCloses) {
    const TBadFile& file = GetParam();
    PutFile(FileName(), file.Bytes);
    const TLiveCounts before = LiveCounts();

    TTickwell* clock = Start();
    ASSERT_NE(clock, nullptr);
    const HWND hwnd = clock->HWindow;
    ASSERT_TRUE(IsWindow(hwnd));
    ExpectUsablePlacement(hwnd);

    // Several ticks, each one a second later on the clock.
    EXPECT_EQ(Tick(5), 5);
    EXPECT_EQ(CurrentTime.Second, 35);
    EXPECT_TRUE(IsWindow(hwnd));

    // "Ok" rewrites what the program owns, and only that.
    const std::string tikwel = FileBytes("TIKWEL.INI"), win = FileBytes("WIN.INI");
    ASSERT_TRUE(Config(TDialogHand::Pressing(IDOK)));
    std::string why;
    EXPECT_TRUE(KeepsLines(KeptLines(tikwel, TikwelOwned()),
                           KeptLines(FileBytes("TIKWEL.INI"), TikwelOwned()), &why))
        << "TIKWEL.INI: " << why;
    EXPECT_TRUE(KeepsLines(KeptLines(win, WinIniOwned()),
                           KeptLines(FileBytes("WIN.INI"), WinIniOwned()), &why))
        << "WIN.INI: " << why;
    // And what it owns reads back as what it holds.
    if (file.Role == TRole::Tikwel && file.Bytes.size() < (64u << 20)) {
        EXPECT_EQ(GetPrivateProfileInt(ClockSection, "Type", 0, ProfileName),
                  UINT(ClockSettings.FaceType == 1 ? 1 : 2));
        EXPECT_EQ(GetPrivateProfileInt(ColorsSection, "Background", 12345, ProfileName),
                  UINT(ClockColors.Background));
    }
    ExpectUsablePlacement(hwnd);

    EXPECT_EQ(Tick(3), 3);
    const std::string beforeClose = FileBytes(FileName());
    Close();
    if (::testing::Test::HasFatalFailure())
        return;
    // Every window and timer of the run is gone; the kept font is the only
    // graphics object a run may leave behind.
    const TLiveCounts after = LiveCounts();
    EXPECT_EQ(after.Windows, before.Windows);
    EXPECT_EQ(after.Timers, before.Timers);
    EXPECT_EQ(after.Gdi, before.Gdi + (NumbersFont ? 1 : 0));
    // Closing wrote the placement (or failed to) without touching the rest.
    EXPECT_TRUE(KeepsLines(KeptLines(beforeClose, Owned()), KeptLines(FileBytes(FileName()), Owned()),
                           &why))
        << why;
}

INSTANTIATE_TEST_SUITE_P(Corpus, BadFile, ::testing::ValuesIn(BadFiles()),
                         [](const auto& info) { return info.param.Name; });

// Stored sizes and positions the window cannot take as they are.
struct TPlacementCase {
    const char* Name;
    const char* X;
    const char* Y;
    const char* Width;
    const char* Height;
    friend void PrintTo(const TPlacementCase& c, std::ostream* os) { *os << c.Name; }
};

class OddPlacement : public ReliabilityTest, public ::testing::WithParamInterface<TPlacementCase> {};

TEST_P(OddPlacement, GivesAUsableWindowOnTheScreen) {
    const TPlacementCase& c = GetParam();
    clocktest::SetClockKey("Top", "1");
    clocktest::SetClockKey("Version", "544");
    clocktest::SetClockKey("Title", "1");
    clocktest::SetClockKey("X", c.X);
    clocktest::SetClockKey("Y", c.Y);
    clocktest::SetClockKey("Width", c.Width);
    clocktest::SetClockKey("Height", c.Height);
    TTickwell* clock = Start();
    ASSERT_NE(clock, nullptr);
    ExpectUsablePlacement(clock->HWindow);
    // Taking the title away keeps the outer rectangle, odd or not.
    SendMessage(clock->HWindow, WM_LBUTTONDBLCLK, 0, 0);
    ExpectUsablePlacement(clock->HWindow);
    EXPECT_EQ(Tick(2), 2);
    // What is saved at the end starts the same usable clock next time.
    Close();
    TTickwell* again = Start();
    ASSERT_NE(again, nullptr);
    ExpectUsablePlacement(again->HWindow);
}

INSTANTIATE_TEST_SUITE_P(
    Stored, OddPlacement,
    ::testing::Values(TPlacementCase{"ZeroSize", "10", "10", "0", "0"},
                      TPlacementCase{"NegativeSize", "10", "10", "-5", "-5"},
                      TPlacementCase{"MostNegativeSize", "10", "10", "-32768", "-32768"},
                      TPlacementCase{"WrapsToNegative", "0", "0", "99999", "65536"},
                      TPlacementCase{"OneByOne", "10", "10", "1", "1"},
                      TPlacementCase{"FarRightBottom", "30000", "30000", "100", "100"},
                      TPlacementCase{"FarLeftTop", "-30000", "-30000", "100", "100"},
                      TPlacementCase{"WiderThanTheScreen", "0", "0", "30000", "30000"},
                      TPlacementCase{"NotNumbers", "left", "top", "wide", "high"}),
    [](const auto& info) { return std::string(info.param.Name); });

// Past the 16-bit range the constructor's sums wrap; the clock still starts
// where the screen shows it.
INSTANTIATE_TEST_SUITE_P(
    PastThe16BitRange, OddPlacement,
    ::testing::Values(TPlacementCase{"SumWraps", "32767", "32700", "100", "100"},
                      TPlacementCase{"HugeAndFar", "5000", "5000", "30000", "30000"},
                      TPlacementCase{"FarWithWrappedSize", "2000", "2000", "99999", "99999"}),
    [](const auto& info) { return std::string(info.param.Name); });

// A face type the program does not know draws nothing at all, tick after
// tick, while the two it knows do draw.
struct TFaceCase {
    const char* Name;
    const char* Type;
    bool Draws;
    friend void PrintTo(const TFaceCase& c, std::ostream* os) { *os << c.Name; }
};

class UnknownFace : public ReliabilityTest, public ::testing::WithParamInterface<TFaceCase> {};

TEST_P(UnknownFace, DrawsOnlyAFaceItKnows) {
    const TFaceCase& c = GetParam();
    // Thirteen colours of their own, none of them the window's white, so
    // that any pixel of a face gives itself away.
    static const char* const keys[] = {"Numbers",     "Background", "Hilight",    "Shadow",
                                       "TextHilight", "TextShadow", "Face",       "HourMark",
                                       "FaceHilight", "FaceShadow", "MinuteHand", "HourHand",
                                       "SecondHand"};
    std::string colors = "[Colors]\n";
    std::set<DWORD> faceColours;
    for (size_t i = 0; i < std::size(keys); ++i) {
        const COLORREF colour = COLORREF(0x102030 + 0x030507 * (i + 1));
        faceColours.insert(DWORD(colour));
        colors += std::string(keys[i]) + "=" + std::to_string(colour) + "\n";
    }
    PutFile("TIKWEL.INI", std::string("[Clock]\nTop=1\nVersion=544\nTitle=1\nType=") + c.Type +
                              "\n" + colors);
    TTickwell* clock = Start();
    ASSERT_NE(clock, nullptr);
    const HWND hwnd = clock->HWindow;
    // Across a minute and an hour, and a full repaint.
    Now = At(10, 59, 58, 50);
    EXPECT_EQ(Tick(3), 3);
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(hwnd);
    win::user::PumpMessagesForTest();

    RECT client;
    GetClientRect(hwnd, &client);
    ASSERT_GT(client.right, 0);
    ASSERT_GT(client.bottom, 0);
    size_t facePixels = 0;
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x) {
            const DWORD pixel = win::user::ImagePixelForTest(hwnd, x, y);
            // The image may hold its pixels as 0x00RRGGBB or as COLORREFs.
            const DWORD swapped = ((pixel & 0xFF) << 16) | (pixel & 0xFF00) | ((pixel >> 16) & 0xFF);
            facePixels += faceColours.count(pixel) + faceColours.count(swapped);
        }
    if (c.Draws)
        EXPECT_GT(facePixels, size_t(client.right * client.bottom) / 4);
    else
        EXPECT_EQ(facePixels, 0u) << "pixels drawn by a face type that has no face";
    EXPECT_EQ(CurrentTime.Hour, 11); // the time goes on either way
    RECT update;
    EXPECT_FALSE(GetUpdateRect(hwnd, &update, FALSE));
}

INSTANTIATE_TEST_SUITE_P(Types, UnknownFace,
                         ::testing::Values(TFaceCase{"Analog", "1", true},
                                           TFaceCase{"Digital", "2", true},
                                           TFaceCase{"Seven", "7", false},
                                           TFaceCase{"Zero", "0", false},
                                           TFaceCase{"LowByteOfAnalog", "257", true}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace reliability
