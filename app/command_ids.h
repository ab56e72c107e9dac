#pragma once
// The command ids of menu 1: every user command of the main window is one of them.

#include "platform/win_types.h"

namespace morvel::command {

inline constexpr WORD clear = 1;
inline constexpr WORD file_info = 2;
inline constexpr WORD help_contents = 3;
inline constexpr WORD go = 4;
inline constexpr WORD stop = 5;
inline constexpr WORD centre_image = 6;
inline constexpr WORD using_help = 7;
inline constexpr WORD hide = 8;
inline constexpr WORD view_boxes = 9;
inline constexpr WORD benchmark = 10;
inline constexpr WORD view_cellcount = 11;
inline constexpr WORD exit = 12;
inline constexpr WORD no_title_bar = 13;
inline constexpr WORD single = 101;
inline constexpr WORD about = 102;
inline constexpr WORD randomize = 103;
inline constexpr WORD open = 104;
inline constexpr WORD options = 105;
inline constexpr WORD save = 112;
// The Edit popup.
inline constexpr WORD undo = 120;
inline constexpr WORD redo = 121;
inline constexpr WORD copy = 122;
inline constexpr WORD paste = 123;
// Not on the menu: posted once at start to open the file named on the command line.
inline constexpr WORD open_start_pattern = 113;
// The Scale popup: 200 for 16x16 (scale 5) down to 204 for 1x1 (scale 1), then 205 for 1:2
// (scale 0) down to 208 for 1:16 (scale -3).
inline constexpr WORD scale_16x16 = 200;
inline constexpr WORD scale_1x1 = 204;
inline constexpr WORD scale_1_16 = 208;
inline constexpr WORD fit_pattern = 209;

constexpr WORD for_scale(int scale) {
    return static_cast<WORD>(205 - scale);
}

}  // namespace morvel::command

namespace morvel {

// The menu resource of the main window and the program's icon.
inline constexpr WORD main_menu_resource = 1;
inline constexpr WORD program_icon_resource = 1001;

}  // namespace morvel
