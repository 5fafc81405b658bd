// Random dialog templates through the layer's conversion into windows:
// dialog units to pixels, controls of every class the program names (and
// some it does not), odd styles, sizes and fonts. Whatever a template
// holds, the dialog comes up or is refused, and when it is destroyed every
// window and graphics object it made is gone again.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "layerstart.h"
#include "scratch.h"
#include "win/bwcc/bwcc.h"
#include "win/gdi/gdistats.h"
#include "win/toolkit/platform.h"
#include "win/user/dialogtemplate.h"
#include "win/user/testing.h"
#include "win/windows.h"

namespace {

constexpr int TemplateId = 4242;

const char* const ControlClasses[] = {"BUTTON",   "LISTBOX",  "STATIC",   "EDIT",
                                      "BorBtn",   "BorRadio", "BorCheck", "BorShade",
                                      "NoSuchClass", ""};
const char* const DialogClasses[] = {nullptr, "BorDlg", "NoSuchDialogClass"};
const char* const Fonts[] = {nullptr, "Helv", "MS Sans Serif", "Helvetica", "No Such Font"};

BOOL QuietProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

int Children(HWND dialog, const win::DialogTemplate& t) {
    int found = 0;
    for (const win::DialogItem& item : t.Items)
        found += GetDlgItem(dialog, item.Id) != nullptr;
    return found;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    StartLayerForFuzzing(argc, argv);
    BWCCGetVersion(); // the Bor* classes, as the program registers them
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    std::vector<std::string> texts; // keep every string alive while the template is used
    texts.reserve(64);
    auto text = [&](size_t max) -> const char* {
        if (in.ConsumeBool())
            return nullptr;
        texts.push_back(in.ConsumeRandomLengthString(max));
        return texts.back().c_str();
    };

    win::DialogTemplate t;
    t.ClassName = in.PickValueInArray(DialogClasses);
    t.Caption = text(300);
    t.FontName = in.ConsumeBool() ? in.PickValueInArray(Fonts) : text(120);
    // Sizes stay within what a screen could show: every window keeps an image
    // of its own size, so a template of 30000-pixel controls is a test of
    // memory, not of the conversion.
    t.PointSize = in.ConsumeIntegralInRange<int>(-50, 72);
    t.Style = in.ConsumeIntegral<std::uint32_t>();
    if (in.ConsumeBool())
        t.Style = (t.Style & ~WS_CHILD) | WS_POPUP; // mostly a real dialog
    t.X = in.ConsumeIntegral<short>();
    t.Y = in.ConsumeIntegral<short>();
    t.Cx = in.ConsumeIntegralInRange<short>(-100, 600);
    t.Cy = in.ConsumeIntegralInRange<short>(-100, 600);
    const int items = in.ConsumeIntegralInRange(0, 40);
    for (int i = 0; i < items && in.remaining_bytes() > 0; ++i) {
        win::DialogItem item;
        item.Id = in.ConsumeIntegralInRange(-2, 2000);
        item.ClassName = in.ConsumeBool() ? in.PickValueInArray(ControlClasses) : text(40);
        if (!item.ClassName)
            item.ClassName = "STATIC";
        item.Text = text(200);
        item.Style = in.ConsumeIntegral<std::uint32_t>() | WS_CHILD;
        item.X = in.ConsumeIntegral<short>();
        item.Y = in.ConsumeIntegral<short>();
        item.Cx = in.ConsumeIntegralInRange<short>(-50, 800);
        item.Cy = in.ConsumeIntegralInRange<short>(-50, 800);
        t.Items.push_back(item);
    }

    const int windowsBefore = win::user::LiveWindowsForTest();
    const int gdiBefore = win::gdi::LiveObjects().Total();
    win::RegisterTestDialogTemplate(TemplateId, &t);
    HWND dialog = CreateDialogParam(GetCurrentInstance(), MAKEINTRESOURCE(TemplateId), nullptr,
                                    &QuietProc, 0);
    if (dialog) {
        FUZZ_CHECK(IsWindow(dialog));
        RECT client;
        FUZZ_CHECK(GetClientRect(dialog, &client));
        FUZZ_CHECK(client.right >= 0 && client.bottom >= 0);
        FUZZ_CHECK(Children(dialog, t) <= int(t.Items.size()));
        win::user::PumpMessagesForTest(200);
        if (IsWindow(dialog))
            DestroyWindow(dialog);
        FUZZ_CHECK(!IsWindow(dialog));
    }
    win::user::PumpMessagesForTest(200);
    win::RegisterTestDialogTemplate(TemplateId, nullptr);
    FUZZ_CHECK(win::user::LiveWindowsForTest() == windowsBefore);
    FUZZ_CHECK(win::gdi::LiveObjects().Total() == gdiBefore);
    return 0;
}
