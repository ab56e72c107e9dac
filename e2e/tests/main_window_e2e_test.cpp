// The real morvel under a private X server, used as a person uses it: started and quit, cells
// drawn with the mouse and stepped (compared cell by cell with the engine's own step), the run
// started, hidden and stopped with keys, the scale changed around the centre cell, and no CPU
// used once the run is stopped.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "e2e/support/e2e_fixture.h"
#include "engine/generation_step.h"
#include "engine/life_plane.h"
#include "engine/rule_tables.h"

namespace e2e {
namespace {

const Color background_white{255, 255, 255};
const Color cell_red{255, 0, 0};
constexpr const char* morvel_title = "^Morvel";
// The program starts at scale 3: a cell is 4 x 4 pixels.
constexpr int start_cell_pixels = 4;
// The Status line lies over the top-left of the plane, 24 pixels high.
constexpr int status_height = 24;

using Cell = std::pair<int, int>;  // column and row from the view's top-left cell
using Cells = std::set<Cell>;

// A block of the plane at scale 3 that starts FIRST_ROW rows below the view's top-left cell.
struct PlaneBlock {
    CellBlock cells;
    int first_row = 0;
};

// The block as read_cells shows it, from a set of live cells.
std::vector<std::string> pattern_of(const Cells& cells, const PlaneBlock& block) {
    std::vector<std::string> rows(static_cast<std::size_t>(block.cells.rows),
                                  std::string(static_cast<std::size_t>(block.cells.columns), '.'));
    for (const auto& [column, plane_row] : cells) {
        const int row = plane_row - block.first_row;
        if (column >= 0 && column < block.cells.columns && row >= 0 && row < block.cells.rows)
            rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = 'O';
    }
    return rows;
}

Cells cells_of(const std::vector<std::string>& rows, const PlaneBlock& block) {
    Cells cells;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (std::size_t column = 0; column < rows[row].size(); ++column) {
            if (rows[row][column] == 'O')
                cells.insert({static_cast<int>(column), static_cast<int>(row) + block.first_row});
        }
    }
    return cells;
}

// One generation of the cells by the engine itself, away from the plane's seam.
Cells engine_step(const Cells& cells) {
    constexpr std::uint32_t origin = 2100000000;
    morvel::plane_init();
    morvel::build_rule_tables();
    for (const auto& [column, row] : cells)
        morvel::set_cell(origin + static_cast<std::uint32_t>(column),
                         origin + static_cast<std::uint32_t>(row));
    morvel::generation_step();
    Cells next;
    for (int row = -2; row < 200; ++row) {
        for (int column = -2; column < 300; ++column) {
            if (morvel::test_cell(origin + static_cast<std::uint32_t>(column),
                                  origin + static_cast<std::uint32_t>(row)))
                next.insert({column, row});
        }
    }
    morvel::plane_shutdown();
    return next;
}

class MainWindowE2eTest : public E2eTest {
  protected:
    // Starts morvel, waits for its window and its white client area below the menu bar, and
    // gives it the keyboard.
    WindowId start_morvel() {
        morvel_ = &start_program(MORVEL_E2E_PROGRAM);
        const WindowId window = desktop().wait_for_window(morvel_title, morvel_->pid());
        desktop().focus(window);
        const Rect frame = desktop().geometry(window);
        desktop().wait_for_screen(window, "started", [&](const Image& shot) {
            // The client area is white from its first row to the window's bottom; the menu bar
            // above it is not. Scanned at the right edge, clear of the menu texts and the
            // Status line.
            const int x = shot.width() - 2;
            for (int y = 0; y < shot.height(); ++y) {
                if (shot.at(x, y) == background_white) {
                    client_ = Rect{0, y, shot.width(), shot.height() - y};
                    return y > 0 && shot.width() == frame.width;
                }
            }
            return false;
        });
        if (client_.y <= 0)
            throw std::runtime_error("morvel's client area never showed below its menu bar");
        return window;
    }

