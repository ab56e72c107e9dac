/*
 * Checks the Status window through what the window system reports and what the backend logs as
 * drawn text. The first two tests create a main window, whose setup makes the Status strip as its
 * child, and the last calls format_status directly with no window. The counts are globals, so each
 * test sets those its expected text depends on.
 */
#include "display/status_window.h"

#include <gtest/gtest.h>

#include <memory>

#include "display/display_state.h"
#include "display_fixture.h"
#include "engine/life_plane.h"

namespace morvel::testing {
namespace {

class StatusWindowTest : public DisplayTest {};

TEST_F(StatusWindowTest, IsAVisibleStripAtTheTopLeftOfTheMainWindow) {
    StandInMainWindow main;
    main.create();
    const platform::WindowState* state = session.core().window(status_hwnd);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->text, "Status");
    EXPECT_EQ(state->parent, main_hwnd);
    EXPECT_TRUE(state->style & WS_CHILD);
    EXPECT_TRUE(IsWindowVisible(status_hwnd));
    RECT client;
    GetClientRect(status_hwnd, &client);
    EXPECT_EQ(client.right, 400);
    EXPECT_EQ(client.bottom, 24);
    POINT corner{0, 0};
    ClientToScreen(status_hwnd, &corner);
    POINT main_corner{0, 0};
    ClientToScreen(main_hwnd, &main_corner);
    EXPECT_EQ(corner.x, main_corner.x);
    EXPECT_EQ(corner.y, main_corner.y);
}

TEST_F(StatusWindowTest, PaintsTheCountsWithCellsOnlyWhileTheyAreCounted) {
    StandInMainWindow main;
    main.create();
    // Generations and boxes are padded to six places: 1234 gets two extra blanks and 56 gets four.
    generation_count = 1234;
    box_count = 56;
    cell_count = 7890123;
    const struct {
        std::int16_t counted;
        const char* text;
    } cases[] = {
        {1, "Generations:   1234, Boxes:     56, Cells: 7890123 "},
        {0, "Generations:   1234, Boxes:     56"},
    };
    for (const auto& c : cases) {
        count_cells = c.counted;
        // Emptying the log and then forcing a paint at once with UpdateWindow leaves exactly the
        // text of this case in it.
        backend.clear_text_log();
        InvalidateRect(status_hwnd, nullptr, TRUE);
        UpdateWindow(status_hwnd);
        const auto& log = backend.text_log();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].text, c.text);
        EXPECT_EQ(log[0].window, status_hwnd);
        EXPECT_EQ(log[0].x, 0);
        EXPECT_EQ(log[0].y, 0);
    }
}

TEST_F(StatusWindowTest, LargestCountsStillFitTheBuffer) {
    // Ten digits exceed the six-place padding, so this is the longest text: 62 characters, or 63
    // with the terminating null.
    generation_count = 4294967295u;
    box_count = 4294967295u;
    cell_count = 4294967295u;
    count_cells = 1;
    char text[status_text_size];
    format_status(text);
    EXPECT_STREQ(text, "Generations: 4294967295, Boxes: 4294967295, Cells: 4294967295 ");
}

}  // namespace
}  // namespace morvel::testing
