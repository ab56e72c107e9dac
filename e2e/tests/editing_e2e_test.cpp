// The real morvel under a private X server with openbox, edited as a person edits: a pattern
// pasted from the desktop's clipboard (xclip) under the mouse, taken back with Ctrl+Z and brought
// again with Ctrl+Shift+Z, copied back with Ctrl+C and run by morvel-run as the original runs;
// the wheel zooming at the pointer down to the scales below 1x1, and a middle-button drag.

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "e2e/support/e2e_fixture.h"

namespace e2e {
namespace {

const Color background_white{255, 255, 255};
const Color cell_red{255, 0, 0};
constexpr const char* morvel_title = "^Morvel";
// The program starts at scale 3: a cell is 4 x 4 pixels.
constexpr int start_cell_pixels = 4;

constexpr const char* r_pentomino_rle =
    "#N R-pentomino\nx = 3, y = 3, rule = B36/S23\nb2o$2ob$bo!\n";

class EditingE2eTest : public E2eTest {
  protected:
    WindowId start_morvel() {
        start_window_manager(WindowManagerKind::openbox);
        morvel_ = &start_program(MORVEL_E2E_PROGRAM);
        const WindowId window = desktop().wait_for_window(morvel_title, morvel_->pid());
        desktop().focus(window);
        desktop().wait_for_screen(window, "started", [&](const Image& shot) {
            const int x = shot.width() - 2;
            for (int y = 0; y < shot.height(); ++y) {
                if (shot.at(x, y) == background_white) {
                    client_ = Rect{0, y, shot.width(), shot.height() - y};
                    return y > 0;
                }
            }
            return false;
        });
        if (client_.y <= 0)
            throw std::runtime_error("morvel's client area never showed below its menu bar");
        return window;
    }

    // The window point inside the cell (column, row) of the view at scale 3.
    Point at_cell(int column, int row) const {
        return {client_.x + column * start_cell_pixels + 1,
                client_.y + row * start_cell_pixels + 1};
    }

    CommandResult xclip(const std::vector<std::string>& arguments) {
        std::vector<std::string> argv{"xclip", "-selection", "clipboard"};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return run_command(argv, program_environment(), milliseconds(10000));
    }

