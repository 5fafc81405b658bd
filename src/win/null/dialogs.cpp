// Dialogs with nothing shown: the dialog font is the one face, and the
// colour chooser, which only a user could answer, is never there.
#include "win/toolkit/colordialog.h"
#include "win/toolkit/dialogfont.h"
#include "win/toolkit/dialogwindow.h"

#include <algorithm>

#include "win/null/null.h"

namespace win::toolkit {

namespace {

// Dialogs are laid out for 96 dots per inch, as on every display; the
// system font is a 10 point one.
int DialogPixels(const char* faceName, int pointSize, int percent) {
    const int points = faceName ? pointSize : 10;
    int pixels = std::max((points * 96 + 36) / 72, 1);
    if (percent < 100)
        pixels = std::max(1, (pixels * percent + 50) / 100);
    return pixels;
}

} // namespace

DialogBaseUnits DialogFontUnits(const char* faceName, int pointSize, int percent) {
    LOGFONT font;
    font.lfHeight = -DialogPixels(faceName, pointSize, percent);
    const int made = CreateToolkitFont(font);
    const FontMetrics m = MetricsOf(made);
    ReleaseToolkitFont(made);
    return DialogBaseUnits{m.AveCharWidth, m.Height};
}

// The controls draw nothing: there is no font to give them.
void UseDialogFont(HWND, const char*, int, int) {}

// Nothing disables a dialog behind USER's back, nor minimizes it.
void KeepDialogEnabled(HWND) {}
void KeepDialogReachable(HWND, HWND) {}
bool ShiftPressed() { return false; }

// No user to choose: the chooser is cancelled at once.
bool RunColorDialog(HWND, ColorChoice&, COLORREF&) { return false; }

} // namespace win::toolkit
