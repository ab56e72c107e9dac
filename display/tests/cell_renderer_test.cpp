/*
 * Checks the drawing of cells pixel by pixel against simple models of what the plane should look
 * like. A test sets the view and drawing globals, puts cells on the plane, paints into a canvas
 * and reads the pixels back. paint_all draws the live cells, paint_changed the difference since
 * the generation before, and paint_cell a single cell; the first and last of these do not erase
 * the rest of the view, so the canvas is filled beforehand where that matters. The final tests
 * cover visibility at the plane's edges and the repainting of the companion windows.
 */
#include "display/cell_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "display/blend_table.h"
#include "display/display_state.h"
#include "display/run_state.h"
#include "display_fixture.h"
#include "engine/generation_step.h"
#include "engine/life_plane.h"
#include "engine/plane_operations.h"
#include "engine/view_state.h"

namespace morvel::testing {
namespace {

constexpr COLORREF white = RGB(255, 255, 255);
constexpr COLORREF light = RGB(192, 192, 192);
constexpr COLORREF dark = RGB(128, 128, 128);
constexpr COLORREF black = RGB(0, 0, 0);
// Differs from the colours that the tests draw with, so a pixel still showing it has not been
// painted.
constexpr COLORREF marker = RGB(1, 2, 3);
// A multiple of 16, and so both the corner of a box and the corner of the largest block drawn
// below 1x1.
constexpr std::uint32_t origin = 2100000000;

COLORREF shade(char letter) {
    switch (letter) {
        case 'W':
            return white;
        case 'L':
            return light;
        case 'D':
            return dark;
        default:
            return black;
    }
}

// The raised cells as their grids describe them.
const std::vector<std::string> raised_4 = {"WWWD", "WLLD", "WLLD", "DDDK"};
const std::vector<std::string> raised_8 = {"WWWWWWWD", "WLLLLLDD", "WLLLLLDD", "WLLLLLDD",
                                           "WLLLLLDD", "WLLLLLDD", "WDDDDDKD", "DDDDDDDK"};
// Built from runs of letters instead of being copied from the resource's rows, so that a slip in
// one of them shows as a difference.
std::vector<std::string> raised_16() {
    std::vector<std::string> rows;
    rows.push_back(std::string(15, 'W') + "D");
    rows.push_back(std::string(14, 'W') + "DD");
    for (int row = 2; row <= 13; ++row) {
        rows.push_back("WW" + std::string(12, 'L') + "DD");
    }
    rows.push_back("W" + std::string(13, 'D') + "KD");
    rows.push_back(std::string(15, 'D') + "K");
    return rows;
}

class CellRendererTest : public DisplayTest {
  protected:
    // A canvas of the view's size at the given scale, its background erased.
    HWND make_canvas(int width, int height, std::int16_t scale) {
        // The renderer works from these globals, so they have to agree with the canvas. Each call
        // replaces them, and only the newest canvas matches the view.
        scale_shift = scale;
        client_width = static_cast<std::int16_t>(width);
        client_height = static_cast<std::int16_t>(height);
        // Kept until the test ends, because the caller gets only the handle and the window must
        // outlive its use.
        canvases.push_back(std::make_unique<Canvas>(width, height));
        return canvases.back()->hwnd;
    }
    // Covers the whole client area, so that what a later paint draws or leaves alone can be told
    // from the pixels.
    void fill(HWND window, COLORREF color) {
        const HDC dc = GetDC(window);
        const HBRUSH brush = CreateSolidBrush(color);
        RECT all;
        GetClientRect(window, &all);
        FillRect(dc, &all, brush);
        ReleaseDC(window, dc);
        DeleteObject(brush);
    }
    std::vector<std::unique_ptr<Canvas>> canvases;
};

// What a live cell looks like: a square of the live colour n x n, or a raised bitmap.
struct ModeCase {
    const char* name;
    std::int16_t scale;
    std::int16_t cells_3d;
    int square;                            // 0: raised
    const std::vector<std::string>* rows;  // raised only
};

TEST_F(CellRendererTest, EveryScaleAndModeDrawsItsCellShape) {
    const std::vector<std::string> rows_16 = raised_16();
    const ModeCase cases[] = {
        {"scale 1: pixels", 1, 0, 1, nullptr},
        {"scale 1 with 3D: still pixels", 1, 1, 1, nullptr},
        {"scale 2: touching squares", 2, 0, 2, nullptr},
        {"scale 2 with 3D: still flat", 2, 1, 2, nullptr},
        {"scale 3: 3x3 squares and a line", 3, 0, 3, nullptr},
        {"scale 4: 7x7 squares and a line", 4, 0, 7, nullptr},
        {"scale 5: 15x15 squares and a line", 5, 0, 15, nullptr},
        {"scale 3 raised: bitmap 3", 3, 1, 0, &raised_4},
        {"scale 4 raised: bitmap 2", 4, 1, 0, &raised_8},
        {"scale 5 raised: bitmap 1", 5, 1, 0, &rows_16},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int side = 1 << (c.scale - 1);
        // Live cells at (0,0), (1,0) and (0,1) of the view; (1,1) and beyond dead.
        const HWND canvas = make_canvas(3 * side, 3 * side, c.scale);
        cells_3d = c.cells_3d;
        view_x = origin - 3;  // the cells lie in two boxes
        view_y = origin;
        clear_plane();
        // Settled cells carry no pending change, so they appear only if paint_all goes by which
        // cells are live.
        set_settled_cells({{origin - 3, origin}, {origin - 2, origin}, {origin - 3, origin + 1}});
        paint_all_into(canvas);
        for (int y = 0; y < 3 * side; ++y) {
            for (int x = 0; x < 3 * side; ++x) {
                const int cell_x = x / side;
                const int cell_y = y / side;
                // An L of three live cells: two in the top row and one below the first. The
                // remaining six show whether a neighbour's drawing spills over.
                const bool live = (cell_x == 0 && cell_y <= 1) || (cell_x == 1 && cell_y == 0);
                const int in_x = x % side;
                const int in_y = y % side;
                COLORREF expected = white;
                // Within the square the live colour is expected. At scale 3 the cell is 4 pixels
                // wide and the square 3, so column 3 and row 3 of the cell keep the white of the
                // erased canvas.
                if (live && c.square > 0 && in_x < c.square && in_y < c.square) {
                    expected = cell_color;
                } else if (live && c.square == 0) {
                    expected = shade(
                        (*c.rows)[static_cast<std::size_t>(in_y)][static_cast<std::size_t>(in_x)]);
                }
                ASSERT_EQ(pixel(canvas, x, y), expected) << "pixel " << x << "," << y;
            }
        }
    }
}

struct ChangeCase {
    const char* name;
    std::int16_t scale;
    std::int16_t cells_3d;
};

TEST_F(CellRendererTest, PaintChangedDrawsExactlyTheChangedCells) {
    const ChangeCase cases[] = {
        {"pixels", 1, 0}, {"touching squares", 2, 0}, {"flat squares", 4, 0}, {"raised", 4, 1}};
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Pixels per cell, doubling with each scale: 1 at scale 1 and 8 at scale 4.
        const int side = 1 << (c.scale - 1);
        const HWND canvas = make_canvas(20 * side, 12 * side, c.scale);
        cells_3d = c.cells_3d;
        // The raised bitmaps contain white, so with the default background a painted highlight
        // could not be told from an erased pixel.
        background_color = RGB(250, 250, 240);  // unlike every colour of the raised cells
        view_x = origin;
        view_y = origin;
        clear_plane();
        // Settled: (2,2), (3,2), (10,5). Then (3,2) dies and (4,2), (11,9) are born.
        set_settled_cells(
            {{origin + 2, origin + 2}, {origin + 3, origin + 2}, {origin + 10, origin + 5}});
        // Comes after the settling, so that this death and the two births are the only differences
        // from the generation before.
        clear_cell(origin + 3, origin + 2);
        ASSERT_EQ(set_cell(origin + 4, origin + 2), 0);
        ASSERT_EQ(set_cell(origin + 11, origin + 9), 0);
        // The marker is put down last, right before the paint, so that any pixel without it was
        // drawn by paint_changed.
        fill(canvas, marker);

        paint_changed_into(canvas);

        const std::vector<std::pair<int, int>> born = {{4, 2}, {11, 9}};
        const std::pair<int, int> died = {3, 2};
        int born_pixels = 0;
        for (int y = 0; y < 12 * side; ++y) {
            for (int x = 0; x < 20 * side; ++x) {
                const std::pair<int, int> cell = {x / side, y / side};
                const COLORREF seen = pixel(canvas, x, y);
                if (cell == died) {
                    // A dead square covers what a live one covered, or the whole cell when raised.
                    const bool covered =
                        c.cells_3d || c.scale <= 2 || (x % side < side - 1 && y % side < side - 1);
                    // At scale 4 a flat dead cell erases 7 x 7 pixels, and its right column and
                    // bottom row keep the marker. A raised cell filled all 8 x 8, so all of them
                    // must be erased.
                    ASSERT_EQ(seen, covered ? background_color : marker) << x << "," << y;
                } else if (cell == born[0] || cell == born[1]) {
                    // A flat square leaves its line of marker, so a born cell is only required not
                    // to show the background here; the count below makes sure that something was
                    // drawn.
                    ASSERT_NE(seen, background_color) << x << "," << y;
                    born_pixels += seen != marker;
                } else {
                    ASSERT_EQ(seen, marker) << "untouched pixel " << x << "," << y;
                }
            }
        }
        EXPECT_GT(born_pixels, 0);
    }
}

TEST_F(CellRendererTest, PaintChangedUsesTheBlendColourAndPaintCellTheCellColour) {
    const HWND canvas = make_canvas(32, 32, 3);
    view_x = origin;
    view_y = origin;
    color_advance = 1;
    generation_count = 16;
    ASSERT_EQ(set_cell(origin + 1, origin + 1), 0);
    paint_changed_into(canvas);
    // At scale 3 cell (1, 1) starts at pixel (4, 4). Generation 16 is halfway through the first
    // phase, from red to green.
    EXPECT_EQ(pixel(canvas, 4, 4), RGB(127, 127, 0));

    // Draws without touching the plane, so the cell appears on the canvas but stays dead there.
    paint_cell_into(canvas, origin + 2, origin + 1, 1);
    EXPECT_EQ(pixel(canvas, 8, 4), cell_color) << "a mouse cell shows in cell_color";
    // Cell (2, 1) covers columns 8 to 11 and its square only 8 to 10.
    EXPECT_EQ(pixel(canvas, 11, 4), background_color) << "with its line of background";

    // Draws the live cell again and leaves the mouse cell's pixels, because dead cells are not
    // erased by it.
    paint_all_into(canvas);
    EXPECT_EQ(pixel(canvas, 4, 4), RGB(127, 127, 0));
    EXPECT_EQ(pixel(canvas, 8, 4), cell_color) << "not a live cell of the plane";

    // The argument decides the colour, not the plane, where this cell is still live.
    paint_cell_into(canvas, origin + 1, origin + 1, 0);
    EXPECT_EQ(pixel(canvas, 4, 4), background_color);
}

TEST_F(CellRendererTest, PaintAllDrawsLiveCellsOnlyAndPaintCellFarAwayDrawsNothing) {
    const HWND canvas = make_canvas(16, 16, 1);
    view_x = origin;
    view_y = origin;
    ASSERT_EQ(set_cell(origin + 1, origin + 1), 0);
    ASSERT_EQ(set_cell(origin + 2, origin + 1), 0);
    // Set and cleared again, the cell is dead but its box is still listed.
    clear_cell(origin + 2, origin + 1);  // changed, but dead: paint_all leaves it alone
    fill(canvas, marker);
    paint_all_into(canvas);
    EXPECT_EQ(pixel(canvas, 1, 1), cell_color);
    EXPECT_EQ(pixel(canvas, 2, 1), marker);

    // 65536 cells away a 16-bit pixel would wrap onto (3, 3), and so would one 65536 before.
    fill(canvas, marker);
    // An offset of 65539 cut to 16 bits is 3, and so is -65533. The distance therefore has to be
    // tested in full width before it becomes a pixel.
    paint_cell_into(canvas, origin + 65536 + 3, origin + 3, 1);
    paint_cell_into(canvas, origin + 3, origin - 65536 + 3, 1);
    // A cell inside the view, to show that paint_cell does draw on this canvas.
    paint_cell_into(canvas, origin + 5, origin + 5, 1);
    EXPECT_EQ(pixel(canvas, 3, 3), marker);
    EXPECT_EQ(pixel(canvas, 5, 5), cell_color);
}

// Below 1x1 a pixel shows the block of cells aligned on its side that holds the cell under it,
// lit when any cell of the block is live. A run's frames at each of those scales, with the view's
// origin on a block's corner and off it, against that plain model of every pixel.
TEST_F(CellRendererTest, BelowOneToOneEachPixelShowsWhetherItsBlockHasALiveCell) {
    struct Case {
        std::int16_t scale;
        std::uint32_t origin_offset;
    };
    // Offsets are in cells and chosen against block sides of 2, 4, 8 and 16 for scales 0 to -3.
    // The origin itself is aligned, so 13 at scale -3 puts the view's corner deep inside a block.
    const Case cases[] = {{0, 0}, {0, 1}, {-1, 0}, {-1, 3}, {-2, 5}, {-3, 0}, {-3, 9}, {-3, 13}};
    constexpr int columns = 40;  // pixels
    constexpr int rows = 24;
    const COLORREF live_color = RGB(200, 0, 40);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "scale " << c.scale << ", offset " << c.origin_offset);
        // Cells per pixel side: scale 0 gives 2, and scale -3 gives 1 << 4 = 16.
        const std::uint32_t side = 1u << (1 - c.scale);
        const HWND canvas = make_canvas(columns, rows, c.scale);
        background_color = RGB(250, 250, 240);
        cell_color = live_color;
        view_x = origin + c.origin_offset;
        view_y = origin + c.origin_offset;
        clear_plane();
        // A soup that covers part of the view, so that runs bring cells in and out of blocks.
        std::mt19937 generator(11);
        std::bernoulli_distribution live(0.3);
        // At scales 0 and -1 the soup spans the 40 columns, 80 and 160 cells; from scale -2 the
        // cap of 200 leaves empty columns for it to grow into.
        const std::uint32_t extent = std::min<std::uint32_t>(columns * side, 200);
        for (std::uint32_t y = 0; y < std::min<std::uint32_t>(rows * side, 160); ++y) {
            for (std::uint32_t x = 0; x < extent; ++x) {
                if (live(generator)) {
                    ASSERT_EQ(set_cell(view_x + x, view_y + y), 0);
                }
            }
        }
        // Clears the low bits to find the corner of the block under the first pixel. With offset
        // 13 and side 16 this is 13 cells left of the view, and live cells there light that pixel
        // too.
        const std::uint32_t block_x = view_x & ~(side - 1);
        const std::uint32_t block_y = view_y & ~(side - 1);
        // Asks the plane about each cell of a block until one is live. It is slow but shares no
        // code with the renderer's way of finding lit blocks.
        const auto expect_model = [&](int generation) {
            for (int py = 0; py < rows; ++py) {
                for (int px = 0; px < columns; ++px) {
                    bool any = false;
                    for (std::uint32_t dy = 0; dy < side && !any; ++dy) {
                        for (std::uint32_t dx = 0; dx < side && !any; ++dx) {
                            any = test_cell(block_x + side * static_cast<std::uint32_t>(px) + dx,
                                            block_y + side * static_cast<std::uint32_t>(py) + dy) !=
                                  0;
                        }
                    }
                    ASSERT_EQ(pixel(canvas, px, py), any ? live_color : background_color)
                        << "generation " << generation << ", pixel " << px << "," << py;
                }
            }
        };
        // paint_all draws only what is lit, so the dark pixels of the first frame have to come
        // from this fill.
        fill(canvas, background_color);
        paint_all_into(canvas);
        expect_model(0);
        for (int generation = 1; generation <= 30; ++generation) {
            generation_step();
            // Has to follow each step, since it draws only the changes of that step; a skipped
            // frame would leave old pixels standing. A pixel may go dark only when the last live
            // cell of its block dies.
            paint_changed_into(canvas);
            expect_model(generation);
        }
        // A cell drawn alone is not drawn at these scales: its pixel shows other cells too.
        fill(canvas, marker);
        paint_cell_into(canvas, view_x, view_y, 1);
        EXPECT_EQ(pixel(canvas, 0, 0), marker);
    }
}

