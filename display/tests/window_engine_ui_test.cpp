/*
 * Drives the engine's user interface calls against live windows and checks their effect on update
 * regions, titles, message boxes and received commands. SetUp creates the main window with its
 * children and validates them all, so an update region found later comes from the call under test.
 * Calls go either through engine operations that request repaints or straight to engine_ui().
 */
#include "display/window_engine_ui.h"

#include <gtest/gtest.h>

#include <memory>

#include "display/display_state.h"
#include "display_fixture.h"
#include "engine/life_plane.h"
#include "engine/plane_operations.h"

namespace morvel::testing {
namespace {

class WindowEngineUiTest : public DisplayTest {
  protected:
    void SetUp() override {
        // Set before the windows are created, so that the Boxes View counts as shown from the
        // start.
        show_boxes_view = 1;
        main = std::make_unique<StandInMainWindow>();
        main->create();
        validate_everything();
    }
    void TearDown() override { main.reset(); }
    std::unique_ptr<StandInMainWindow> main;
};

TEST_F(WindowEngineUiTest, EngineRepaintsReachTheWindowsByTheirHandles) {
    mark_all_changed(0);
    EXPECT_TRUE(has_update_region(main_hwnd));
    EXPECT_FALSE(has_update_region(boxes_view_hwnd));
    // Update regions stay until validated; without this the next checks would also see the
    // repaints of the step before.
    validate_everything();
    mark_all_changed(1);
    EXPECT_TRUE(has_update_region(main_hwnd));
    EXPECT_TRUE(has_update_region(boxes_view_hwnd));
    validate_everything();
    clear_plane();
    EXPECT_TRUE(has_update_region(status_hwnd));
    EXPECT_FALSE(has_update_region(main_hwnd));
}

TEST_F(WindowEngineUiTest, CommandsTitlesAndMessagesGoThroughTheWindowSystem) {
    engine_ui().send_command(UiWindow::main, 9);
    EXPECT_EQ(main->received, (std::vector<std::string>{"command 9"}));

    engine_ui().set_title(UiWindow::main, "Morvel - glider.lif");
    char title[64];
    GetWindowText(main_hwnd, title, sizeof title);
    EXPECT_STREQ(title, "Morvel - glider.lif");

    // The owner is passed by pointer so that null can mean no owner, as the second message box
    // shows.
    const UiWindow owner = UiWindow::main;
    engine_ui().message_box(&owner, "create(): malloc error", "Morvel", MessageIcon::exclamation);
    engine_ui().message_box(nullptr, "Unable to allocate memory", "Morvel", MessageIcon::none);
    ASSERT_EQ(backend.message_boxes().size(), 2u);
    const auto& first = backend.message_boxes()[0].request;
    EXPECT_EQ(first.text, "create(): malloc error");
    EXPECT_EQ(first.caption, "Morvel");
    EXPECT_EQ(first.owner, main_hwnd);
    EXPECT_EQ(first.type, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_FALSE(backend.message_boxes()[1].request.owner);

    EXPECT_TRUE(engine_ui().is_open(UiWindow::boxes_view));
    // Destroying the main window takes its children with it, so all three names must now count as
    // closed although the globals may still hold old handles.
    DestroyWindow(main_hwnd);
    EXPECT_FALSE(engine_ui().is_open(UiWindow::main));
    EXPECT_FALSE(engine_ui().is_open(UiWindow::status));
    EXPECT_FALSE(engine_ui().is_open(UiWindow::boxes_view));
    engine_ui().repaint(UiWindow::main);  // nothing there any more: nothing happens
}

TEST_F(WindowEngineUiTest, ExitEndsTheProgramAsTheFrameworkDoes) {
    try {
        engine_ui().exit_program(-1);
        // Reached only if the call returns, which it must not: here the exit arrives as a
        // ProgramExit exception carrying the status.
        FAIL() << "exit_program returned";
    } catch (const ProgramExit& exit) {
        EXPECT_EQ(exit.status, -1);
    }
}

}  // namespace
}  // namespace morvel::testing
