/*
 * Shows the current rule, colours, flags and delay in controls, checks the colours, and copies the
 * fields back to the globals on OK. setup_window first takes a snapshot of the rule and colours,
 * then creates the controls that can_close and apply_fields read, so it has to run before either.
 * closing compares that snapshot with the globals after applying the fields, and records an undo
 * step when they differ.
 */
#include "app/options_dialog.h"

#include <array>
#include <utility>

#include "app/app_state.h"
#include "app/color_blend_dialog.h"
#include "app/edit_history.h"
#include "app/rule_text.h"
#include "display/display_state.h"
#include "engine/plane_operations.h"
#include "engine/rule_tables.h"
#include "engine/view_state.h"

namespace morvel {
namespace {

constexpr WORD rule_text_length = 10;  // 9 digits and the terminator
constexpr std::int32_t max_frame_delay = 10000;
// Raised cells are drawn only at the scales where a cell is 4 pixels or more.
constexpr std::int16_t smallest_raised_scale = 3;

// Each digit sets its own bit: "23" gives 4 + 8 = 12, and so does "32". An empty field gives 0.
std::uint16_t read_mask(const TextEdit& field) {
    std::array<char, rule_text_length> text{};
    field.get_text(text);
    return rule_text_to_mask(text.data());
}

}  // namespace

using OptionsEntry = MessageMapEntry<OptionsDialog>;
constexpr OptionsEntry OptionsDialog::message_map[] = {
    OptionsEntry::on_command<&OptionsDialog::edit_blends>(options_control::edit_blends),
    OptionsEntry::end(),
};
static_assert(is_well_formed_map(OptionsDialog::message_map));

OptionsDialog::OptionsDialog(Window* owner)
    : Dialog(owner, options_dialog_id), main_window_object(owner) {}

void OptionsDialog::setup_window() {
    namespace id = options_control;
    // Taken before the user can open the Color Blends dialog, which changes the globals without
    // waiting for this dialog's OK.
    opened_with = capture_rule_and_colours();
    survive_edit =
        new TextEdit(this, id::survive, rule_mask_to_text(survive_mask).c_str(), rule_text_length);
    birth_edit =
        new TextEdit(this, id::birth, rule_mask_to_text(birth_mask).c_str(), rule_text_length);
    CheckDlgButton(hwnd, id::color_advance, color_advance != 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(hwnd, id::cells_3d, cells_3d != 0 ? BST_CHECKED : BST_UNCHECKED);
    cell_color_button = new ColorButton(this, id::cell_color, cell_color);
    background_color_button = new ColorButton(this, id::background_color, background_color);
    delay_edit = new NumberEdit(this, id::frame_delay, tick_delay,
                                number_at_least_min | number_at_most_max, 0, max_frame_delay);
}

BOOL OptionsDialog::can_close() {
    // The buttons hold the colours just chosen; the globals keep the old ones until closing
    // applies them.
    if (cell_color_button->get_color() == background_color_button->get_color()) {
        MessageBox(hwnd, "Foreground and background colors are the same!", "Morvel",
                   MB_ICONEXCLAMATION);
        return FALSE;
    }
    return Dialog::can_close();
}

void OptionsDialog::closing(int id) {
    if (id == IDOK) {
        apply_fields();
    }
    if (capture_rule_and_colours() != opened_with) {
        // The captured state already holds the new rule and colours, so the opening ones replace
        // them; otherwise undo would lead back to the values just set.
        EditState before = capture_edit_state();
        before.rule_and_colours = opened_with;
        edit_history.record(std::move(before));
        update_edit_menu();
    }
}

void OptionsDialog::apply_fields() {
    const std::uint16_t new_survive = read_mask(*survive_edit);
    const std::uint16_t new_birth = read_mask(*birth_edit);
    // Both masks are stored before the rebuild, so that the tables never mix a new mask with an
    // old one.
    if (new_survive != survive_mask || new_birth != birth_mask) {
        survive_mask = new_survive;
        birth_mask = new_birth;
        build_rule_tables();
    }

    color_advance = IsDlgButtonChecked(hwnd, options_control::color_advance) ? 1 : 0;
    // Kept because the next line overwrites the flag, and the repaint choice below needs to know
    // whether it changed.
    const std::int16_t old_cells_3d = cells_3d;
    cells_3d = IsDlgButtonChecked(hwnd, options_control::cells_3d) ? 1 : 0;
    // Cells on screen keep their colour until they are drawn again.
    cell_color = cell_color_button->get_color();

    const COLORREF new_background = background_color_button->get_color();
    // The repaint for a new background also shows a changed 3D flag, so the flag is looked at only
    // when the background stays.
    if (new_background != background_color) {
        background_color = new_background;
        main_window_object->set_background_color(background_color);
        mark_all_changed(1);
    } else if (cells_3d != old_cells_3d && scale_shift >= smallest_raised_scale) {
        mark_all_changed(0);
    }

    // The field's range of 0 to 10000 fits in 16 bits.
    tick_delay = static_cast<std::int16_t>(delay_edit->get_value());
    retune_countdown = 0;  // the period is measured anew at the next tick
}

void OptionsDialog::edit_blends() {
    ColorBlendDialog blends(this);
    blends.execute();
}

}  // namespace morvel