// A run draws frame after frame on what it drew before, while the step releases boxes and reuses
// their records, over several slabs of records: each frame must still show exactly the plane.
TEST_F(CellRendererTest, FramesOfARunShowExactlyThePlane) {
    for (const std::int16_t scale : {std::int16_t{1}, std::int16_t{2}}) {
        SCOPED_TRACE(scale);
        const int side = 1 << (scale - 1);
        constexpr int columns = 256;
        constexpr int rows = 160;
        const HWND canvas = make_canvas(columns * side, rows * side, scale);
        background_color = RGB(250, 250, 240);
        view_x = origin;
        view_y = origin;
        clear_plane();
        std::mt19937 generator(7);
        std::bernoulli_distribution live(0.35);
        // Leaves a border of 8 empty cells inside the view, so that growth at the soup's edge is
        // seen as well.
        for (std::uint32_t y = 8; y < rows - 8; ++y) {
            for (std::uint32_t x = 8; x < columns - 8; ++x) {
                if (live(generator)) {
                    ASSERT_EQ(set_cell(origin + x, origin + y), 0);
                }
            }
        }
        // The soup covers 240 x 144 cells, which is 30 x 18 = 540 boxes, so the count passes this
        // bound easily at a density of 0.35.
        ASSERT_GT(box_count, 300u) << "records of several slabs";
        fill(canvas, background_color);
        paint_all_into(canvas);
        for (int generation = 1; generation <= 40; ++generation) {
            generation_step();
            paint_changed_into(canvas);
            for (int y = 0; y < rows; ++y) {
                for (int x = 0; x < columns; ++x) {
                    // The cell's top-left pixel stands for the whole cell. Comparing with the
                    // background alone catches both a birth not drawn and a death not erased.
                    const bool shown = pixel(canvas, x * side, y * side) != background_color;
                    const bool alive = test_cell(origin + static_cast<std::uint32_t>(x),
                                                 origin + static_cast<std::uint32_t>(y)) != 0;
                    ASSERT_EQ(shown, alive)
                        << "generation " << generation << ", cell " << x << "," << y;
                }
            }
        }
    }
}

