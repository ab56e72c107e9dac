#pragma once
// Turns a Qt key event into the virtual-key code and the character that the window system's key
// messages carry.
//
// Letters are their upper-case key whatever the case they type; the character tells the case.
// Keypad keys arrive with Qt::KeypadModifier: with NumLock on, the digits become VK_NUMPAD0..9
// and type their digit; with NumLock off they arrive as navigation keys (keypad 5 as Key_Clear)
// and type nothing. Shifted symbols of a US keyboard map to the key that carries them.

#include <QString>
#include <Qt>

#include "platform/win_types.h"

class QKeyEvent;

namespace platform::qt {

struct VirtualKey {
    WORD code = 0;       // 0: no virtual-key code (a key with neither is not reported)
    char character = 0;  // what the key types, 0 for nothing
};

VirtualKey map_key(int qt_key, Qt::KeyboardModifiers modifiers, const QString& text);
VirtualKey map_key(const QKeyEvent& event);

}  // namespace platform::qt
