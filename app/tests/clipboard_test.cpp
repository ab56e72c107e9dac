// Paste and Copy through the clipboard: each format Open reads, placed with its middle on the cell
// under the mouse (or the window's centre), as one step to undo; the rule of an RLE text taken
// only on an empty plane; text that is no pattern refused with the plane kept; and the plane
// copied as RLE that reads back as the same cells.

#include <algorithm>
#include <cstdio>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/app_state.h"
#include "app/command_ids.h"
#include "app/edit_history.h"
#include "display/display_state.h"
#include "engine/engine_ui.h"
#include "engine/life_plane.h"
#include "engine/plane_operations.h"
#include "engine/rule_tables.h"
#include "patterns/load_pattern.h"
#include "patterns/patterns_state.h"
#include "program_fixture.h"

namespace morvel::testing_support {
namespace {

constexpr std::uint32_t origin = 2100000000;
using Cells = std::set<std::pair<std::int32_t, std::int32_t>>;

// The live cells as offsets from (x, y).
Cells live_cells_from(std::uint32_t x, std::uint32_t y) {
    Cells cells;
    for (const Box* box = box_list; box != nullptr; box = box->list_next) {
        for (unsigned row = 0; row < 8; ++row) {
            for (unsigned column = 0; column < 8; ++column) {
                if (box_test_bit(box, column, row)) {
                    cells.emplace(static_cast<std::int32_t>(box->x + column - x),
                                  static_cast<std::int32_t>(box->y + row - y));
                }
            }
        }
    }
    return cells;
}

std::string title() {
    char text[300];
    GetWindowText(main_hwnd, text, sizeof text);
    return text;
}

// The R-pentomino, .OO / OO. / .O., whose middle is the cell of its middle row and column.
const Cells r_pentomino = {{0, -1}, {1, -1}, {-1, 0}, {0, 0}, {0, 1}};

struct PasteCase {
    const char* name;
    const char* text;
    const char* title;  // after a paste on an empty plane
    std::uint16_t birth_mask;
};

const PasteCase pastes[] = {
    {"Rle", "#N R-pentomino\r\nx = 3, y = 3, rule = B36/S23\r\nb2o$2ob$bo!\r\n",
     "Morvel - R-pentomino [B36/S23]", 0x48},
    {"Plaintext", "!Name: R-pentomino\n.OO\nOO.\n.O.\n", "Morvel - R-pentomino", 0x08},
    {"Life106", "#Life 1.06\n1 0\n2 0\n0 1\n1 1\n1 2\n", "Morvel - Clipboard", 0x08},
    {"Life105", "#Life 1.05\n#N\n#P -1 -1\n.**\n**.\n.*.\n", "Morvel - Clipboard [B3/S23]", 0x08},
    {"Lif", "#N R-pentomino\r\n#P 0 0\r\n.**\r\n**.\r\n.*.\r\n", "Morvel - R-pentomino", 0x08},
};

void PrintTo(const PasteCase& row, std::ostream* out) {
    *out << row.name;
}

class PasteFormat : public ProgramTest, public ::testing::WithParamInterface<PasteCase> {};

Step ctrl(char letter) {
    return Action{[letter](platform::HeadlessBackend& b) {
        b.press_key(static_cast<WORD>(letter), static_cast<char>(letter - 'A' + 1));
    }};
}

// At scale 3 a cell is 4 pixels: the mouse at (200, 120) is on the cell (50, 30) of the view.
TEST_P(PasteFormat, LandsWithItsMiddleUnderTheMouseAsOneStep) {
    backend.put_on_clipboard(GetParam().text);
    EXPECT_EQ(run({
                  [](platform::HeadlessBackend& b) {
                      b.set_cursor_position(screen_point(POINT{201, 122}));
                  },
                  ctrl('V'),
                  at_idle([] {
                      EXPECT_EQ(live_cells_from(origin + 50, origin + 30), r_pentomino);
                      EXPECT_EQ(title(), GetParam().title);
                      EXPECT_EQ(birth_mask, GetParam().birth_mask);
                      EXPECT_EQ(edit_history.undo_steps(), 1u);
                  }),
                  ctrl('Z'),
                  at_idle([] {
                      EXPECT_EQ(box_count, 0u);
                      EXPECT_EQ(title(), "Morvel");
                      EXPECT_EQ(birth_mask, 0x08);
                  }),
              }),
              0);
}

INSTANTIATE_TEST_SUITE_P(Table, PasteFormat, ::testing::ValuesIn(pastes),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

using ClipboardTest = ProgramTest;

// From the menu the mouse is on the menu, outside the client area: the window's centre, the cell
// (80, 60) of a 640 x 480 view at scale 3. On a plane with cells the pattern's rule, name and
// texts are not taken.
TEST_F(ClipboardTest, PasteFromTheMenuGoesToTheCentreAndKeepsAPlanesRuleAndTitle) {
    backend.put_on_clipboard(pastes[0].text);
    EXPECT_EQ(run({
                  at_idle([] {
                      set_cell(origin + 5, origin + 5);
                      std::snprintf(file_description, file_description_size, "%s", "Mine");
                  }),
                  [](platform::HeadlessBackend& b) {
                      b.set_cursor_position(screen_point(POINT{-50, -50}));
                  },
                  menu(command::paste),
                  at_idle([] {
                      Cells expected = r_pentomino;
                      expected.emplace(5 - 80, 5 - 60);
                      EXPECT_EQ(live_cells_from(origin + 80, origin + 60), expected);
                      EXPECT_EQ(birth_mask, 0x08) << "the plane's rule stays";
                      EXPECT_STREQ(file_description, "Mine");
                      EXPECT_EQ(title(), "Morvel");
                  }),
              }),
              0);
}

TEST_F(ClipboardTest, TextThatIsNoPatternIsRefusedAndTheCellsStay) {
    struct Refused {
        const char* name;
        std::optional<std::string> clipboard;
        const char* message_start;
    };
    const Refused cases[] = {
        {"Empty", std::nullopt, "The clipboard holds no text"},
        {"BrokenRle", "x = 3, y = 3\nb2o$2ob$bq!\n",
         "The clipboard holds no pattern that can be read\nLine 2"},
        {"HexagonalRule", "x = 1, y = 1, rule = B2/S34H\no!\n",
         "The clipboard holds no pattern that can be read"},
        {"PlainWords", "hello there\nnot a pattern\n",
         "The clipboard holds no pattern that can be read"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.name);
        backend.put_on_clipboard(c.clipboard);
        EXPECT_EQ(run({
                      at_idle([] {
                          clear_plane();
                          set_cell(origin + 5, origin + 6);
                          edit_history.clear();
                      }),
                      ctrl('V'),
                      at_idle([] {
                          EXPECT_EQ(live_cells_from(origin, origin), (Cells{{5, 6}}));
                          EXPECT_EQ(birth_mask, 0x08);
                          EXPECT_FALSE(edit_history.can_undo()) << "nothing to undo";
                      }),
                  }),
                  0);
        ASSERT_FALSE(backend.message_boxes().empty());
        EXPECT_EQ(backend.message_boxes().back().request.text.rfind(c.message_start, 0), 0u)
            << backend.message_boxes().back().request.text;
    }
}

// The cells moved so that their bounding box starts at (0, 0).
Cells normalised(const Cells& cells) {
    std::int32_t left = 0;
    std::int32_t top = 0;
    if (!cells.empty()) {
        left = cells.begin()->first;
        top = cells.begin()->second;
        for (const auto& [x, y] : cells) {
            left = std::min(left, x);
            top = std::min(top, y);
        }
    }
    Cells moved;
    for (const auto& [x, y] : cells) {
        moved.emplace(x - left, y - top);
    }
    return moved;
}

// Copy puts the whole plane as RLE with its rule and name; pasted on a cleared plane, the text
// gives the same cells.
TEST_F(ClipboardTest, CopyGivesRleWithTheRuleAndNameThatPastesBackAsTheSameCells) {
    Cells copied;
    std::string text;
    EXPECT_EQ(run({
                  at_idle([&] {
                      for (const auto& [x, y] : r_pentomino) {
                          set_cell(origin + static_cast<std::uint32_t>(100 + x),
                                   origin + static_cast<std::uint32_t>(7 + y));
                      }
                      set_cell(origin + 140, origin + 20);
                      std::snprintf(file_description, file_description_size, "%s", "Two things");
                      copied = live_cells_from(origin, origin);
                  }),
                  ctrl('C'),
                  at_idle([&] {
                      ASSERT_TRUE(backend.clipboard().has_value());
                      text = *backend.clipboard();
                      EXPECT_EQ(edit_history.undo_steps(), 0u) << "a copy changes nothing";
                  }),
                  keys("C"),
                  ctrl('V'),
                  at_idle([&] {
                      EXPECT_EQ(normalised(live_cells_from(origin, origin)), normalised(copied));
                      EXPECT_EQ(title(), "Morvel - Two things [B3/S23]");
                  }),
              }),
              0);
    EXPECT_NE(text.find("#N Two things"), std::string::npos) << text;
    EXPECT_NE(text.find("x = 42, y = 15, rule = B3/S23"), std::string::npos) << text;
}

}  // namespace
}  // namespace morvel::testing_support