TEST_F(CellRendererTest, ThousandsOfPaintsLeaveNoDrawingObjectBehind) {
    const HWND canvas = make_canvas(64, 64, 3);
    view_x = origin;
    view_y = origin;
    ASSERT_EQ(set_cell(origin + 1, origin + 1), 0);
    ASSERT_EQ(set_cell(origin + 2, origin + 1), 0);
    const HDC dc = GetDC(canvas);
    // Counted after GetDC, so that the context held through the loop is part of both counts.
    const std::size_t objects = session.core().gdi_object_count();
    const std::size_t contexts = session.core().device_context_count();
    for (int paint = 0; paint < 3000; ++paint) {
        // The scale changes with each paint and the 3D flag after five, so ten paints go through
        // each pairing of the two.
        scale_shift = static_cast<std::int16_t>(1 + paint % 5);
        cells_3d = static_cast<std::int16_t>((paint / 5) % 2);
        paint_changed(dc);
        paint_all(dc);
        // The two calls draw one live and one dead cell and swap roles at the next paint, so both
        // kinds of drawing happen at each scale.
        paint_cell(dc, origin + 3, origin + 3, paint % 2);
        paint_cell(dc, origin + 4, origin + 3, 1 - paint % 2);
    }
    EXPECT_EQ(session.core().gdi_object_count(), objects);
    EXPECT_EQ(session.core().device_context_count(), contexts);
    // The device context has its own objects back: a black pen around a white brush.
    EXPECT_TRUE(Rectangle(dc, 40, 40, 44, 44));
    // The corner is drawn by the pen and the pixel inside it by the brush, so a pen or brush left
    // selected by a paint would show in these two colours.
    EXPECT_EQ(pixel(canvas, 40, 40), RGB(0, 0, 0));
    EXPECT_EQ(pixel(canvas, 41, 41), RGB(255, 255, 255));
    ReleaseDC(canvas, dc);
}

