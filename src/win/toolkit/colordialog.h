// The desktop's colour chooser, run in the layer's own message loop.
#pragma once

#include "win/types.h"

namespace win::toolkit {

struct ColorChoice {
    COLORREF Initial = 0;
    COLORREF Custom[16] = {};
};

// Shows the chooser and keeps dispatching the layer's messages until it is
// answered; true and the colour in `chosen` on OK. The custom colours come
// back in `choice.Custom`.
bool RunColorDialog(HWND owner, ColorChoice& choice, COLORREF& chosen);

} // namespace win::toolkit
