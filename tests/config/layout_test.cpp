// The configuration dialog as it is drawn: its texts whole inside their
// controls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/configdriver.h"
#include "win/user/controlprotocol.h"
#include "win/user/testing.h"

namespace configtest {
namespace {

// The rightmost column of a picture that holds anything but the colour of
// its last column (the background), -1 when there is none.
int RightmostInk(const std::vector<DWORD>& pixels, int height) {
    if (height <= 0 || pixels.empty())
        return -1;
    const int width = int(pixels.size()) / height;
    const DWORD background = pixels[width - 1];
    for (int x = width - 1; x >= 0; --x)
        for (int y = 0; y < height; ++y)
            if (pixels[size_t(y) * width + x] != background)
                return x;
    return -1;
}

// Laid out three times as wide, a box or button draws its mark and text
// exactly as in its own width; anything drawn past that width is what its
// own width cuts off.
TEST_F(ConfigTest, EveryBoxAndRadioButtonShowsItsWholeText) {
    const std::pair<int, const char*> controls[] = {
        {IdAnalog, "Analog"},         {IdDigital, "Digital"},   {IdStayOnTop, "Stay on top"},
        {IdAutoLoad, "Auto Load"},    {IdShowSeconds, "Show Seconds"},
        {IdSavePosition, "Save Position"}, {IdHasTitle, "Has Title"}, {Id3D, "3D Clock"},
    };
    Run([&](TScriptedConfig& d) {
        for (auto [id, text] : controls) {
            SCOPED_TRACE(text);
            RECT rect;
            GetClientRect(GetDlgItem(d.HWindow, id), &rect);
            int height = 0;
            const std::vector<DWORD> wide =
                win::user::ControlPictureForTest(GetDlgItem(d.HWindow, id), rect.right * 3, &height);
            ASSERT_EQ(height, rect.bottom);
            const int ink = RightmostInk(wide, height);
            EXPECT_GT(ink, rect.right / 2) << "the text is not drawn at all";
            EXPECT_LT(ink, rect.right) << "a control " << rect.right << " pixels wide";
        }
        d.PressCancel();
    });
}

// Each caption ends inside its own control and at least a dialog unit
// before what comes next on its right: the next control in its row, or the
// edge of its group box. Limits in dialog units, from the template.
TEST_F(ConfigTest, NoCaptionComesWithinADialogUnitOfItsNeighbour) {
    struct Case {
        int Id;
        const char* Text;
        int Limit;
    };
    const Case cases[] = {
        {IdAnalog, "Analog", 51},           {IdDigital, "Digital", 51},
        {IdStayOnTop, "Stay on top", 124},  {IdShowSeconds, "Show Seconds", 124},
        {IdHasTitle, "Has Title", 124},     {IdAutoLoad, "Auto Load", 187},
        {IdSavePosition, "Save Position", 187}, {Id3D, "3D Clock", 187},
    };
    for (BYTE face : {BYTE(1), BYTE(2)}) {
        ClockSettings.FaceType = face;
        Run([&](TScriptedConfig& d) {
            RECT client;
            GetClientRect(d.HWindow, &client);
            RECT dialog;
            GetWindowRect(d.HWindow, &dialog);
            const int frameX = ((dialog.right - dialog.left) - client.right) / 2;
            // The dialog is 307 dialog units wide: pixels per unit, as a fraction.
            auto toPixels = [&](int du) { return du * client.right / 307; };
            const int unit = (client.right + 306) / 307;
            for (const Case& c : cases) {
                SCOPED_TRACE(::testing::Message() << "face " << int(face) << ", " << c.Text);
                HWND control = GetDlgItem(d.HWindow, c.Id);
                RECT box;
                GetWindowRect(control, &box);
                const int left = box.left - dialog.left - frameX;
                const RECT caption = win::user::ButtonCaptionForTest(control);
                ASSERT_GT(caption.right, caption.left) << "no caption";
                EXPECT_LE(caption.right, box.right - box.left) << "the control cuts its caption";
                EXPECT_LE(left + caption.right, toPixels(c.Limit) - unit)
                    << "caption ends at " << left + caption.right << ", the neighbour at "
                    << toPixels(c.Limit);
            }
            d.PressCancel();
        });
    }
}

// A list without LBS_NOINTEGRALHEIGHT shows whole lines: the room between
// its borders is a whole number of entries, in either face of the dialog.
TEST_F(ConfigTest, BothListsShowOnlyWholeLines) {
    for (BYTE face : {BYTE(1), BYTE(2)}) {
        ClockSettings.FaceType = face;
        Run([&](TScriptedConfig& d) {
            for (int id : {IdFontList, IdColorList}) {
                SCOPED_TRACE(::testing::Message() << "face " << int(face) << ", list " << id);
                HWND list = GetDlgItem(d.HWindow, id);
                ASSERT_GT(d.Send(id, LB_GETCOUNT), 0);
                const int row = int(d.Send(id, win::ctl::LB_GETITEMHEIGHT));
                ASSERT_GT(row, 0);
                RECT first{};
                ASSERT_EQ(d.Send(id, win::ctl::LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first)), 1);
                EXPECT_EQ(first.bottom - first.top, row);
                RECT client{};
                GetClientRect(list, &client);
                // The border is as wide below the lines as above them.
                const int lines = client.bottom - 2 * first.top;
                EXPECT_EQ(lines % row, 0) << lines << " pixels of lines " << row << " high";
                EXPECT_GE(lines / row, 1);
            }
            d.PressCancel();
        });
    }
}

} // namespace
} // namespace configtest
