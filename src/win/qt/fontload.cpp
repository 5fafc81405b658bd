// A face that shows text asks for its first font in its first paint, and
// the toolkit's first font reads the whole font configuration (its XML
// files, then every font's entry): two thirds of the work before a digital
// face's first frame, against nothing for the analog face. Read on a
// thread of its own from the start, it overlaps the making and mapping of
// the window, which mostly waits on the X server and the window manager.
// The toolkit's font database locks itself; only its list is read here,
// since the engines a font is drawn with are cached per thread.
#include "win/qt/fontload.h"

#include <QFontDatabase>
#include <QGuiApplication>

#include <thread>

namespace win::qt {
namespace {

std::thread* Loader = nullptr;

} // namespace

void StartLoadingFonts() {
    // Only where a start is seen: offscreen, the tests make windows and
    // fonts at once, with nothing to overlap.
    if (Loader || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    Loader = new std::thread([] { QFontDatabase::families(); });
}

void FinishLoadingFonts() {
    if (!Loader)
        return;
    Loader->join();
    delete Loader;
    Loader = nullptr;
}

} // namespace win::qt
