/*
 * Drives the Options dialog through scripted input and checks what OK and Cancel do to the global
 * settings, the rule tables and the windows. Because execute is modal, each test queues its steps
 * first and then calls it; the steps run while the dialog is open, and the results are checked
 * after it returns. Two traces show what OK set off: a marked rule table entry that a rebuild
 * overwrites, and the update regions of the windows. Both must be prepared before OK is pressed,
 * and the regions must be read before pending messages are dispatched, since painting uses them
 * up.
 */
#include "app/options_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/app_state.h"
#include "app/color_blend_dialog.h"
#include "dialog_fixture.h"
#include "display/blend_table.h"
#include "display/display_state.h"
#include "display/run_state.h"
#include "engine/generation_step.h"
#include "engine/life_plane.h"
#include "engine/plane_operations.h"
#include "engine/rule_tables.h"
#include "engine/view_state.h"

namespace morvel::testing {
namespace {

using platform::HeadlessBackend;
namespace id = options_control;

// With the view at this cell and scale 3, where a cell is 4 pixels wide, the cell (origin + 2,
// origin + 2) covers the pixels 8 to 11 both ways.
constexpr std::uint32_t origin = 2100000000;
// An entry of the rule table that no rule fills with this value, so that a rebuild shows.
constexpr std::uint32_t probed_entry = 0x3330F;
constexpr std::uint8_t probe_value = 0xA5;

class OptionsDialogTest : public DialogTest {
  protected:
    // Opens the dialog, runs `edit` inside it, then presses OK; returns what execute returned.
    int edit_then_ok(std::function<void(HeadlessBackend&)> edit) {
        OptionsDialog options(owner);
        // Queued before execute, which does not return until the dialog closes. The edit and the
        // OK are separate steps, so a dialog opened by the edit has its turn before OK is pressed.
        script({std::move(edit), [](HeadlessBackend& b) { b.click_control(b.dialog(), IDOK); }});
        return options.execute();
    }
    static void type(HeadlessBackend& b, int control, const char* text) {
        b.set_control_text(b.dialog(), control, text);
    }
    // The mark must be set after any direct call of build_rule_tables, which would overwrite it
    // and make the dialog look like the cause of the rebuild.
    void probe_rule_table() { rule_table[probed_entry] = probe_value; }
    bool rule_table_rebuilt() const { return rule_table[probed_entry] != probe_value; }
    // Tells whether a part of the window still waits to be painted. It means something only if
    // older regions were cleared beforehand and no messages were dispatched since.
    bool repainted(HWND window) { return has_update_region(window); }
};

TEST_F(OptionsDialogTest, ShowsTheSettingsInItsFields) {
    // Bits 2 and 3 are set, so the field reads "23"; bit n stands for n live neighbours.
    survive_mask = 0b1100 | (1u << 9);  // bit 9 is never shown
    birth_mask = 0;
    color_advance = 1;
    tick_delay = 250;
    std::string survive, birth, delay;
    // Both flags start opposite to the expected result, so a step that never ran would be noticed.
    bool advance = false, raised = true;
    OptionsDialog options(owner);
    // The fields are copied out here because the controls exist only while the dialog is open.
    script({[&](HeadlessBackend& b) {
        survive = b.control_text(b.dialog(), id::survive);
        birth = b.control_text(b.dialog(), id::birth);
        delay = b.control_text(b.dialog(), id::frame_delay);
        advance = b.control_checked(b.dialog(), id::color_advance);
        raised = b.control_checked(b.dialog(), id::cells_3d);
        b.press_escape();
    }});
    EXPECT_EQ(options.execute(), IDCANCEL);
    EXPECT_EQ(survive, "23");
    EXPECT_EQ(birth, "");
    EXPECT_EQ(delay, "250");
    EXPECT_TRUE(advance);
    EXPECT_FALSE(raised);
    EXPECT_EQ(GetWindowTextLength(owner->hwnd), 6) << "the owner keeps its title";
}

TEST_F(OptionsDialogTest, OkWithoutChangesRebuildsAndRepaintsNothingButRetunesTheTimer) {
    show_boxes_view = 1;
    ShowWindow(boxes_view_hwnd, SW_SHOW);
    dispatch_pending();
    probe_rule_table();
    // Starts away from 0, so that the 0 expected below shows that OK restarted the countdown even
    // though the delay stayed the same.
    retune_countdown = 7;
    tick_delay = 10;
    // Clearing the regions inside the dialog leaves out whatever showing the windows had
    // invalidated; a region found afterwards would come from a later step.
    EXPECT_EQ(edit_then_ok([&](HeadlessBackend&) { validate_everything(); }), IDOK);
    EXPECT_FALSE(rule_table_rebuilt());
    EXPECT_FALSE(repainted(main_hwnd));
    EXPECT_FALSE(repainted(boxes_view_hwnd));
    EXPECT_EQ(tick_delay, 10);
    EXPECT_EQ(retune_countdown, 0);
}

TEST_F(OptionsDialogTest, ANewRuleRebuildsTheTablesAndTheNextGenerationFollowsIt) {
    // Two rows of three with a dead row between: the middle cell has six live neighbours.
    for (std::uint32_t x = 0; x < 3; ++x) {
        // The middle cell (1, 1) has three live cells above it and three below.
        set_cell(origin + x, origin);
        set_cell(origin + x, origin + 2);
    }
    probe_rule_table();
    edit_then_ok([](HeadlessBackend& b) {
        type(b, id::survive, "23");
        // The digits 6 and 3 set bits 6 and 3, which gives 0b1001000 whatever their order.
        type(b, id::birth, "63");
    });
    EXPECT_EQ(birth_mask, 0b100'1000);
    EXPECT_EQ(survive_mask, 0b1100);
    EXPECT_TRUE(rule_table_rebuilt());
    generation_step();
    EXPECT_TRUE(test_cell(origin + 1, origin + 1)) << "born from six neighbours";

    // Birth on 0, nothing survives: the lone cell dies and the dead cells of its half-rows
    // that see no live cell are born.
    clear_plane();
    set_cell(origin + 3, origin + 3);
    edit_then_ok([](HeadlessBackend& b) {
        type(b, id::survive, "");
        type(b, id::birth, "0");
    });
    EXPECT_EQ(birth_mask, 1);
    EXPECT_EQ(survive_mask, 0);
    generation_step();
    EXPECT_FALSE(test_cell(origin + 3, origin + 3));
    EXPECT_FALSE(test_cell(origin + 2, origin + 3)) << "has a neighbour";
    // The live cell was at (3, 3). This cell is three columns away and the next one four, so
    // neither had a live neighbour and both are born.
    EXPECT_TRUE(test_cell(origin + 0, origin + 3));
    EXPECT_TRUE(test_cell(origin + 7, origin + 2));
}

// The two strings are typed into the fields; the masks are what OK must make of them.
struct RuleCase {
    const char* name;
    const char* survive;
    const char* birth;
    std::uint16_t survive_mask;
    std::uint16_t birth_mask;
};

// Each case types both fields, so none depends on the masks left by the case before. In the last
// one the tenth character, the 9, is lost, and bit 9 stays clear in the birth mask.
TEST_F(OptionsDialogTest, TheRuleFieldsAsMasks) {
    const RuleCase cases[] = {
        {"order and repetition do not matter", "3223", "3", 0b1100, 0b1000},
        {"reading stops at the first other character", "2,3", "3x6", 0b100, 0b1000},
        {"an empty birth field: nothing is born", "23", "", 0b1100, 0},
        {"the digit 9 sets bit 9", "239", "3", 0b10'0000'1100, 0b1000},
        {"nine characters at most", "012345678", "0123456789", 0b1'1111'1111, 0b1'1111'1111},
    };
    for (const RuleCase& c : cases) {
        edit_then_ok([&](HeadlessBackend& b) {
            type(b, id::survive, c.survive);
            type(b, id::birth, c.birth);
        });
        EXPECT_EQ(survive_mask, c.survive_mask) << c.name;
        EXPECT_EQ(birth_mask, c.birth_mask) << c.name;
    }
    // 239 now comes back as 23, so OK without typing drops bit 9 and rebuilds.
    survive_mask = 0b10'0000'1100;
    birth_mask = 0b1000;
    // The tables are built for the masks set by hand before the entry is marked, so only the
    // dialog can remove the mark.
    build_rule_tables();
    probe_rule_table();
    edit_then_ok([](HeadlessBackend&) {});
    EXPECT_EQ(survive_mask, 0b1100);
    EXPECT_TRUE(rule_table_rebuilt());
}

TEST_F(OptionsDialogTest, TheSameColourForCellsAndBackgroundIsRefused) {
    // The chooser will answer with the current background colour, which makes the new cell colour
    // equal to it.
    backend.answer_color_chooser({background_color, {}});
    OptionsDialog options(owner);
    script({
        [](HeadlessBackend& b) {
            type(b, id::birth, "2");
            b.click_control(b.dialog(), id::cell_color);
        },
        [](HeadlessBackend& b) { b.click_control(b.dialog(), IDOK); },
        [](HeadlessBackend& b) { b.click_control(b.dialog(), IDCANCEL); },
    });
    // The last step can press Cancel only if the refused OK left the dialog open. The typed birth
    // rule "2" must not have been applied either, so the mask keeps bit 3.
    EXPECT_EQ(options.execute(), IDCANCEL) << "stayed open after the refusal";
    ASSERT_EQ(backend.message_boxes().size(), 1u);
    const auto& shown = backend.message_boxes()[0].request;
    EXPECT_EQ(shown.text, "Foreground and background colors are the same!");
    EXPECT_EQ(shown.caption, "Morvel");
    EXPECT_EQ(shown.type, MB_ICONEXCLAMATION);
    EXPECT_EQ(cell_color, default_cell_color);
    EXPECT_EQ(birth_mask, 0b1000);
}

struct DelayCase {
    const char* typed;
    const char* message;
};

TEST_F(OptionsDialogTest, AFrameDelayOutOfRangeIsRefusedWithTheFocusOnItsField) {
    const DelayCase cases[] = {
        {"10001", "Please enter a number between 0 and 10000"},
        {"-1", "Please enter a number between 0 and 10000"},
        {"fast", "Please enter a number"},
    };
    OptionsDialog options(owner);
    // All cases are queued for one opening of the dialog, which must survive each refusal. The
    // steps refer to entries of the table, so it has to live until execute returns.
    for (const DelayCase& c : cases) {
        script({
            [&](HeadlessBackend& b) {
                type(b, id::frame_delay, c.typed);
                b.click_control(b.dialog(), IDOK);
            },
            [&](HeadlessBackend& b) {
                // Looked at in a step of its own, after the message box of the refused OK has been
                // answered.
                EXPECT_EQ(GetFocus(), b.control(b.dialog(), id::frame_delay)) << c.typed;
            },
        });
    }
    // The upper limit itself is accepted, so this OK closes the dialog and adds no fourth message.
    script({
        [](HeadlessBackend& b) { type(b, id::frame_delay, "10000"); },
        [](HeadlessBackend& b) { b.click_control(b.dialog(), IDOK); },
    });
    EXPECT_EQ(options.execute(), IDOK);
    ASSERT_EQ(backend.message_boxes().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(backend.message_boxes()[i].request.text, cases[i].message);
        EXPECT_EQ(backend.message_boxes()[i].request.caption, "Error");
    }
    EXPECT_EQ(tick_delay, 10000);
}

TEST_F(OptionsDialogTest, ANewBackgroundRepaintsBothWindowsInIt) {
    constexpr COLORREF new_background = RGB(0, 0, 64);
    set_cell(origin + 2, origin + 2);
    show_boxes_view = 1;
    ShowWindow(boxes_view_hwnd, SW_SHOW);
    dispatch_pending();
    backend.answer_color_chooser({new_background, {}});
    edit_then_ok([&](HeadlessBackend& b) {
        // Cleared before the colour is chosen, so the regions checked below do not stem from the
        // first drawing.
        validate_everything();
        b.click_control(b.dialog(), id::background_color);
    });
    EXPECT_EQ(background_color, new_background);
    EXPECT_TRUE(repainted(main_hwnd));
    EXPECT_TRUE(repainted(boxes_view_hwnd));
    // The regions are checked first because this call paints and thereby empties them; only after
    // it do the pixels show the new colour.
    dispatch_pending();
    // Pixel 40 lies in the dead cell (10, 10), pixel 9 in the live cell (2, 2).
    EXPECT_EQ(backend.pixel(main_hwnd, 40, 40), new_background);
    EXPECT_EQ(backend.pixel(main_hwnd, 2 * 4 + 1, 2 * 4 + 1), cell_color);
}

TEST_F(OptionsDialogTest, ANewBackgroundWhileHiddenErasesWithoutDrawingCells) {
    constexpr COLORREF new_background = RGB(0, 64, 0);
    set_cell(origin + 2, origin + 2);
    InvalidateRect(main_hwnd, nullptr, TRUE);
    dispatch_pending();
    // Makes sure the cell was on the screen at first; otherwise the background found there at the
    // end would prove nothing.
    ASSERT_EQ(backend.pixel(main_hwnd, 2 * 4 + 1, 2 * 4 + 1), cell_color);
    run_state = run_hidden;
    backend.answer_color_chooser({new_background, {}});
    edit_then_ok([](HeadlessBackend& b) { b.click_control(b.dialog(), id::background_color); });
    dispatch_pending();
    EXPECT_EQ(backend.pixel(main_hwnd, 40, 40), new_background);
    EXPECT_EQ(backend.pixel(main_hwnd, 2 * 4 + 1, 2 * 4 + 1), new_background);
}

TEST_F(OptionsDialogTest, A3dChangeRepaintsTheMainWindowOnlyAtScales3To5) {
    // The setting is not reset between the rounds: each click flips it, so it is compared with its
    // value before the round. Cells are 1 and 2 pixels wide at scales 1 and 2, and 4, 8 and 16 at
    // scales 3 to 5.
    for (std::int16_t scale = 1; scale <= 5; ++scale) {
        SCOPED_TRACE(scale);
        scale_shift = scale;
        const std::int16_t before = cells_3d;
        edit_then_ok([&](HeadlessBackend& b) {
            validate_everything();
            b.click_control(b.dialog(), id::cells_3d);
        });
        EXPECT_NE(cells_3d, before);
        EXPECT_EQ(repainted(main_hwnd), scale >= 3);
        EXPECT_FALSE(repainted(boxes_view_hwnd));
    }
}

TEST_F(OptionsDialogTest, CancelAppliesNothingButKeepsWhatTheColorBlendsOkApplied) {
    const COLORREF before_cell = cell_color;
    backend.answer_color_chooser({RGB(1, 2, 3), {}});
    OptionsDialog options(owner);
    script({
        [](HeadlessBackend& b) {
            type(b, id::survive, "1");
            type(b, id::frame_delay, "999");
            b.click_control(b.dialog(), id::color_advance);
            b.click_control(b.dialog(), id::cell_color);
        },
        [](HeadlessBackend& b) { b.click_control(b.dialog(), id::edit_blends); },
        [](HeadlessBackend& b) {
            b.set_control_text(b.dialog(), color_blend_control::colors, "1,2,3\r\n");
            b.set_control_text(b.dialog(), color_blend_control::speed, "7");
            b.click_control(b.dialog(), IDOK);
        },
        [](HeadlessBackend& b) {
            EXPECT_EQ(b.control_text(b.dialog(), id::survive), "1") << "back in Options";
            b.click_control(b.dialog(), IDCANCEL);
        },
    });
    // The blend values were stored by the inner OK and outlast the outer Cancel. The rule, delay,
    // colour advance and cell colour were only pending in Options and keep their old values.
    EXPECT_EQ(options.execute(), IDCANCEL);
    EXPECT_EQ(blend_count, 1);
    EXPECT_EQ(blend_colors[0], RGB(1, 2, 3));
    EXPECT_EQ(col_speed, 7);
    EXPECT_EQ(survive_mask, 0b1100);
    EXPECT_EQ(tick_delay, 10);
    EXPECT_EQ(color_advance, 0);
    EXPECT_EQ(cell_color, before_cell);
}

TEST_F(OptionsDialogTest, TheRunKeepsTickingWhileBothDialogsAreOpen) {
    // Without a callback the ticks arrive as WM_TIMER messages at the owner, so they are counted
    // only if the modal loops of the dialogs dispatch them.
    SetTimer(owner->hwnd, 1, 50, nullptr);
    int ticks_in_options = 0;
    int ticks_in_blends = 0;
    OptionsDialog options(owner);
    // Queued ahead of the step that reads the counter, so the wait passes with Options open; the
    // second wait passes with the blend dialog open.
    backend.then_wait(500);
    script({[&](HeadlessBackend& b) {
        ticks_in_options = owner->ticks;
        b.click_control(b.dialog(), id::edit_blends);
    }});
    backend.then_wait(500);
    script({
        [&](HeadlessBackend& b) {
            // The counter runs on through both dialogs, so the ticks already seen in Options are
            // taken off.
            ticks_in_blends = owner->ticks - ticks_in_options;
            b.press_escape();
        },
        [](HeadlessBackend& b) { b.press_escape(); },
    });
    EXPECT_EQ(options.execute(), IDCANCEL);
    KillTimer(owner->hwnd, 1);
    // 500 ms at 50 ms a tick gives about ten; nine allows for one falling outside the wait.
    EXPECT_GE(ticks_in_options, 9);
    EXPECT_GE(ticks_in_blends, 9);
}

}  // namespace
}  // namespace morvel::testing
