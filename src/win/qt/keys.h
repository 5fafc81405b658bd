// Toolkit keys as Windows virtual keys and characters.
#pragma once

#include "win/types.h"

class QKeyEvent;

namespace win::toolkit {

// 0 for a key the layer does not pass on.
UINT VirtualKeyOf(int qtKey);
// The character a key typed (Latin-1), 0 for none.
unsigned char CharacterOf(const QKeyEvent* event);

} // namespace win::toolkit
