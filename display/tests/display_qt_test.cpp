// The renderer on the Qt backend: a glider painted into a real top-level window at three scales
// shows on the window's widget exactly as it was drawn into the surface, cell by cell.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "display/cell_renderer.h"
#include "display/display_state.h"
#include "display/raised_cell_bitmaps.h"
#include "engine/engine_state.h"
#include "engine/life_plane.h"
#include "engine/rule_tables.h"
#include "engine/view_state.h"
#include "framework/framework_state.h"
#include "platform/platform_state.h"
#include "platform/program.h"
#include "platform/qt/qt_backend.h"
#include "platform/qt/window_view.h"
#include "platform/windows_api.h"

namespace morvel {
namespace {

constexpr std::uint32_t origin = 2100000000;
// This colour, the erased one and the grey expected of raised cells all differ, so a mix-up cannot
// pass.
constexpr COLORREF live = RGB(20, 90, 200);
constexpr COLORREF erased = RGB(240, 240, 200);

// Adds no drawing of its own, so the cells on the window can only come from the test's paint.
LRESULT plain_window_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

// A COLORREF keeps red in its low byte: RGB(20, 90, 200) is 0x00C85A14. The channels are therefore
// taken out one by one instead of passing the number on.
QColor qt_color(COLORREF color) {
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

struct QtScaleCase {
    const char* name;
    // One more than the power of two that gives the cell's side in pixels: 1 gives 1, 3 gives 4
    // and 4 gives 8.
    std::int16_t scale;
    std::int16_t raised;
    COLORREF cell_centre;  // the colour at the centre of a live cell
};

class DisplayQtTest : public ::testing::Test {
  protected:
    DisplayQtTest() {
        // The session is optional so that it can be built after this reset, and ended before the
        // one in the destructor.
        reset_globals();
        session.emplace(backend, resources);
        instance_handle = session->instance();
        WNDCLASS window_class{};
        window_class.lpfnWndProc = plain_window_proc;
        window_class.hInstance = instance_handle;
        window_class.lpszClassName = "Plane";
        RegisterClass(&window_class);
        plane_init();
        build_rule_tables();
    }
    ~DisplayQtTest() override {
        plane_shutdown();
        session.reset();
        reset_globals();
    }
    static void reset_globals() {
        platform::reset_platform_globals();
        reset_engine_globals();
        reset_framework_globals();
        reset_display_globals();
    }
    void pump() {
        // Handling an event in one step can queue work for another, so the three steps are
        // repeated. The fixed number of rounds guarantees an end even if events keep arriving.
        for (int round = 0; round < 5; ++round) {
            QCoreApplication::processEvents();
            backend.poll_input();
            platform::dispatch_pending_messages();
        }
    }

    // Declared ahead of the session, as is the backend, so both outlive it.
    const ResourceTable resources{{}, {}, raised_cell_bitmaps, {}};
    platform::qt::QtBackend backend;
    std::optional<platform::Session> session;
};

TEST_F(DisplayQtTest, AGliderShowsOnTheWindowAsItWasDrawnAtEachScale) {
    const QtScaleCase cases[] = {
        {"scale 1: pixels", 1, 0, live},
        {"scale 3: flat squares", 3, 0, live},
        {"scale 4: raised cells", 4, 1, RGB(192, 192, 192)},
    };
    // Offsets from origin. They span 1 to 3 both ways, so the 5 by 5 check below also covers a
    // ring of dead cells around the glider.
    const std::vector<std::pair<int, int>> glider = {{2, 1}, {3, 2}, {1, 3}, {2, 3}, {3, 3}};
    for (const auto& [x, y] : glider) {
        ASSERT_EQ(set_cell(origin + static_cast<std::uint32_t>(x),
                           origin + static_cast<std::uint32_t>(y)),
                  0);
    }
    cell_color = live;
    background_color = erased;
    for (const QtScaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const HWND window =
            CreateWindow("Plane", "Plane", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 40, 40, 120,
                         100, HWND{}, HMENU{}, instance_handle, nullptr);
        ASSERT_TRUE(window);
        pump();
        RECT client;
        GetClientRect(window, &client);
        // The renderer takes its scale, style, size and position from these globals, so they must
        // be set before paint_all. With the view at origin, cell (2, 1) at scale 4 starts at pixel
        // (16, 8).
        scale_shift = c.scale;
        cells_3d = c.raised;
        // The size passed to CreateWindow includes the frame, so the client area has to be asked
        // for.
        client_width = static_cast<std::int16_t>(client.right);
        client_height = static_cast<std::int16_t>(client.bottom);
        view_x = origin;
        view_y = origin;

        const HDC dc = GetDC(window);
        // Dead cells are expected in this colour, so the whole client area gets it before the
        // cells are painted.
        const HBRUSH brush = CreateSolidBrush(erased);
        FillRect(dc, &client, brush);
        DeleteObject(brush);
        paint_all(dc);
        ReleaseDC(window, dc);
        pump();

        const QImage shown = backend.view(window)->content()->grab().toImage();
        // Only the client area is read below, so a larger image is fine but a smaller one would be
        // read out of range.
        ASSERT_GE(shown.width(), client.right);
        ASSERT_GE(shown.height(), client.bottom);
        const int side = 1 << (c.scale - 1);
        const HDC reader = GetDC(window);
        // Counted rather than expected pixel by pixel, so a bad picture gives one failure instead
        // of thousands.
        int differing = 0;
        for (int y = 0; y < client.bottom; ++y) {
            for (int x = 0; x < client.right; ++x) {
                differing += shown.pixelColor(x, y) != qt_color(GetPixel(reader, x, y));
            }
        }
        ReleaseDC(window, reader);
        EXPECT_EQ(differing, 0) << "pixels of the window that differ from its surface";
        for (int cell_y = 0; cell_y < 5; ++cell_y) {
            for (int cell_x = 0; cell_x < 5; ++cell_x) {
                // Asks the plane instead of the glider list, so the picture is checked against
                // what the engine holds.
                const bool is_live = test_cell(origin + static_cast<std::uint32_t>(cell_x),
                                               origin + static_cast<std::uint32_t>(cell_y)) != 0;
                // Half the side is 0, 2 or 4 for the three scales. At scale 4, cell (2, 1) is
                // sampled at (20, 12).
                const int centre = side / 2;
                EXPECT_EQ(shown.pixelColor(cell_x * side + centre, cell_y * side + centre),
                          qt_color(is_live ? c.cell_centre : erased))
                    << "cell " << cell_x << "," << cell_y;
            }
        }
        // Cell (2, 1) is live and covers x from 8 to 11 here; its last column, x = 11, must still
        // show the background.
        if (c.scale == 3) {
            EXPECT_EQ(shown.pixelColor(2 * side + side - 1, 1 * side), qt_color(erased))
                << "the line of background right of a flat cell";
        }
        // Each scale gets a new window, so nothing painted at one scale can show up in the next.
        DestroyWindow(window);
        pump();
    }
}

}  // namespace
}  // namespace morvel