struct VisibilityCase {
    const char* name;
    std::uint32_t view;
    std::uint32_t box;
    bool visible;
};

TEST_F(CellRendererTest, BoxVisibleKeepsOneBoxOfMarginEvenAcrossThePlanesSeam) {
    // 80 pixels at scale 4 are 10 cells: a box shows when its offset is above -8 and below 18.
    scale_shift = 4;
    client_width = 80;
    client_height = 80;
    // Offsets are differences modulo 2^32 read as signed numbers. A view at 0xFFFFFFFD sees a box
    // at 0 at offset 3 and one at 0xFFFFFFF8 at offset -5, both visible; a view at 2 sees the
    // latter at -10, beyond the margin.
    const VisibilityCase cases[] = {
        {"offset -8: beyond the left margin", 1000, 992, false},
        {"offset -7: in the left margin", 999, 992, true},
        {"offset 0", 1000, 1000, true},
        {"offset 17: in the right margin", 999, 1016, true},
        {"offset 18: beyond the right margin", 998, 1016, false},
        {"view across the seam, box after it", 0xFFFFFFFD, 0, true},
        {"view across the seam, box before it", 0xFFFFFFFD, 0xFFFFFFF8, true},
        {"view just after the seam, box just before", 2, 0xFFFFFFF8, false},
        {"view at the end, box 16 past the seam", 0xFFFFFFFE, 8, true},
        {"far away", 1000, 2000000, false},
    };
    for (const VisibilityCase& c : cases) {
        for (const bool across_columns : {true, false}) {
            Box box{};
            // The other axis gets the same value for view and box, offset 0, so that only the axis
            // under test can hide the box.
            view_x = across_columns ? c.view : 5000;
            view_y = across_columns ? 5000 : c.view;
            box.x = across_columns ? c.box : 5000;
            box.y = across_columns ? 5000 : c.box;
            EXPECT_EQ(box_visible(&box), c.visible)
                << c.name << (across_columns ? " (columns)" : " (rows)");
        }
    }
}

