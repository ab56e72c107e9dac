// Every key of the key-down and character tables, in a 640 x 480 client area at scale 3 (a
// scroll step is 20 cells across and 15 down), keypad keys with NumLock on and off.

#include <ostream>
#include <string>

#include "app/app_state.h"
#include "app/command_ids.h"
#include "display/display_state.h"
#include "display/run_state.h"
#include "engine/life_plane.h"
#include "engine/view_state.h"
#include "program_fixture.h"

namespace morvel::testing_support {
namespace {

constexpr std::uint32_t origin = 2100000000;

struct KeyCase {
    const char* name;
    Action input;
    int dx;  // view change in cells
    int dy;
    std::int16_t scale;
    std::int16_t handled;  // key_handled afterwards
};

Action press(WORD virtual_key) {
    return [virtual_key](platform::HeadlessBackend& b) { b.press_key(virtual_key); };
}
Action pad(int digit, bool num_lock) {
    return [digit, num_lock](platform::HeadlessBackend& b) { b.press_keypad(digit, num_lock); };
}
Action type(char character) {
    return [character](platform::HeadlessBackend& b) { b.type_char(character); };
}

const KeyCase key_cases[] = {
    {"Left", press(VK_LEFT), -20, 0, 3, 1},
    {"Right", press(VK_RIGHT), 20, 0, 3, 1},
    {"Up", press(VK_UP), 0, -15, 3, 1},
    {"Down", press(VK_DOWN), 0, 15, 3, 1},
    {"Keypad1", pad(1, true), -20, 15, 3, 1},
    {"Keypad2", pad(2, true), 0, 15, 3, 1},
    {"Keypad3", pad(3, true), 20, 15, 3, 1},
    {"Keypad4", pad(4, true), -20, 0, 3, 1},
    {"Keypad6", pad(6, true), 20, 0, 3, 1},
    {"Keypad7", pad(7, true), -20, -15, 3, 1},
    {"Keypad8", pad(8, true), 0, -15, 3, 1},
    {"Keypad9", pad(9, true), 20, -15, 3, 1},
    // Without NumLock the keypad sends the navigation keys: 4 is Left, 3 is Page Down (nothing),
    // 5 is Clear (nothing).
    {"Keypad4NumLockOff", pad(4, false), -20, 0, 3, 1},
    {"Keypad3NumLockOff", pad(3, false), 0, 0, 3, 0},
    {"Keypad5NumLockOff", pad(5, false), 0, 0, 3, 0},
    {"OtherKey", press(VK_F2), 0, 0, 3, 0},
    // The digits of the main keyboard choose the scale and keep the centre cell:
    // (640 >> 3) - (640 >> 5) = 60 across, (480 >> 3) - (480 >> 5) = 45 down.
    {"Digit5", type('5'), 60, 45, 5, 0},
    {"Digit1", type('1'), 80 - 320, 60 - 240, 1, 0},
    {"Digit3IsTheScaleAlready", type('3'), 0, 0, 3, 0},
    // At the centre point (the mouse is outside): in by (320 >> 3, 240 >> 3), out by
    // (320 >> 2, 240 >> 2).
    {"Plus", type('+'), 40, 30, 4, 0},
    {"Equals", type('='), 40, 30, 4, 0},
    {"Minus", type('-'), -80, -60, 2, 0},
    {"X", type('X'), 0, 0, 3, 0},
    {"Unassigned", type('z'), 0, 0, 3, 0},
};

void PrintTo(const KeyCase& row, std::ostream* out) {
    *out << row.name;
}

class KeyTable : public ProgramTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTable, MovesTheViewAndSetsTheScale) {
    const KeyCase& row = GetParam();
    backend.set_cursor_position(POINT{-100, -100});
    EXPECT_EQ(run({
                  at_idle([] { key_handled = 7; }),
                  Step(row.input),
                  at_idle([&] {
                      EXPECT_EQ(static_cast<std::int32_t>(view_x - origin), row.dx);
                      EXPECT_EQ(static_cast<std::int32_t>(view_y - origin), row.dy);
                      EXPECT_EQ(scale_shift, row.scale);
                      EXPECT_EQ(key_handled, row.handled);
                      EXPECT_TRUE(GetMenu(main_hwnd));
                      EXPECT_EQ(run_state, 0);
                  }),
              }),
              0);
}

INSTANTIATE_TEST_SUITE_P(Table, KeyTable, ::testing::ValuesIn(key_cases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

using KeyboardTest = ProgramTest;

TEST_F(KeyboardTest, Keypad5WithNumLockCentresTheImageWithoutChangingTheScale) {
    EXPECT_EQ(run({
                  at_idle([] { set_cell(origin + 1000 + 3, origin + 2000 + 5); }),
                  Step(pad(5, true)),
                  at_idle([] {
                      // The box origin lands on the centre cell (80, 60 cells in).
                      EXPECT_EQ(view_x, origin + 1000 - 80);
                      EXPECT_EQ(view_y, origin + 2000 - 60);
                      EXPECT_EQ(scale_shift, 3);
                  }),
              }),
              0);
}

TEST_F(KeyboardTest, CommandKeysAndFunctionKeys) {
    EXPECT_EQ(run({
                  keys("!"),
                  at_idle([] { EXPECT_GT(box_count, 0u); }),
                  keys("c"),
                  at_idle([] { EXPECT_EQ(count_cells, 1); }),
                  keys("c"),
                  at_idle([] { EXPECT_EQ(count_cells, 0); }),
                  keys("C"),
                  at_idle([] {
                      EXPECT_EQ(box_count, 0u);
                      char title[32];
                      GetWindowText(main_hwnd, title, sizeof title);
                      EXPECT_STREQ(title, "Morvel");
                  }),
                  key_down(VK_F1),
                  at_idle([] { EXPECT_EQ(window().help_used, 1); }),
                  key_down(VK_ESCAPE),
                  at_idle([] { EXPECT_FALSE(GetMenu(main_hwnd)); }),
              }),
              0);
    ASSERT_GE(backend.help_requests().size(), 2u);
    EXPECT_EQ(backend.help_requests()[0].command, HELP_INDEX);
    EXPECT_EQ(backend.help_requests()[0].file, "morvel.hlp");
    // help_used made the end close the help file.
    EXPECT_EQ(backend.help_requests().back().command, HELP_QUIT);
}

}  // namespace
}  // namespace morvel::testing_support
