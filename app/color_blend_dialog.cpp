/*
 * Edits the global colour table as text and the colour speed as a number. setup_window fills both
 * fields from the globals, can_close turns down text that yields no colour, and closing parses the
 * text again and stores the results. Since the globals change only on OK, Cancel has nothing to
 * put back.
 */
#include "app/color_blend_dialog.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/blend_text.h"
#include "display/blend_table.h"
#include "display/display_state.h"

namespace morvel {
namespace {

constexpr std::int32_t min_col_speed = 1;
constexpr std::int32_t max_col_speed = 1000;

std::string current_text(const TextEdit& field) {
    std::vector<char> text(field.max_length, '\0');
    const int length = field.get_text(text);
    return std::string(text.data(), static_cast<std::size_t>(length > 0 ? length : 0));
}

}  // namespace

ColorBlendDialog::ColorBlendDialog(WindowObject* parent_object)
    : Dialog(parent_object, color_blend_dialog_id) {}

void ColorBlendDialog::setup_window() {
    speed_edit =
        new NumberEdit(this, color_blend_control::speed, col_speed,
                       number_at_least_min | number_at_most_max, min_col_speed, max_col_speed);
    blend_edit = new TextEdit(this, color_blend_control::colors, "", blend_text_length);
    // A count above the array's size would make the span read past blend_colors, so it is capped
    // first.
    const std::size_t in_use = std::min<std::size_t>(blend_count, max_blend_colors);
    blend_edit->append_text(blend_colors_to_text({blend_colors, in_use}).c_str());
}

BOOL ColorBlendDialog::can_close() {
    if (!Dialog::can_close()) {
        return FALSE;
    }
    // Colour Advance divides by the number of colours, so the table must never be left empty.
    COLORREF first[1];
    // One slot is enough, as parsing stops once it is full and only the count matters here. A line
    // such as "abc" passes: it reads as 0,0,0, which is black.
    if (blend_text_to_colors(current_text(*blend_edit), first) == 0) {
        MessageBox(hwnd, "Please enter at least one colour", "Error", MB_OK | MB_ICONEXCLAMATION);
        SetFocus(blend_edit->hwnd);
        return FALSE;
    }
    return TRUE;
}

void ColorBlendDialog::closing(int id) {
    if (id != IDOK) {
        return;
    }
    col_speed = static_cast<std::uint16_t>(speed_edit->get_value());
    // Nothing is repainted: the cells take the new colours as they are next drawn.
    blend_count =
        static_cast<std::uint16_t>(blend_text_to_colors(current_text(*blend_edit), blend_colors));
}

}  // namespace morvel