TEST_F(CellRendererTest, ViewAcrossTheSeamDrawsTheCellsOnBothSides) {
    const HWND canvas = make_canvas(16, 16, 1);
    // Four cells before the seam, so the cell at 0xFFFFFFFE falls on pixel 2 and the cell at 1,
    // five further on in modular arithmetic, on pixel 5.
    view_x = 0xFFFFFFFC;
    view_y = 0xFFFFFFFC;
    ASSERT_EQ(set_cell(0xFFFFFFFE, 0xFFFFFFFE), 0);
    ASSERT_EQ(set_cell(1, 1), 0);
    paint_changed_into(canvas);
    EXPECT_EQ(pixel(canvas, 2, 2), cell_color);
    EXPECT_EQ(pixel(canvas, 5, 5), cell_color);
}

class CompanionInvalidationTest : public DisplayTest {
  protected:
    void SetUp() override {
        main = std::make_unique<StandInMainWindow>();
        main->create();
        // Creating the windows leaves them waiting to be painted, which would look like
        // invalidations made by the renderer.
        validate_everything();
    }
    void TearDown() override { main.reset(); }
    std::unique_ptr<StandInMainWindow> main;
};

struct InvalidationCase {
    const char* name;
    RunState state;
    std::int16_t shown;
    std::uint32_t generation;
    bool boxes_view_invalidated;
    bool drawn;
};

