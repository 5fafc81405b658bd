/*
 * Translates a Qt key event into the two values a Windows program expects: a virtual key code
 * looked up from the key, and one Latin-1 character taken from the event's text. The two lookups
 * are independent and keep no state.
 */
#include "win/qt/keys.h"

#include <QKeyEvent>

namespace win::toolkit {

UINT VirtualKeyOf(int key) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return UINT('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return UINT('0' + (key - Qt::Key_0));
    // F5 gives 0x70 + 4 = 0x74; F13 and above reach the switch's default and give 0.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return UINT(0x70 + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Backspace: return 0x08;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 0x09;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 0x0D;
    case Qt::Key_Shift: return 0x10;
    case Qt::Key_Control: return 0x11;
    case Qt::Key_Alt: return 0x12;
    case Qt::Key_Escape: return 0x1B;
    case Qt::Key_Space: return 0x20;
    case Qt::Key_PageUp: return 0x21;
    case Qt::Key_PageDown: return 0x22;
    case Qt::Key_End: return 0x23;
    case Qt::Key_Home: return 0x24;
    case Qt::Key_Left: return 0x25;
    case Qt::Key_Up: return 0x26;
    case Qt::Key_Right: return 0x27;
    case Qt::Key_Down: return 0x28;
    case Qt::Key_Insert: return 0x2D;
    case Qt::Key_Delete: return 0x2E;
    case Qt::Key_Menu: return 0x5D; // VK_APPS
    default: return 0;
    }
}

unsigned char CharacterOf(const QKeyEvent* event) {
    QString text = event->text();
    if (text.size() != 1)
        return 0;
    char16_t c = text.at(0).unicode();
    // An e acute (0xE9) passes; the euro sign (0x20AC) gives 0, not a truncated 0xAC.
    return c < 256 ? static_cast<unsigned char>(c) : 0;
}

} // namespace win::toolkit