    // The window point of the middle of a cell at scale 3.
    Point at_cell(Cell cell) const {
        return {client_.x + cell.first * start_cell_pixels + 1,
                client_.y + cell.second * start_cell_pixels + 1};
    }

    // COLUMNS x ROWS cells at scale 3 from the first row below the Status line; ROWS 0 or
    // COLUMNS 0: as many as the client area shows.
    PlaneBlock below_status(int columns = 0, int rows = 0) const {
        const int first_row = status_height / start_cell_pixels + 1;
        if (columns == 0)
            columns = client_.width / start_cell_pixels;
        if (rows == 0)
            rows = client_.height / start_cell_pixels - first_row;
        return PlaneBlock{CellBlock{client_.x, client_.y + first_row * start_cell_pixels,
                                    start_cell_pixels, columns, rows},
                          first_row};
    }

    std::vector<std::string> read_plane(WindowId window, const PlaneBlock& block,
                                        const std::string& name) {
        return read_cells(desktop().screenshot(window, name), block.cells, background_white);
    }

    // The whole plane below the Status line as it shows now.
    std::vector<std::string> plane_below_status(WindowId window, const std::string& name) {
        return read_plane(window, below_status(), name);
    }

    // The plane below the Status line once two looks 300 ms apart see the same picture: a key
    // that stops the drawing has then been handled, however busy the machine is.
    std::vector<std::string> still_plane(WindowId window, const std::string& name) {
        std::vector<std::string> last = plane_below_status(window, name);
        std::vector<std::string> now;
        const bool still = wait_until(
            [&] {
                sleep_for(milliseconds(300));
                now = plane_below_status(window, name);
                return std::exchange(last, now) == now;
            },
            milliseconds(10000), milliseconds(0));
        if (!still)
            throw std::runtime_error("the plane kept changing: " + name);
        return now;
    }

    // The generation, box and cell counts that the Status line shows, as OCR reads them (a lone
    // 0 may come out as a letter O); fewer than three when it read less.
    std::vector<long> status_counts(WindowId window, const std::string& name) {
        const Image shot = desktop().screenshot(window, name);
        std::string text =
            desktop().read_text(shot, {client_.x, client_.y, 400, status_height}, name);
        for (std::size_t i = 1; i < text.size(); ++i) {
            const std::size_t before = text.find_last_not_of(' ', i - 1);
            if ((text[i] == 'O' || text[i] == 'o') && before != std::string::npos &&
                text[before] == ':')
                text[i] = '0';
        }
        return numbers_in(text);
    }