TEST_F(CompanionInvalidationTest, StatusEveryTimeBoxesViewEveryTenthGenerationWhileShown) {
    // While the run is drawn, a shown Boxes View is invalidated when the generation is a multiple
    // of 10, which includes 0. A plain hidden run suppresses that and the drawing; with the
    // request bit added, the state is 9 instead of exactly 1 and draws like a running one.
    const InvalidationCase cases[] = {
        {"running, shown, generation 10", run_running, 1, 10, true, true},
        {"running, shown, generation 11", run_running, 1, 11, false, true},
        {"running, not shown, generation 20", run_running, 0, 20, false, true},
        {"stopped (Single), shown, generation 0", run_stopped, 1, 0, true, true},
        {"hidden, shown, generation 10", run_hidden, 1, 10, false, false},
        {"hidden with a repaint request", run_hidden | boxes_view_repaint_request, 1, 30, true,
         true},
    };
    view_x = origin;
    view_y = origin;
    scale_shift = 3;
    for (const InvalidationCase& c : cases) {
        SCOPED_TRACE(c.name);
        run_state = c.state;
        show_boxes_view = c.shown;
        generation_count = c.generation;
        // Settling an empty plane and then setting the cell makes it a new birth in each case.
        // Without this the cell left by the case before would be settled, and paint_changed would
        // have nothing to draw.
        clear_cell(origin + 1, origin + 1);
        set_settled_cells({});
        ASSERT_EQ(set_cell(origin + 1, origin + 1), 0);
        {
            const HDC dc = GetDC(main_hwnd);
            // Pixel (4, 4) belongs to cell (1, 1) at scale 3, the one cell that changes, so its
            // colour tells afterwards whether the paint drew.
            SetPixel(dc, 4, 4, marker);
            ReleaseDC(main_hwnd, dc);
        }
        validate_everything();

        paint_changed_into(main_hwnd);

        // Expected in the hidden cases too: the counts go on being shown while the cells are not
        // drawn.
        EXPECT_TRUE(has_update_region(status_hwnd));
        EXPECT_EQ(has_update_region(boxes_view_hwnd), c.boxes_view_invalidated);
        EXPECT_EQ(pixel(main_hwnd, 4, 4), c.drawn ? cell_color : marker);
        EXPECT_FALSE(has_update_region(main_hwnd)) << "the main window is drawn, not invalidated";
    }
}

}  // namespace
}  // namespace morvel::testing
