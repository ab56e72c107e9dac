#pragma once
// A headless session with the display's bitmaps and the program's window class, a fresh plane
// with the default rule, and the globals of every layer below and of the display at their start
// values (count_cells on); all of it is put back afterwards. Exits of the program become
// ProgramExit exceptions, and the engine reaches the windows through the window system.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "display/display_state.h"
#include "display/window_engine_ui.h"
#include "engine/tests/recording_engine_ui.h"
#include "framework/application.h"
#include "framework/message_map.h"
#include "framework/program_exit.h"
#include "framework/window.h"
#include "platform/headless/headless_backend.h"
#include "platform/platform_state.h"
#include "platform/program.h"
#include "platform/windows_api.h"
#include "stand_in_main_window.h"

namespace morvel::testing {

// A window of the program's class that does nothing of its own: a surface to draw on.
class Canvas : public Window {
  public:
    Canvas(int client_width, int client_height);
    ~Canvas() override;
};

class DisplayTest : public ::testing::Test {
  protected:
    DisplayTest();
    ~DisplayTest() override;

    // The live cells, as the plane would hold them after they were drawn: cells and old_cells
    // equal, so that nothing counts as changed.
    void set_settled_cells(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& cells);
    // Paints with a device context of the window's client area.
    void paint_changed_into(HWND window);
    void paint_all_into(HWND window);
    void paint_cell_into(HWND window, std::uint32_t x, std::uint32_t y, int live);

    COLORREF pixel(HWND window, int x, int y) const { return backend.pixel(window, x, y); }
    bool has_update_region(HWND window);
    void validate_everything();

  private:
    // First of the members: the window system's globals are reset around the session.
    platform::PlatformGlobalsReset platform_globals_reset;

  protected:
    platform::HeadlessBackend backend;
    platform::Session session;

  private:
    std::unique_ptr<Application> application;
};

}  // namespace morvel::testing
