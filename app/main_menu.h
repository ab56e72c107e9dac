#pragma once
// Menu resource 1, the main window's menu bar.

#include <span>

#include "platform/win_resources.h"

namespace morvel {

std::span<const MenuTemplate> program_menus();

}  // namespace morvel
