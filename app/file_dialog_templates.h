#pragma once
// The templates of the pattern dialogs: 7 for Open and 3 for Save (the system file dialog's
// standard controls, with their standard ids, and the program's own below them) and 4 for File
// Info. Positions are dialog units.

#include <algorithm>
#include <array>

#include "platform/win_commdlg.h"
#include "platform/win_resources.h"
#include "platform/win_styles.h"

namespace morvel {

inline constexpr WORD save_dialog_resource = 3;
inline constexpr WORD file_info_dialog_resource = 4;
inline constexpr WORD open_dialog_resource = 7;

// The program's controls in the three dialogs.
namespace pattern_control {
inline constexpr int description = 101;
inline constexpr int comments = 102;
inline constexpr int owner = 106;
inline constexpr int clear_on_load = 100;
}  // namespace pattern_control

namespace file_dialog_template {
using Item = DialogItemTemplate;
using enum ControlClass;
inline constexpr DWORD dialog_style =
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
inline constexpr DWORD line_edit_style = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
inline constexpr DWORD comment_edit_style =
    ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_BORDER | WS_TABSTOP;

// The standard part, as the system's own Open and Save dialogs lay it out. The combo boxes are
// given the height of their closed field: the chooser shows the template's own controls only
// outside the standard part's area, and a drop-down height would reach over the Save dialog's
// fields.
inline constexpr std::array standard_items{
    Item{static_text, FILE_DIALOG_NAME_LABEL, "File &Name:", SS_LEFT, 6, 6, 76, 10},
    Item{edit, FILE_DIALOG_NAME_EDIT, "", line_edit_style, 6, 16, 90, 12},
    Item{list_box, FILE_DIALOG_FILE_LIST, "", LBS_SORT | WS_BORDER | WS_TABSTOP, 6, 32, 90, 68},
    Item{static_text, -1, "&Directories:", SS_LEFT, 110, 6, 92, 9},
    Item{static_text, FILE_DIALOG_DIRECTORY_TEXT, "", SS_LEFT, 110, 18, 92, 9},
    Item{list_box, FILE_DIALOG_DIRECTORY_LIST, "", LBS_SORT | WS_BORDER | WS_TABSTOP, 110, 32, 92,
         68},
    Item{static_text, FILE_DIALOG_TYPE_LABEL, "List Files of &Type:", SS_LEFT, 6, 104, 90, 9},
    Item{combo_box, FILE_DIALOG_TYPE_COMBO, "", CBS_DROPDOWNLIST | WS_TABSTOP, 6, 114, 90, 12},
    Item{static_text, FILE_DIALOG_DRIVES_LABEL, "Dri&ves:", SS_LEFT, 110, 104, 92, 9},
    Item{combo_box, FILE_DIALOG_DRIVES_COMBO, "", CBS_DROPDOWNLIST | WS_TABSTOP, 110, 114, 92, 12},
    Item{button, IDOK, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 208, 6, 50, 14},
    Item{button, IDCANCEL, "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 208, 24, 50, 14},
    Item{button, FILE_DIALOG_HELP_BUTTON, "&Help", BS_PUSHBUTTON | WS_TABSTOP, 208, 46, 50, 14},
    Item{button, FILE_DIALOG_READ_ONLY_CHECK, "&Read Only", BS_AUTOCHECKBOX | WS_TABSTOP, 208, 68,
         50, 12},
};

// The standard part followed by a dialog's own controls.
template <std::size_t N>
constexpr std::array<Item, standard_items.size() + N> with_standard_items(
    const std::array<Item, N>& own) {
    std::array<Item, standard_items.size() + N> items{};
    std::copy(standard_items.begin(), standard_items.end(), items.begin());
    std::copy(own.begin(), own.end(), items.begin() + standard_items.size());
    return items;
}

inline constexpr auto open_items = with_standard_items(std::array{
    Item{button, pattern_control::clear_on_load, "Clear Life Plane on Load",
         BS_AUTOCHECKBOX | WS_TABSTOP, 7, 137, 94, 12},
});

inline constexpr auto save_items = with_standard_items(std::array{
    Item{static_text, -1, "", SS_BLACKFRAME, 5, 134, 264, 121},
    Item{static_text, -1, "", SS_WHITEFRAME, 8, 139, 78, 14},
    Item{static_text, -1, "", SS_WHITEFRAME, 8, 156, 51, 14},
    Item{static_text, -1, "", SS_WHITEFRAME, 8, 173, 41, 14},
    Item{static_text, -1, "Descriptive File Name:", SS_LEFT, 10, 142, 75, 8},
    Item{edit, pattern_control::description, "", line_edit_style, 90, 140, 80, 12},
    Item{static_text, -1, "Owner string:", SS_LEFT, 10, 159, 45, 8},
    Item{edit, pattern_control::owner, "", line_edit_style, 90, 157, 149, 12},
    Item{static_text, -1, "Comments:", SS_LEFT, 10, 176, 37, 8},
    Item{edit, pattern_control::comments, "", comment_edit_style, 51, 174, 189, 73},
});

inline constexpr Item file_info_items[] = {
    {static_text, -1, "", SS_BLACKFRAME, 7, 9, 244, 121},
    {static_text, -1, "", SS_BLACKFRAME, 257, 9, 60, 40},
    {static_text, -1, "", SS_WHITEFRAME, 10, 14, 78, 14},
    {static_text, -1, "", SS_WHITEFRAME, 10, 31, 51, 14},
    {static_text, -1, "", SS_WHITEFRAME, 10, 48, 41, 14},
    {static_text, -1, "Descriptive File Name:", SS_LEFT, 12, 17, 75, 8},
    {edit, pattern_control::description, "", line_edit_style, 92, 15, 80, 12},
    {static_text, -1, "Owner string:", SS_LEFT, 12, 34, 45, 8},
    {edit, pattern_control::owner, "", line_edit_style, 92, 32, 149, 12},
    {static_text, -1, "Comments:", SS_LEFT, 12, 51, 37, 8},
    {edit, pattern_control::comments, "", comment_edit_style, 53, 49, 189, 73},
    {button, IDOK, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 262, 14, 50, 14},
    {button, IDCANCEL, "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 262, 31, 50, 14},
};
}  // namespace file_dialog_template

inline constexpr DialogTemplate open_dialog_template = {
    open_dialog_resource, "Open", file_dialog_template::dialog_style, 36, 38, 264, 156, "Helv", 8,
    file_dialog_template::open_items};
inline constexpr DialogTemplate save_dialog_template = {
    save_dialog_resource, "Save File", file_dialog_template::dialog_style, 43, 29, 275, 260,
    "MS Sans Serif", 8, file_dialog_template::save_items};
inline constexpr DialogTemplate file_info_dialog_template = {
    file_info_dialog_resource, "File Info", file_dialog_template::dialog_style, 38, 53, 324, 137,
    "MS Sans Serif", 8, file_dialog_template::file_info_items};

}  // namespace morvel
