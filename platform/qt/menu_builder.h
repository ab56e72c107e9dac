#pragma once
// Builds a QMenuBar from a core menu and keeps it up to date.
//
// Item texts keep their form: '&' marks the mnemonic and the text after a tab is shown as the
// key text at the right of the item, as Qt menus do with a tab. Grayed and disabled items are
// disabled actions, checked items checked actions, separators separators. Choosing an item calls
// the given function with its command id; the core decides whether it is still enabled.

#include <functional>

#include "platform/core/core.h"

class QMenuBar;

namespace platform::qt {

using MenuChoice = std::function<void(WORD id)>;

// Replaces the bar's contents when the menu's structure changed, otherwise only the states.
void update_menu_bar(QMenuBar& bar, const Core& core, HMENU menu, const MenuChoice& choice);

}  // namespace platform::qt
