#pragma once
// Every resource of the program in one table: menu 1, icon 1001, the raised-cell bitmaps and
// the dialog templates.

#include "platform/win_resources.h"

namespace morvel {

extern const ResourceTable program_resources;

}  // namespace morvel