    ChildProcess* morvel_ = nullptr;
    Rect client_;
};

class StartAndQuit : public MainWindowE2eTest,
                     public ::testing::WithParamInterface<WindowManagerKind> {};

TEST_P(StartAndQuit, ShowsAnEmptyPlaneAndQEndsWithStatusZero) {
    start_window_manager(GetParam());
    const WindowId window = start_morvel();
    EXPECT_EQ(desktop().title(window), "Morvel");
    const Image shot = desktop().screenshot(window, "empty");
    EXPECT_FALSE(bounds_of_color(shot, cell_red).has_value());

    desktop().type("Q");
    EXPECT_EQ(morvel_->wait_for_exit(milliseconds(10000)), exit_code(0));
    EXPECT_TRUE(desktop().wait_for_no_window(morvel_title));
}

INSTANTIATE_TEST_SUITE_P(, StartAndQuit,
                         ::testing::Values(WindowManagerKind::none, WindowManagerKind::openbox),
                         [](const auto& test) { return std::string(name_of(test.param)); });

TEST_F(MainWindowE2eTest, CellsDrawnWithClicksAndADragStepAsTheEngineStepsThem) {
    const WindowId window = start_morvel();
    // A glider from clicks, a row of five from a drag through the cells' middles, and a drag
    // started on a live cell that erases two cells of the row and draws nothing on its way.
    const Cells glider{{21, 11}, {22, 12}, {20, 13}, {21, 13}, {22, 13}};
    static_assert(status_height / start_cell_pixels < 11);
    for (const Cell& cell : glider)
        desktop().click(window, at_cell(cell));
    std::vector<Point> row_path;
    for (int column = 40; column <= 44; ++column)
        row_path.push_back(at_cell({column, 20}));
    desktop().drag(window, row_path);
    desktop().drag(window,
                   {at_cell({43, 20}), at_cell({43, 22}), at_cell({44, 22}), at_cell({44, 20})});

    Cells drawn = glider;
    for (int column = 40; column <= 42; ++column)
        drawn.insert({column, 20});
    const PlaneBlock block = below_status(60, 30);
    const std::vector<std::string> before = read_plane(window, block, "drawn");
    ASSERT_EQ(before, pattern_of(drawn, block));

    desktop().type("o");
    const Cells expected = engine_step(drawn);
    std::vector<std::string> after;
    desktop().wait_for_screen(window, "stepped", [&](const Image& shot) {
        after = read_cells(shot, block.cells, background_white);
        return after != before;
    });
    EXPECT_EQ(after, pattern_of(expected, block));
    // A second step follows from the first as the engine has it.
    desktop().type("o");
    const Cells expected_next = engine_step(cells_of(after, block));
    std::vector<std::string> next;
    desktop().wait_for_screen(window, "stepped-twice", [&](const Image& shot) {
        next = read_cells(shot, block.cells, background_white);
        return next != after;
    });
    EXPECT_EQ(next, pattern_of(expected_next, block));
}

// Clicks at a person's pace each toggle a cell, however close in time and space, except the
// second press of a double click: the main window's class asks for double clicks, and no
// handler takes them, so a double click toggles its cell once and a triple click twice.
TEST_F(MainWindowE2eTest, ClicksAtAPersonsPaceEachToggleACell) {
    const WindowId window = start_morvel();
    struct Row {
        const char* name;
        std::vector<Cell> cells;  // clicked in this order
        int clicks_each;          // 1, or 2 and 3 for a double and a triple click
        milliseconds gap;
        Cells expected;
    };
    const Cells glider{{21, 10}, {22, 11}, {20, 12}, {21, 12}, {22, 12}};
    const std::vector<Row> rows = {
        {"a glider's cells 150 ms apart",
         {glider.begin(), glider.end()},
         1,
         milliseconds(150),
         glider},
        {"a row of neighbours 100 ms apart",
         {{30, 11}, {31, 11}, {32, 11}, {33, 11}, {34, 11}},
         1,
         milliseconds(100),
         {{30, 11}, {31, 11}, {32, 11}, {33, 11}, {34, 11}}},
        {"a double click", {{46, 11}}, 2, milliseconds(0), {{46, 11}}},
        {"a triple click", {{50, 11}}, 3, milliseconds(0), {}},
    };
    static_assert(status_height / start_cell_pixels < 10);
    Cells expected;
    for (const Row& row : rows) {
        std::vector<Point> points;
        for (const Cell& cell : row.cells)
            points.push_back(at_cell(cell));
        if (row.clicks_each == 1) {
            desktop().clicks(window, points, row.gap);
        } else {
            desktop().multi_click(window, points.front(), row.clicks_each);
        }
        expected.insert(row.expected.begin(), row.expected.end());
    }
    const PlaneBlock block = below_status(60, 8);
    std::vector<std::string> shown;
    desktop().wait_for_screen(window, "clicked", [&](const Image& shot) {
        return (shown = read_cells(shot, block.cells, background_white)) ==
               pattern_of(expected, block);
    });
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (const Cell& cell : row.cells) {
            EXPECT_EQ(cells_of(shown, block).contains(cell), row.expected.contains(cell))
                << cell.first << "," << cell.second;
        }
    }
}

