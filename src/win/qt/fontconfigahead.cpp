#include "win/qt/fontconfigahead.h"

#include <fontconfig/fontconfig.h>

#include <system_error>
#include <thread>

namespace win::qt {
namespace {

// Joined when the process ends normally, should no font have been asked
// for; the layer's own thread is the only one that starts or awaits it.
struct Reader {
    std::thread Thread;
    ~Reader() {
        if (Thread.joinable())
            Thread.join();
    }
};

Reader& TheReader() {
    static Reader reader;
    return reader;
}

} // namespace

void StartReadingFontConfig() {
    Reader& reader = TheReader();
    if (reader.Thread.joinable())
        return;
    try {
        // The same call the toolkit makes first; whoever comes second finds
        // the configuration made.
        reader.Thread = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread: the toolkit reads it when it needs it, as without this.
    }
}

void AwaitFontConfig() {
    Reader& reader = TheReader();
    if (reader.Thread.joinable())
        reader.Thread.join();
}

} // namespace win::qt
