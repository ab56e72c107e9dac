// The harness proved on the window system's own demo program in real Qt windows: found by its
// title, showing what it drew, taking keys, clicks and typed text, and ending with its status.

#include <gtest/gtest.h>

#include "e2e/support/e2e_fixture.h"

namespace e2e {
namespace {

const Color demo_background{0, 0, 128};
const Color marker_red{255, 0, 0};
const Color text_white{255, 255, 255};
constexpr const char* demo_title = "^Platform demo$";

class DemoE2eTest : public E2eTest {
protected:
    // Starts the demo (idle: no ticking, so the picture stays still), waits for its window and
    // gives it the keyboard.
    WindowId start_demo(const std::string& mode = "idle=60000") {
        demo_ = &start_program(MORVEL_E2E_PROGRAM, {mode});
        const WindowId window = desktop().wait_for_window(demo_title, demo_->pid());
        desktop().focus(window);
        return window;
    }

    // The client area: the demo fills it with dark blue, below the menu bar.
    Rect client_area(WindowId window, const std::string& name) {
        std::optional<Rect> client;
        desktop().wait_for_screen(window, name, [&](const Image& shot) {
            client = bounds_of_color(shot, demo_background);
            return client.has_value();
        });
        if (!client)
            throw std::runtime_error("the demo's client area never showed");
        return *client;
    }

    ChildProcess* demo_ = nullptr;
};

class DemoUnderWindowManager : public DemoE2eTest,
                               public ::testing::WithParamInterface<WindowManagerKind> {};

TEST_P(DemoUnderWindowManager, ShowsWhatItDrewAndEndsWithQ) {
    start_window_manager(GetParam());
    const WindowId window = start_demo();
    EXPECT_EQ(desktop().title(window), "Platform demo");

    const Rect client = client_area(window, "started");
    const Rect frame = desktop().geometry(window);
    EXPECT_EQ(client.width, frame.width);  // the client spans the window below the menu bar
    EXPECT_EQ(client.y + client.height, frame.height);
    EXPECT_GT(client.y, 0);

    const Image shot = desktop().screenshot(window, "picture");
    // The marker at the start of its track, 30 pixels down, and the white counter text.
    EXPECT_EQ(shot.at(client.x + 1, client.y + 31), marker_red);
    const Rect text_area{client.x, client.y, 120, 24};
    std::size_t white = 0;
    for (int y = 0; y < text_area.height; ++y) {
        for (int x = 0; x < text_area.width; ++x)
            white += shot.at(text_area.x + x, text_area.y + y) == text_white;
    }
    EXPECT_GT(white, 20u);
    const std::string text = desktop().read_text(shot, text_area, "counter");
    EXPECT_NE(text.find("Ticks"), std::string::npos) << text;
    EXPECT_EQ(numbers_in(text), std::vector<long>{0}) << text;

    desktop().key({"q"});
    EXPECT_EQ(demo_->wait_for_exit(patience), exit_code(0));
    EXPECT_TRUE(desktop().wait_for_no_window(demo_title));
}

INSTANTIATE_TEST_SUITE_P(, DemoUnderWindowManager,
                         ::testing::Values(WindowManagerKind::none, WindowManagerKind::openbox,
                                           WindowManagerKind::twm),
                         [](const auto& test) { return std::string(name_of(test.param)); });

TEST_F(DemoE2eTest, TextTypedInTheSettingsDialogShowsInTheWindow) {
    const WindowId window = start_demo();
    desktop().key({"alt+d", "s"});
    const WindowId dialog = desktop().wait_for_window("^Demo Settings$", demo_->pid());
    desktop().focus(dialog);
    desktop().key({"End", "BackSpace", "BackSpace", "BackSpace", "BackSpace", "BackSpace"});
    desktop().type("Gens");
    desktop().key({"Return"});
    EXPECT_TRUE(desktop().wait_for_no_window("^Demo Settings$", demo_->pid()));

    const Rect client = client_area(window, "after-dialog");
    std::string text;
    wait_until(
        [&] {
            text = desktop().read_text(desktop().screenshot(window, "renamed"),
                                       {client.x, client.y, 120, 24}, "renamed");
            return text.find("Gens") != std::string::npos;
        },
        patience, milliseconds(300));
    EXPECT_NE(text.find("Gens"), std::string::npos) << text;
    EXPECT_EQ(text.find("Ticks"), std::string::npos) << text;
}

TEST_F(DemoE2eTest, ClicksOnTheMenuChooseExit) {
    const WindowId window = start_demo();
    const Rect client = client_area(window, "started");
    desktop().click(window, {12, client.y / 2});  // "Demo" in the menu bar
    // The open menu is a second window of the program, below the menu bar.
    std::vector<WindowId> popups;
    ASSERT_TRUE(wait_until(
        [&] {
            popups.clear();
            for (WindowId w : desktop().find_windows(".*", demo_->pid())) {
                if (w != window)
                    popups.push_back(w);
            }
            return !popups.empty();
        },
        patience));
    const Rect menu = desktop().geometry(popups.front());
    desktop().screenshot(Desktop::root_window, "menu-open");
    desktop().click(popups.front(), {menu.width / 2, menu.height - 8});  // "Exit", the last item
    EXPECT_EQ(demo_->wait_for_exit(patience), exit_code(0));
}

TEST_F(DemoE2eTest, TicksCountUpOnScreenWhileRunningAndNoneWhileIdle) {
    const WindowId window = start_demo("run=60000");
    const Rect client = client_area(window, "running");
    auto counter = [&](const std::string& name) {
        const std::vector<long> numbers = numbers_in(desktop().read_text(
            desktop().screenshot(window, name), {client.x, client.y, 120, 24}, name));
        return numbers.empty() ? -1L : numbers.front();
    };
    const long first = counter("count-first");
    long later = first;
    EXPECT_TRUE(wait_until([&] { return (later = counter("count-later")) > first; },
                           patience, milliseconds(300)));
    EXPECT_GT(later, first);
    EXPECT_GT(demo_->cpu_ticks(), 0);
}

TEST_F(DemoE2eTest, IdleUsesNoCpuAndEndsByItselfWithStatusZero) {
    start_demo("idle=4000");
    sleep_for(milliseconds(500));  // past the first paints
    const long before = demo_->cpu_ticks();
    sleep_for(milliseconds(2500));
    const long after = demo_->cpu_ticks();
    ASSERT_GE(before, 0);
    EXPECT_EQ(after, before);
    EXPECT_EQ(demo_->wait_for_exit(patience), exit_code(0));
}

}  // namespace
}  // namespace e2e
