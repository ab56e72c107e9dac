#include "app/program_resources.h"

#include "app/main_menu.h"
#include "app/program_icon.h"

namespace morvel {

// FIXME: the dialog templates and the raised-cell bitmaps join this table when their windows
// are built.
const ResourceTable program_resources{program_menus(), {}, {}, program_icons()};

}  // namespace morvel
