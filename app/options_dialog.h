#pragma once
// The Options dialog: the rule's survival and birth counts, the cell and background colours,
// Colour Advance, 3D Cells and the frame delay, applied together on OK; its Edit button opens
// the Color Blends dialog. The run goes on behind it.

#include "app/edit_state.h"
#include "framework/color_button.h"
#include "framework/dialog.h"
#include "framework/message_map.h"
#include "framework/number_edit.h"
#include "framework/text_edit.h"
#include "framework/window.h"
#include "platform/windows_api.h"

namespace morvel {

inline constexpr WORD options_dialog_id = 2;

namespace options_control {
inline constexpr int survive = 101;
inline constexpr int birth = 102;
inline constexpr int color_advance = 103;
inline constexpr int cell_color = 104;
inline constexpr int background_color = 105;
inline constexpr int cells_3d = 106;
inline constexpr int frame_delay = 107;
inline constexpr int edit_blends = 108;
}  // namespace options_control

class OptionsDialog : public Dialog {
  public:
    // `main_window_object` is the parent, whose background colour follows a new one.
    explicit OptionsDialog(Window* main_window_object);

    LONG dispatch(UINT message, WPARAM wParam, LPARAM lParam) override {
        return dispatch_map(message_map, message, wParam, lParam);
    }
    // Refuses the same colour for cells and background, then asks the controls.
    BOOL can_close() override;
    void setup_window() override;
    // On OK: the rule (tables rebuilt only when it changed), the flags, the colours, the delay,
    // and the repaint that the change needs.
    // Applies the fields on OK. A change of the rule or the colours, made here or in the Color
    // Blends dialog, is recorded as one step to undo, whichever button closes.
    void closing(int id) override;
    // The Edit button: the Color Blends dialog, whose OK applies at once.
    void edit_blends();

    TextEdit* survive_edit = nullptr;
    TextEdit* birth_edit = nullptr;
    NumberEdit* delay_edit = nullptr;
    ColorButton* cell_color_button = nullptr;
    ColorButton* background_color_button = nullptr;

    static const MessageMapEntry<OptionsDialog> message_map[];

  private:
    void apply_fields();

    Window* main_window_object;
    // The rule and colours when the dialog opened: a change to them is one step to undo.
    RuleAndColours opened_with;
};

namespace options_template {
constexpr DWORD dialog_style =
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
constexpr DWORD number_style = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
using Item = DialogItemTemplate;
using enum ControlClass;
namespace id = options_control;
inline constexpr Item items[] = {
    {button, IDOK, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 155, 119, 26, 14},
    {button, IDCANCEL, "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 188, 119, 30, 14},
    {static_text, -1, "", SS_BLACKFRAME, 145, 113, 84, 26},
    {edit, id::survive, "", number_style, 69, 19, 27, 12},
    {edit, id::birth, "", number_style, 69, 38, 27, 12},
    {static_text, -1, "Survive rules:", SS_LEFT, 20, 21, 48, 8},
    {static_text, -1, "Birth Rules:", SS_LEFT, 20, 40, 42, 8},
    {button, -1, "Rules", BS_GROUPBOX, 11, 7, 91, 50},
    {button, -1, "Color", BS_GROUPBOX, 112, 7, 122, 93},
    {button, id::color_advance, "Colour Advance", BS_AUTOCHECKBOX | WS_TABSTOP, 119, 62, 66, 12},
    {button, id::cell_color, "", BS_OWNERDRAW | WS_TABSTOP, 187, 20, 19, 14},
    {static_text, -1, "Base Colour:", SS_LEFT, 119, 23, 45, 8},
    {static_text, -1, "Background Colour:", SS_LEFT, 119, 44, 69, 8},
    {button, id::background_color, "", BS_OWNERDRAW | WS_TABSTOP, 187, 41, 19, 14},
    {button, id::cells_3d, "3D Cells", BS_AUTOCHECKBOX | WS_TABSTOP, 119, 78, 42, 12},
    {static_text, -1, "", SS_GRAYFRAME, 11, 67, 91, 31},
    {edit, id::frame_delay, "", number_style, 69, 76, 27, 12},
    {static_text, -1, "Frame Delay (ms)", SS_CENTER, 19, 74, 44, 18},
    {button, id::edit_blends, "Edit", BS_PUSHBUTTON | WS_TABSTOP, 185, 61, 22, 15},
};
}  // namespace options_template

// clang-format off
inline constexpr DialogTemplate options_dialog_template = {
    .id = options_dialog_id, .caption = "Morvel Options", .style = options_template::dialog_style,
    .x = 57, .y = 45, .cx = 248, .cy = 152,
    .font_name = "MS Sans Serif", .font_size = 8, .items = options_template::items};
// clang-format on

}  // namespace morvel
