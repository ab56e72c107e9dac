/*
 * Gathers the menus, dialog templates, bitmaps and icon into one constant table, calling the menu
 * and icon functions while the table is initialised.
 */
#include "app/program_resources.h"

#include "app/about_dialog.h"
#include "app/benchmark_dialog.h"
#include "app/color_blend_dialog.h"
#include "app/file_dialog_templates.h"
#include "app/main_menu.h"
#include "app/options_dialog.h"
#include "app/program_icon.h"
#include "display/raised_cell_bitmaps.h"

namespace morvel {
namespace {

constexpr DialogTemplate dialog_templates[] = {
    about_dialog_template,
    options_dialog_template,
    save_dialog_template,
    file_info_dialog_template,
    color_blend_dialog_template,
    benchmark_dialog_template,
    open_dialog_template,
};

}  // namespace

// A const at namespace scope is private to its file by default; the extern declaration in the
// included header makes this one visible elsewhere.
const ResourceTable program_resources{program_menus(), dialog_templates, raised_cell_bitmaps,
                                      program_icons()};

}  // namespace morvel
