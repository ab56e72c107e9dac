#pragma once
// The Color Blends dialog: the colours that Colour Advance cycles through, one "r,g,b" line
// each, and the generations each step from one colour to the next takes. OK applies at once.

#include "framework/dialog.h"
#include "framework/number_edit.h"
#include "framework/text_edit.h"
#include "platform/windows_api.h"

namespace morvel {

inline constexpr WORD color_blend_dialog_id = 5;

namespace color_blend_control {
inline constexpr int colors = 101;
inline constexpr int speed = 102;
}  // namespace color_blend_control

// Room for a full table: 20 lines of "255,255,255" and CR LF are 260 characters.
inline constexpr WORD blend_text_length = 513;

class ColorBlendDialog : public Dialog {
  public:
    explicit ColorBlendDialog(WindowObject* parent_object);

    // Refuses a text without a single colour, then asks the controls.
    BOOL can_close() override;
    void setup_window() override;
    // On OK: the speed, and the table read from the text.
    void closing(int id) override;

    TextEdit* blend_edit = nullptr;
    NumberEdit* speed_edit = nullptr;
};

namespace color_blend_template {
constexpr DWORD dialog_style =
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
using Item = DialogItemTemplate;
using enum ControlClass;
namespace id = color_blend_control;
inline constexpr Item items[] = {
    {button, IDOK, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 11, 85, 28, 14},
    {edit, id::colors, "",
     ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 93, 5,
     106, 76},
    {edit, id::speed, "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 172, 91, 23, 12},
    {static_text, -1, "Generations per phase:", SS_LEFT, 93, 92, 76, 8},
    {button, IDCANCEL, "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 44, 85, 34, 14},
    {static_text, -1,
     "Enter RGB triplets that will be cycled through, with interpolation, at the given rate",
     SS_CENTER, 11, 20, 69, 44},
    {static_text, -1, "", SS_BLACKFRAME, 6, 10, 78, 58},
    {static_text, -1, "", SS_BLACKFRAME, 5, 79, 79, 26},
};
}  // namespace color_blend_template

// clang-format off
inline constexpr DialogTemplate color_blend_dialog_template = {
    .id = color_blend_dialog_id, .caption = "Color Blends",
    .style = color_blend_template::dialog_style,
    .x = 132, .y = 119, .cx = 207, .cy = 111,
    .font_name = "MS Sans Serif", .font_size = 8, .items = color_blend_template::items};
// clang-format on

}  // namespace morvel
