#include "window/clockapp.h"

#include "model/clocktime.h"
#include "window/tickwell.h"

void TClockApp::InitInstance() {
    TApplication::InitInstance();
    // Only now, after set-up and the first show: ticks that arrive while the
    // first-start about box is open still compare against 0:00:00.
    CurrentTime = SampleClockTime();
}

void TClockApp::InitMainWindow() {
    MainWindow = new TTickwell(nullptr, "Tikwel");
}