    std::filesystem::path write_work_file(const std::string& name, const std::string& text) {
        const std::filesystem::path path = work_directory() / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // The red cells as a block of rows read at scale 3, around the cell (column, row).
    std::vector<std::string> cells_around(const Image& shot, int column, int row) const {
        return read_cells(
            shot,
            CellBlock{client_.x + (column - 3) * start_cell_pixels,
                      client_.y + (row - 3) * start_cell_pixels, start_cell_pixels, 7, 7},
            background_white);
    }

    ChildProcess* morvel_ = nullptr;
    Rect client_;
};

TEST_F(EditingE2eTest, PasteUndoRedoAndCopyThroughTheRealClipboard) {
    const WindowId window = start_morvel();
    // xclip stays behind to serve the text: its output must not hold our pipes open.
    const std::filesystem::path offered = write_work_file("r.rle", r_pentomino_rle);
    ASSERT_TRUE(run_command({"sh", "-c", "xclip -selection clipboard -i \"$0\" >/dev/null 2>&1",
                             offered.string()},
                            program_environment(), milliseconds(10000))
                    .succeeded());

    // Ctrl+V with the mouse on the cell (50, 40): the pentomino's middle lands there.
    desktop().move_mouse(window, at_cell(50, 40));
    desktop().key({"ctrl+v"});
    ASSERT_TRUE(desktop().wait_for_title(window, "Morvel - R-pentomino [B36/S23]"));
    const std::vector<std::string> pasted{
        ".......", ".......", "...OO..", "..OO...", "...O...", ".......", ".......",
    };
    std::vector<std::string> seen;
    desktop().wait_for_screen(window, "pasted", [&](const Image& shot) {
        return (seen = cells_around(shot, 50, 40)) == pasted;
    });
    EXPECT_EQ(seen, pasted);

    desktop().key({"ctrl+z"});
    EXPECT_TRUE(desktop().wait_for_title(window, "Morvel"));
    const Image undone = desktop().wait_for_screen(window, "undone", [](const Image& shot) {
        return !bounds_of_color(shot, cell_red).has_value();
    });
    EXPECT_FALSE(bounds_of_color(undone, cell_red).has_value());

    desktop().key({"ctrl+shift+z"});
    EXPECT_TRUE(desktop().wait_for_title(window, "Morvel - R-pentomino [B36/S23]"));
    desktop().wait_for_screen(window, "redone", [&](const Image& shot) {
        return (seen = cells_around(shot, 50, 40)) == pasted;
    });
    EXPECT_EQ(seen, pasted);

    // Copied back, the text runs in morvel-run exactly as the original does, rule and all.
    desktop().key({"ctrl+c"});
    std::string copied;
    ASSERT_TRUE(wait_until(
        [&] {
            const CommandResult out = xclip({"-o"});
            copied = out.output;
            return out.succeeded() && copied.find("rule = B36/S23") != std::string::npos;
        },
        milliseconds(10000), milliseconds(200)))
        << copied;
    EXPECT_NE(copied.find("#N R-pentomino"), std::string::npos) << copied;
    const auto run_for_100 = [&](const std::filesystem::path& file) {
        return run_command({MORVEL_E2E_RUNNER, "--gens", "100", "--every", "25", file.string()},
                           program_environment(), milliseconds(30000));
    };
    const CommandResult original = run_for_100(write_work_file("original.rle", r_pentomino_rle));
    const CommandResult from_copy = run_for_100(write_work_file("copied.rle", copied));
    ASSERT_TRUE(original.succeeded()) << original.errors;
    ASSERT_TRUE(from_copy.succeeded()) << from_copy.errors;
    EXPECT_EQ(from_copy.output, original.output);
    EXPECT_NE(original.output.find("100 "), std::string::npos) << original.output;
}

TEST_F(EditingE2eTest, TheWheelZoomsAtThePointerAndTheMiddleButtonMovesThePlane) {
    const WindowId window = start_morvel();
    // A block of 2 x 2 cells at (60, 50), clicked in, with the pointer left on it.
    for (const auto& [column, row] : {std::pair{60, 50}, {61, 50}, {60, 51}, {61, 51}})
        desktop().click(window, at_cell(column, row));
    const Point pointer = at_cell(60, 50);
    // xdotool's synchronous move waits for the pointer to move, so each notch comes from a
    // pixel beside the pointer's place.
    const auto turn_wheel = [&](int button) {
        desktop().move_mouse(window, {pointer.x + 1, pointer.y});
        desktop().click(window, pointer, button);
    };
    const auto red_bounds = [&](const std::string& name, int cells_wide) {
        std::optional<Rect> red;
        desktop().wait_for_screen(window, name, [&](const Image& shot) {
            red = bounds_of_color(shot, cell_red);
            return red && red->width <= cells_wide + 2 && red->width >= std::max(1, cells_wide - 2);
        });
        return red;
    };
    ASSERT_TRUE(red_bounds("drawn", 2 * 4 - 1).has_value());

    // Notch by notch up to 16x16 and down to 1:4: the block stays under the pointer, at most
    // one cell (or pixel) away from it.
    struct Notch {
        int button;        // 4 away from the user, 5 toward
        int block_pixels;  // the block's width at the new scale
        int cell_pixels;
    };
    const Notch notches[] = {{4, 15, 8}, {4, 31, 16}, {5, 15, 8}, {5, 7, 4},
                             {5, 4, 2},  {5, 2, 1},   {5, 1, 1},  {5, 1, 1}};
    int step = 0;
    for (const Notch& notch : notches) {
        turn_wheel(notch.button);
        const std::optional<Rect> red =
            red_bounds("notch-" + std::to_string(++step), notch.block_pixels);
        ASSERT_TRUE(red.has_value()) << "notch " << step;
        EXPECT_LE(red->x, pointer.x + notch.cell_pixels) << "notch " << step;
        EXPECT_GE(red->x + red->width + notch.cell_pixels, pointer.x) << "notch " << step;
        EXPECT_LE(red->y, pointer.y + notch.cell_pixels) << "notch " << step;
        EXPECT_GE(red->y + red->height + notch.cell_pixels, pointer.y) << "notch " << step;
    }

    // Back to 4x4, then a middle drag 40 pixels right and 20 down takes the block along.
    for (int i = 0; i < 4; ++i)
        turn_wheel(4);
    const std::optional<Rect> before = red_bounds("before-drag", 7);
    ASSERT_TRUE(before.has_value());
    desktop().move_mouse(window, {pointer.x + 1, pointer.y});
    desktop().drag(window,
                   {pointer,
                    {pointer.x + 10, pointer.y + 5},
                    {pointer.x + 25, pointer.y + 12},
                    {pointer.x + 40, pointer.y + 20}},
                   2);
    std::optional<Rect> after;
    desktop().wait_for_screen(window, "dragged", [&](const Image& shot) {
        after = bounds_of_color(shot, cell_red);
        return after && after->x != before->x;
    });
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(after->x - before->x, 40);
    EXPECT_EQ(after->y - before->y, 20);
}

}  // namespace
}  // namespace e2e
