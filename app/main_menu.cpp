/*
 * Holds the main window's menu as constant tables: popups of items, a bar that points to the
 * popups, and a one-entry list that gives the bar its resource id. Choosing an item sends its
 * command id, which MainWindow::message_map turns into a call, so a new item needs an entry there
 * too. The text after a tab binds no key; on_char and on_key_down do that.
 */
#include "app/main_menu.h"

#include "app/command_ids.h"
#include "platform/win_user.h"

namespace morvel {
namespace {

// One value serves for every dividing line; its id is 0 because it sends no command.
constexpr MenuItemTemplate separator{nullptr, 0, MF_SEPARATOR};

constexpr MenuItemTemplate file_popup[] = {
    {"&Open\tl", command::open},
    {"&Save\tS", command::save},
    separator,
    {"&Enter File Info", command::file_info},
    separator,
    {"E&xit\tX", command::exit},
};

// Undo and Redo are grayed until there is a step to take back or bring again.
constexpr MenuItemTemplate edit_popup[] = {
    {"&Undo\tCtrl+Z", command::undo, MF_GRAYED},
    {"&Redo\tCtrl+Y", command::redo, MF_GRAYED},
    separator,
    {"&Copy\tCtrl+C", command::copy},
    {"&Paste\tCtrl+V", command::paste},
};

// Stop and Hide are grayed until a run starts.
constexpr MenuItemTemplate run_popup[] = {
    {"&Go\tg", command::go},
    {"&Stop\tg", command::stop, MF_GRAYED},
    {"&Hide\th", command::hide, MF_GRAYED},
    separator,
    {"&Single\to", command::single},
};

// Below 1x1 a pixel shows 2x2 to 16x16 cells.
constexpr MenuItemTemplate scale_popup[] = {
    {"&5 16x16", command::for_scale(5)},
    {"&4 8x8", command::for_scale(4)},
    {"&3 4x4", command::for_scale(3)},
    {"&2 2x2", command::for_scale(2)},
    {"&1 1x1", command::for_scale(1)},
    separator,
    {"1:2", command::for_scale(0)},
    {"1:4", command::for_scale(-1)},
    {"1:8", command::for_scale(-2)},
    {"1:16", command::for_scale(-3)},
    separator,
    {"&Fit Pattern\tF", command::fit_pattern},
};

// Case matters in these keys: C clears the plane while c shows the cell count, and O or R opens
// the options while o steps once and r refreshes.
constexpr MenuItemTemplate options_popup[] = {
    {"&Randomize\t!", command::randomize},
    {"&Clear\tC", command::clear},
    {"C&entre Image", command::centre_image},
    {"&View BoxWindow", command::view_boxes},
    {"V&iew Cellcount\tc", command::view_cellcount},
    {"&No Title Bar\tESC", command::no_title_bar},
    {"&Benchmark\tB", command::benchmark},
    separator,
    {"&Options\tO/R", command::options},
};

constexpr MenuItemTemplate help_popup[] = {
    {"&Contents\tF1", command::help_contents},
    {"Using &Help", command::using_help},
    separator,
    {"&About", command::about},
};

// Entries with MF_POPUP carry a table in place of a command, so the popups have to be defined
// above.
constexpr MenuItemTemplate menu_bar[] = {
    {"&File", 0, MF_POPUP, file_popup},       {"&Edit", 0, MF_POPUP, edit_popup},
    {"&Run", 0, MF_POPUP, run_popup},         {"&Scale", 0, MF_POPUP, scale_popup},
    {"&Options", 0, MF_POPUP, options_popup}, {"&Help", 0, MF_POPUP, help_popup},
};

constexpr MenuTemplate menus[] = {{main_menu_resource, menu_bar}};

}  // namespace

// The span refers to tables with static storage, so it stays valid for the whole run.
std::span<const MenuTemplate> program_menus() {
    return menus;
}

}  // namespace morvel