// The Status line reads the plane's counts after each change, whichever window the change
// repainted: Randomize, cells clicked, Clear, Open and a Benchmark.
TEST_F(MainWindowE2eTest, TheStatusLineShowsThePlanesCountsAfterEachChange) {
    start_window_manager(WindowManagerKind::openbox);
    const WindowId window = start_morvel();
    const std::string blinker = (work_directory() / "blinker.lif").string();
    std::ofstream(blinker, std::ios::binary) << "#R 0 0\r\n0 0\r\n1 0\r\n2 0\r\n";
    // What the line must read: generations, boxes (nullopt: any number above 0) and cells.
    struct Expected {
        long generations;
        std::optional<long> boxes;
        std::optional<long> cells;  // nullopt: more than the cells clicked
    };
    const auto expect_counts = [&](const std::string& name, Expected expected) {
        std::vector<long> counts;
        const auto matches = [&] {
            counts = status_counts(window, name);
            return counts.size() == 3 && counts[0] == expected.generations &&
                   (expected.boxes ? counts[1] == *expected.boxes : counts[1] > 0) &&
                   (expected.cells ? counts[2] == *expected.cells : counts[2] > 5);
        };
        EXPECT_TRUE(wait_until(matches, milliseconds(10000), milliseconds(200)))
            << name << ": " << ::testing::PrintToString(counts);
    };

    desktop().type("c");  // View Cellcount
    expect_counts("cell-count-on", {0, 0, 0});
    std::vector<Point> glider;
    for (const Cell& cell : {Cell{21, 10}, {22, 11}, {20, 12}, {21, 12}, {22, 12}})
        glider.push_back(at_cell(cell));
    desktop().clicks(window, glider, milliseconds(150));
    expect_counts("clicked", {0, std::nullopt, 5});
    desktop().type("!");
    expect_counts("randomized", {0, std::nullopt, std::nullopt});
    desktop().type("C");
    expect_counts("cleared", {0, 0, 0});

    desktop().type("l");
    const WindowId chooser = desktop().wait_for_window("^Open life pattern$", morvel_->pid());
    desktop().focus(chooser);
    desktop().type(blinker);
    desktop().key({"Return"});
    ASSERT_TRUE(desktop().wait_for_title(window, "Morvel - blinker.lif"));
    expect_counts("opened", {0, std::nullopt, 3});

    desktop().type("B");
    const WindowId benchmark = desktop().wait_for_window("^Benchmark$", morvel_->pid());
    desktop().focus(benchmark);
    desktop().key({"Tab", "End", "BackSpace", "BackSpace", "BackSpace", "BackSpace", "BackSpace"});
    desktop().type("100");
    desktop().key({"Return"});
    const WindowId report = desktop().wait_for_window("^Morvel$", morvel_->pid());
    desktop().focus(report);
    desktop().key({"Return"});
    ASSERT_TRUE(desktop().wait_for_no_window("^Morvel$", morvel_->pid()));
    desktop().focus(benchmark);
    desktop().key({"Escape"});
    ASSERT_TRUE(desktop().wait_for_no_window("^Benchmark$", morvel_->pid()));
    expect_counts("benchmarked", {100, std::nullopt, 3});
}

