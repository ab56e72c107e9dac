/*
 * Drives the Color Blends dialog through a headless backend and checks what OK and Cancel do to
 * `blend_colors`, `blend_count` and `col_speed`. Each test queues its steps first and then calls
 * `execute`, whose modal loop runs them, so the steps find the dialog already open. Results are
 * read from the globals after `execute` returns, and refusals also from the backend's recorded
 * message boxes, which pile up over a test.
 */
#include "app/color_blend_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "display/blend_table.h"
#include "display/display_state.h"

namespace morvel::testing {
namespace {

using platform::HeadlessBackend;
namespace id = color_blend_control;

std::vector<COLORREF> table() {
    // The two pointers are taken as an iterator range, since a pointer does not convert to a
    // `COLORREF` element. The copy holds `blend_count` entries and stays as it was when the table
    // changes later.
    return {blend_colors, blend_colors + blend_count};
}

class ColorBlendDialogTest : public DialogTest {
  protected:
    enum class AfterOk { closed, refused };
    // Opens the dialog, runs `edit` inside it and presses OK; when OK is to be refused, Cancel
    // follows it.
    int edit_then_ok(std::function<void(HeadlessBackend&)> edit, AfterOk after = AfterOk::closed) {
        ColorBlendDialog blends(owner);
        script({std::move(edit), [](HeadlessBackend& b) { b.click_control(b.dialog(), IDOK); }});
        // A refused OK leaves the dialog open, so without this Cancel no step would be left to end
        // `execute`. The result then tells the two apart: IDOK for an accepted edit, IDCANCEL for
        // a refused one.
        if (after == AfterOk::refused) {
            script({[](HeadlessBackend& b) { b.click_control(b.dialog(), IDCANCEL); }});
        }
        return blends.execute();
    }
};

TEST_F(ColorBlendDialogTest, AFullTableOfThreeDigitComponentsComesBackUnchanged) {
    blend_count = 0;
    for (unsigned i = 0; i < max_blend_colors; ++i) {
        append_blend_color(RGB(255 - i, 100 + i, 200 + i));
    }
    const std::vector<COLORREF> before = table();
    col_speed = 1000;
    std::string shown;
    EXPECT_EQ(edit_then_ok([&](HeadlessBackend& b) {
                  shown = b.control_text(b.dialog(), id::colors);
              }),
              IDOK);
    // Each line takes 13 characters, 11 for three three-digit components with two commas and 2 for
    // the line break, and 20 lines make 260. The last, i = 19, is 255 - 19, 100 + 19, 200 + 19.
    EXPECT_EQ(shown.size(), 260u);
    EXPECT_EQ(shown.substr(shown.size() - 13), "236,119,219\r\n");
    EXPECT_EQ(table(), before);
    EXPECT_EQ(col_speed, 1000);
}

struct TypedCase {
    const char* name;
    std::string text;
    std::vector<COLORREF> colors;
};

TEST_F(ColorBlendDialogTest, TheTypedLinesBecomeTheTable) {
    std::string many;
    for (int i = 0; i < 36; ++i) {
        many += std::to_string(i) + ",0,0\r\n";
    }
    std::vector<COLORREF> first_twenty;
    for (int i = 0; i < 20; ++i) {
        first_twenty.push_back(RGB(i, 0, 0));
    }
    // A component keeps its low byte: 256 becomes 0 and -1 becomes 255. Blank lines add no colour,
    // and lines past the twentieth are dropped, not refused.
    const TypedCase cases[] = {
        {"an empty line between two colours", "255,0,0\r\n\r\n0,0,255\r\n",
         {RGB(255, 0, 0), RGB(0, 0, 255)}},
        {"256 and -1", "256,-1,12", {RGB(0, 255, 12)}},
        {"36 lines: the first 20", many, first_twenty},
    };
    for (const TypedCase& c : cases) {
        EXPECT_EQ(edit_then_ok([&](HeadlessBackend& b) {
                      b.set_control_text(b.dialog(), id::colors, c.text);
                  }),
                  IDOK)
            << c.name;
        EXPECT_EQ(table(), c.colors) << c.name;
    }
}

struct SpeedCase {
    const char* typed;
    bool accepted;
};

TEST_F(ColorBlendDialogTest, GenerationsPerPhaseFrom1To1000) {
    const SpeedCase cases[] = {{"0", false}, {"1001", false}, {"1", true}, {"1000", true}};
    for (const SpeedCase& c : cases) {
        // Starts from a value that no case types, so a speed stored after a refusal, or not stored
        // after an OK, shows up.
        col_speed = 32;
        const std::size_t shown_before = backend.message_boxes().size();
        const int result = edit_then_ok(
            [&](HeadlessBackend& b) { b.set_control_text(b.dialog(), id::speed, c.typed); },
            c.accepted ? AfterOk::closed : AfterOk::refused);
        EXPECT_EQ(result, c.accepted ? IDOK : IDCANCEL) << c.typed;
        if (c.accepted) {
            EXPECT_EQ(col_speed, std::stoi(c.typed));
            EXPECT_EQ(backend.message_boxes().size(), shown_before);
        } else {
            EXPECT_EQ(col_speed, 32) << c.typed;
            ASSERT_EQ(backend.message_boxes().size(), shown_before + 1);
            EXPECT_EQ(backend.message_boxes().back().request.text,
                      "Please enter a number between 1 and 1000");
        }
    }
}

TEST_F(ColorBlendDialogTest, CancelAfterEditingChangesNothing) {
    const std::vector<COLORREF> before = table();
    ColorBlendDialog blends(owner);
    script({[](HeadlessBackend& b) {
        b.set_control_text(b.dialog(), id::colors, "1,1,1\r\n");
        b.set_control_text(b.dialog(), id::speed, "5");
        b.click_control(b.dialog(), IDCANCEL);
    }});
    EXPECT_EQ(blends.execute(), IDCANCEL);
    EXPECT_EQ(table(), before);
    EXPECT_EQ(col_speed, default_col_speed);
}

TEST_F(ColorBlendDialogTest, AnEmptyListIsRefusedAndTheTableKept) {
    const std::vector<COLORREF> before = table();
    for (const char* text : {"", "\r\n  \r\n"}) {
        EXPECT_EQ(edit_then_ok([&](HeadlessBackend& b) {
                      b.set_control_text(b.dialog(), id::colors, text);
                      // A valid speed goes in with the refused list, so the check on `col_speed`
                      // shows that the refusal holds back the speed too.
                      b.set_control_text(b.dialog(), id::speed, "9");
                  },
                               AfterOk::refused),
                  IDCANCEL)
            << "stayed open";
        EXPECT_EQ(table(), before);
        EXPECT_EQ(col_speed, default_col_speed);
    }
    ASSERT_EQ(backend.message_boxes().size(), 2u);
    EXPECT_EQ(backend.message_boxes()[0].request.text, "Please enter at least one colour");
    EXPECT_EQ(backend.message_boxes()[0].request.caption, "Error");
}

}  // namespace
}  // namespace morvel::testing
