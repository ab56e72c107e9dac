#include "app/program_resources.h"

#include "app/main_menu.h"
#include "app/program_icon.h"
#include "display/raised_cell_bitmaps.h"

namespace morvel {

// FIXME: the dialog templates join this table with their dialogs.
const ResourceTable program_resources{program_menus(), {}, raised_cell_bitmaps, program_icons()};

}  // namespace morvel