TEST_F(MainWindowE2eTest, GoHideAndStopThroughKeys) {
    const WindowId window = start_morvel();
    // A soup that stays busy for the whole test: one Randomize at this scale scatters about one
    // cell in 32, which dies down within a few hundred generations into blocks and blinkers
    // whose picture may come back after an even number of them.
    desktop().type("!!!!!!!!");
    const std::vector<std::string> random = plane_below_status(window, "random");
    ASSERT_FALSE(cells_of(random, below_status()).empty());

    desktop().type("g");
    std::vector<std::string> running;
    ASSERT_TRUE(
        wait_until([&] { return (running = plane_below_status(window, "running")) != random; },
                   milliseconds(10000), milliseconds(200)));

    // Hidden: the picture stays as it was while the run goes on, as the Status line counts
    // (its text changes; a hidden run of a plane that has died down uses too little CPU time to
    // be seen in the process's ticks).
    desktop().type("h");
    const std::vector<std::string> hidden = still_plane(window, "hidden");
    const auto status_ink = [&](const std::string& name) {
        const Image shot = desktop().screenshot(window, name);
        std::vector<bool> ink;
        for (int y = client_.y; y < client_.y + status_height; ++y) {
            for (int x = client_.x; x < client_.x + std::min(400, client_.width); ++x) {
                const Color c = shot.at(x, y);
                ink.push_back(c.red + c.green + c.blue < 3 * 128);
            }
        }
        return ink;
    };
    const std::vector<bool> hidden_status = status_ink("hidden-status");
    EXPECT_TRUE(wait_until([&] { return status_ink("hidden-later-status") != hidden_status; },
                           milliseconds(10000), milliseconds(200)));
    EXPECT_EQ(plane_below_status(window, "hidden-later"), hidden);

    // Shown again: the whole plane is redrawn, and drawn on as the run goes on.
    desktop().type("h");
    std::vector<std::string> shown;
    EXPECT_TRUE(wait_until([&] { return (shown = plane_below_status(window, "shown")) != hidden; },
                           milliseconds(10000), milliseconds(200)));
    EXPECT_TRUE(wait_until([&] { return plane_below_status(window, "shown-later") != shown; },
                           milliseconds(10000), milliseconds(200)));

    desktop().type("g");
    const std::vector<std::string> stopped = still_plane(window, "stopped");
    sleep_for(milliseconds(1000));
    EXPECT_EQ(plane_below_status(window, "stopped-later"), stopped);
}

TEST_F(MainWindowE2eTest, ScaleChangesKeepTheCentreCell) {
    const WindowId window = start_morvel();
    // The centre cell is half the client area in cells from the view's origin: at scale s,
    // (width >> s, height >> s) cells, whose top-left pixel is that shifted back by s - 1.
    const auto centre_square = [&](int scale) {
        const int pixels = 1 << (scale - 1);
        const int side = scale <= 2 ? pixels : pixels - 1;
        return Rect{client_.x + ((client_.width >> scale) << (scale - 1)),
                    client_.y + ((client_.height >> scale) << (scale - 1)), side, side};
    };
    const Rect at_scale_3 = centre_square(3);
    desktop().click(window, {at_scale_3.x + 1, at_scale_3.y + 1});
    desktop().wait_for_screen(window, "scale-3", [&](const Image& shot) {
        return bounds_of_color(shot, cell_red) == at_scale_3;
    });
    for (const int scale : {5, 1, 4, 2, 3}) {
        const std::string name = "scale-" + std::to_string(scale) + "-after";
        desktop().type(std::to_string(scale));
        std::optional<Rect> square;
        desktop().wait_for_screen(window, name, [&](const Image& shot) {
            square = bounds_of_color(shot, cell_red);
            return square == centre_square(scale);
        });
        EXPECT_EQ(square, centre_square(scale)) << "at scale " << scale;
    }
}

TEST_F(MainWindowE2eTest, StoppedRunUsesNoCpu) {
    const WindowId window = start_morvel();
    desktop().type("!");
    desktop().type("g");
    const std::vector<std::string> random = plane_below_status(window, "random");
    ASSERT_TRUE(wait_until([&] { return plane_below_status(window, "running") != random; },
                           milliseconds(10000), milliseconds(200)));
    desktop().type("g");
    still_plane(window, "stopped");
    sleep_for(milliseconds(300));  // past the last paints
    const long before = morvel_->cpu_ticks();
    sleep_for(milliseconds(3000));
    ASSERT_GE(before, 0);
    EXPECT_EQ(morvel_->cpu_ticks(), before);
}

}  // namespace
}  // namespace e2e
