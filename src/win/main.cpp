// The process entry: reads the options, brings up the platform, makes the
// instance handle and the show command, and hands over to the program's
// WinMain.
#include <cstdio>
#include <cstring>

#include "win/toolkit/platform.h"
#include "win/windows.h"

int WinMain(HINSTANCE instance, HINSTANCE prevInstance, LPSTR cmdLine, int cmdShow);

namespace {

constexpr const char* Usage =
    "Usage: tickwell [--autostart]\n"
    "       tickwell --help | --version\n"
    "A small analog or digital desktop clock. Every start opens an independent\n"
    "clock; a right click on its face opens the window menu, which holds\n"
    "About ... and Config ....\n"
    "\n"
    "Options:\n"
    "  --autostart  start the way the login starts the clock: minimized,\n"
    "               unless the saved placement says how it was left\n"
    "  --help       print this help and exit\n"
    "  --version    print the version and exit\n"
    "\n"
    "Files, in $TICKWELL_WINDIR, else $XDG_CONFIG_HOME/tickwell, else\n"
    "~/.config/tickwell:\n"
    "  TIKWEL.INI   the settings, and the placement saved when the clock ends\n"
    "  WIN.INI      the [windows] load line that \"Auto Load\" edits\n"
    "\n"
    "Environment:\n"
    "  DISPLAY          the X display the clock shows on\n"
    "  TICKWELL_WINDIR  the directory of TIKWEL.INI and WIN.INI\n"
    "  TICKWELL_TRACE   a file that gets one line per timer, paint, tick and button message\n"
    "  TICKWELL_WARN    a file (or -: stderr) that gets one line per call refused an argument\n"
    "  QT_SCALE_FACTOR  the clock's scale on a screen that reports no pixel ratio\n"
    "  TZ               the time zone, as for every program\n";

} // namespace

int main(int argc, char** argv) {
    // The autostart entry that the layer writes starts the clock the way
    // Windows starts its load line: minimized, without activating it.
    int show = SW_SHOWNORMAL;
    // Read before the platform comes up, so that --help and --version work
    // without a display and a mistyped option starts no clock.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--autostart") == 0) {
            show = SW_SHOWMINNOACTIVE;
        } else if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(Usage, stdout);
            return 0;
        } else if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("tickwell %s\n", TICKWELL_VERSION);
            return 0;
        } else {
            std::fprintf(stderr, "tickwell: %s '%s' (see tickwell --help)\n",
                         argv[i][0] == '-' ? "unknown option" : "unexpected argument", argv[i]);
            return 2;
        }
    }
    win::toolkit::StartPlatform(argc, argv);
    char empty[] = "";
    int status = WinMain(GetCurrentInstance(), nullptr, empty, show);
    win::toolkit::StopPlatform();
    return status;
}
