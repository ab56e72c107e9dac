// The support library's own parts that need no display: reading cells and text back from
// pixels, /proc lines, and running commands with a time limit.

#include <gtest/gtest.h>

#include "e2e/support/desktop.h"
#include "e2e/support/image.h"
#include "e2e/support/process.h"

namespace e2e {
namespace {

const Color white{255, 255, 255};
const Color red{255, 0, 0};

// A glider drawn as the renderer draws it, at each cell size, with a margin before the cells.
TEST(ReadCells, GivesBackTheCellsDrawnAtEveryScale) {
    const std::vector<std::string> glider{".O..", "..O.", "OOO.", "...."};
    for (int cell_pixels : {1, 2, 4, 8, 16}) {
        SCOPED_TRACE(cell_pixels);
        Image image(100, 100, white);
        const int origin_x = 7;
        const int origin_y = 5;
        // A cell of 1 or 2 pixels fills its whole square; from 4 up the last pixel column and row
        // stay background, so a cell of size 4 is a 3 x 3 block.
        const int filled = cell_pixels <= 2 ? cell_pixels : cell_pixels - 1;
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column) {
                if (glider[row][column] == 'O')
                    image.fill({origin_x + column * cell_pixels, origin_y + row * cell_pixels,
                                filled, filled},
                               red);
            }
        }
        // The origin matches the 7 and 5 pixel margin, so the block's first cell lies on the
        // glider's first cell.
        EXPECT_EQ(read_cells(image, {origin_x, origin_y, cell_pixels, 4, 4}, white), glider);
        // One cell further on, everything shifts by a column and a row.
        EXPECT_EQ(read_cells(image, {origin_x + cell_pixels, origin_y + cell_pixels, cell_pixels,
                                     3, 3},
                             white),
                  (std::vector<std::string>{".O.", "OO.", "..."}));
    }
}

TEST(ReadCells, CountsCellsOutsideTheImageAsDead) {
    Image image(4, 4, red);
    // The three columns start at x = 2, 4 and 6. The image ends at x = 3, so just the first cell
    // has red pixels to read.
    EXPECT_EQ(read_cells(image, {2, 2, 2, 3, 1}, white), std::vector<std::string>{"O.."});
}

TEST(BoundsOfColor, FindsTheSmallestRectangleOrNothing) {
    Image image(50, 40, white);
    EXPECT_EQ(bounds_of_color(image, red), std::nullopt);
    image.fill({10, 5, 3, 2}, red);
    image.set(30, 20, red);
    // The two red areas span x 10..30 and y 5..20, both ends included, which gives 21 by 16.
    EXPECT_EQ(bounds_of_color(image, red), (Rect{10, 5, 21, 16}));
}

TEST(CpuTicks, ReadsUserAndSystemTimePastAnOddCommandName) {
    struct Case {
        const char* name;
        std::string line;
        long ticks;
    };
    // After the state letter come ten fields, then user time 17 and system time 4, so the expected
    // sum is 21. A command name may itself hold blanks and parentheses: fields counted from the
    // first ")" of "(a (b) c)" would be one off and give 10 + 17 = 27.
    const std::string tail = " S 1 2 3 4 5 6 7 8 9 10 17 4 0 0 20 0 1 0 100";
    const Case cases[] = {
        {"plain", "1234 (morvel)" + tail, 21},
        {"blanks and parentheses", "1234 (a (b) c)" + tail, 21},
        {"cut short", "1234 (morvel) S 1 2", -1},
        {"no name", "garbage", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cpu_ticks_of_stat_line(c.line), c.ticks) << c.name;
}

TEST(NumbersIn, FindsEveryNumberInOrder) {
    // A number needs no blank before it: the 3 follows a colon directly.
    EXPECT_EQ(numbers_in("Gen: 12  Boxes:3 Cells 450"), (std::vector<long>{12, 3, 450}));
    EXPECT_TRUE(numbers_in("none here").empty());
}

TEST(RunCommand, GivesOutputAndStatusAndStopsAtItsTimeLimit) {
    const Environment environment = Environment::inherited();
    const CommandResult echoed = run_command({"sh", "-c", "echo out; echo err >&2; exit 3"},
                                             environment);
    EXPECT_EQ(echoed.status, exit_code(3));
    EXPECT_EQ(echoed.output, "out\n");
    EXPECT_EQ(echoed.errors, "err\n");

    const auto start = std::chrono::steady_clock::now();
    // The limit of 300 ms is far below the 30 s sleep. An empty status marks the timeout, and the
    // wide bound of 10 s tells a stopped command from one waited for to its end, even on a slow
    // machine.
    const CommandResult slow = run_command({"sleep", "30"}, environment, milliseconds(300));
    EXPECT_FALSE(slow.status.has_value());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));

    // No shell stands between here, so a program that cannot be started has to show as an
    // exception, not as an exit status.
    EXPECT_THROW(run_command({"no-such-program-of-morvel"}, environment), std::runtime_error);
}

TEST(ChildProcess, ReportsItsExitAndIsKilledWhenItsObjectGoes) {
    ChildProcess::Start quick;
    quick.argv = {"sh", "-c", "exit 7"};
    ChildProcess ended(quick);
    EXPECT_EQ(ended.wait_for_exit(milliseconds(10000)), exit_code(7));

    ChildProcess::Start sleeper;
    sleeper.argv = {"sleep", "60"};
    pid_t pid = 0;
    {
        ChildProcess running(sleeper);
        pid = running.pid();
        EXPECT_TRUE(running.running());
        EXPECT_FALSE(running.wait_for_exit(milliseconds(100)).has_value());
    }
    // Signal 0 sends nothing and just asks whether the process exists. A killed child that nobody
    // has waited for would still count as existing.
    EXPECT_NE(kill(pid, 0), 0);  // gone, and reaped

    ChildProcess stopped(sleeper);
    // The sleep command leaves SIGTERM at its default action, so the status names the signal and
    // not an exit code.
    EXPECT_EQ(stopped.stop(), (ExitStatus{false, SIGTERM}));
}

}  // namespace
}  // namespace e2e
