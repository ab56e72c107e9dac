// The real morvel's owned windows as a window manager sees them: each is transient for its
// owner (so that it stays above it), has the window type of its style, and offers only the
// frame buttons its style has; the help viewer opens on the screen and goes back along links.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "e2e/support/e2e_fixture.h"

namespace e2e {
namespace {

// _MOTIF_WM_HINTS functions.
constexpr unsigned long motif_resize = 1ul << 1;
constexpr unsigned long motif_move = 1ul << 2;
constexpr unsigned long motif_minimize = 1ul << 3;
constexpr unsigned long motif_maximize = 1ul << 4;
constexpr unsigned long motif_close = 1ul << 5;

// What xprop says of a window: the window it is transient for (0 when none), its first window
// type and the functions of its Motif hints.
struct WindowHints {
    WindowId transient_for = 0;
    std::string type;
    unsigned long motif_functions = 0;
};

// The text after "= " or "# " on the line of xprop's output that starts with NAME.
std::string xprop_value(const std::string& output, const std::string& name) {
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(name + "(", 0) != 0)
            continue;
        const std::size_t at = line.find_first_of("=#");
        return at == std::string::npos ? std::string() : line.substr(at + 2);
    }
    return {};
}

WindowHints hints_of(Desktop& desktop, WindowId window) {
    const CommandResult result =
        run_command({"xprop", "-id", std::to_string(window), "WM_TRANSIENT_FOR",
                     "_NET_WM_WINDOW_TYPE", "_MOTIF_WM_HINTS"},
                    desktop.environment());
    EXPECT_TRUE(result.succeeded()) << result.errors;
    WindowHints hints;
    const std::string transient = xprop_value(result.output, "WM_TRANSIENT_FOR");
    if (!transient.empty())
        hints.transient_for = std::stoul(transient, nullptr, 16);
    const std::string type = xprop_value(result.output, "_NET_WM_WINDOW_TYPE");
    hints.type = type.substr(0, type.find(','));
    // "0x3, 0x26, 0x1e, 0x0, 0x0": flags, functions, decorations, ...
    const std::string motif = xprop_value(result.output, "_MOTIF_WM_HINTS");
    const std::size_t comma = motif.find(',');
    if (comma != std::string::npos)
        hints.motif_functions = std::stoul(motif.substr(comma + 1), nullptr, 16);
    return hints;
}

// The windows from bottom to top, as the window manager stacks them.
std::vector<WindowId> stacking_order(Desktop& desktop) {
    const CommandResult result =
        run_command({"xprop", "-root", "_NET_CLIENT_LIST_STACKING"}, desktop.environment());
    std::vector<WindowId> order;
    std::istringstream words(xprop_value(result.output, "_NET_CLIENT_LIST_STACKING"));
    for (std::string word; words >> word;) {
        if (word.rfind("0x", 0) == 0)
            order.push_back(std::stoul(word, nullptr, 16));
    }
    return order;
}

std::ptrdiff_t place_of(const std::vector<WindowId>& order, WindowId window) {
    return std::find(order.begin(), order.end(), window) - order.begin();
}

using OwnedWindowsE2eTest = E2eTest;

TEST_F(OwnedWindowsE2eTest,
       OwnedWindowsAreTransientForTheirOwnerWithTheTypeAndButtonsOfTheirStyle) {
    start_window_manager(WindowManagerKind::openbox);
    ChildProcess& morvel = start_program(MORVEL_E2E_PROGRAM);
    const pid_t pid = morvel.pid();
    const WindowId main = desktop().wait_for_window("^Morvel$", pid);
    desktop().focus(main);
    // A window of the program with the title other than the main window (a message box is
    // captioned "Morvel" too).
    auto new_window = [&](const std::string& title, WindowId other) {
        std::vector<WindowId> found;
        const bool appeared = wait_until(
            [&] {
                found = desktop().find_windows(title, pid);
                std::erase(found, other);
                return !found.empty();
            },
            patience, milliseconds(100));
        if (!appeared)
            throw std::runtime_error("no window titled /" + title + "/ appeared");
        return found.front();
    };
    auto is_shown = [&](WindowId window) {
        const std::vector<WindowId> shown = desktop().find_windows(".*", pid);
        return std::find(shown.begin(), shown.end(), window) != shown.end();
    };

    struct Case {
        const char* name;
        const char* title;              // the window's title, a regular expression
        std::vector<std::string> open;  // the keys that open it, typed in the window before
        bool owned_by_previous;         // owned by the window of the row before, else the main
        const char* type;
        unsigned long functions;         // exactly these Motif functions
        std::vector<std::string> close;  // the windows Escape closes after the row, in order
    };
    const Case cases[] = {
        {"Boxes View",
         "^Boxes View$",
         {"alt+o", "v"},
         false,
         "_NET_WM_WINDOW_TYPE_NORMAL",
         motif_move | motif_resize | motif_close,
         {}},
        {"About",
         "^Morvel 1\\.0$",
         {"alt+h", "a"},
         false,
         "_NET_WM_WINDOW_TYPE_DIALOG",
         motif_move | motif_close,
         {"^Morvel 1\\.0$"}},
        {"Benchmark",
         "^Benchmark$",
         {"B"},
         false,
         "_NET_WM_WINDOW_TYPE_DIALOG",
         motif_move | motif_close,
         {}},
        // Go: the report in a message box over the Benchmark dialog.
        {"message box",
         "^Morvel$",
         {"Return"},
         true,
         "_NET_WM_WINDOW_TYPE_DIALOG",
         0,
         {"^Morvel$", "^Benchmark$"}},
        {"help viewer",
         "^Help - morvel\\.hlp$",
         {"F1"},
         false,
         "_NET_WM_WINDOW_TYPE_NORMAL",
         motif_move | motif_resize | motif_close | motif_minimize | motif_maximize,
         {}},
    };
    WindowId previous = main;
    WindowId boxes_view = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WindowId owner = c.owned_by_previous ? previous : main;
        desktop().focus(owner);
        desktop().key(c.open);
        const WindowId window = new_window(c.title, main);
        const WindowHints hints = hints_of(desktop(), window);
        EXPECT_EQ(hints.transient_for, owner);
        EXPECT_EQ(hints.type, c.type);
        if (c.functions != 0) {
            EXPECT_EQ(hints.motif_functions, c.functions);
        } else {
            EXPECT_EQ(hints.motif_functions & (motif_minimize | motif_maximize), 0u);
        }
        desktop().screenshot(Desktop::root_window, std::string(c.name) + "-open");
        if (boxes_view == 0)
            boxes_view = window;
        previous = window;
        for (const std::string& title : c.close) {
            const WindowId closing = new_window(title, main);
            desktop().focus(closing);
            desktop().key({"Escape"});
            ASSERT_TRUE(
                wait_until([&] { return !is_shown(closing); }, patience, milliseconds(100)));
        }
    }

    // A click in the main window, away from the Boxes View, leaves the Boxes View above it.
    desktop().focus(main);
    const Rect main_area = desktop().geometry(main);
    desktop().click(main, {main_area.width - 40, main_area.height - 40});
    sleep_for(milliseconds(500));
    desktop().screenshot(Desktop::root_window, "after-click-in-main");
    const std::vector<WindowId> order = stacking_order(desktop());
    EXPECT_GT(place_of(order, boxes_view), place_of(order, main));
}

TEST_F(OwnedWindowsE2eTest, TheHelpViewerOpensOnTheScreenAndGoesBackAlongLinks) {
    start_window_manager(WindowManagerKind::openbox);
    ChildProcess& morvel = start_program(MORVEL_E2E_PROGRAM);
    const pid_t pid = morvel.pid();
    const WindowId main = desktop().wait_for_window("^Morvel$", pid);
    // The main window low on the screen: a viewer centred on it would run off the bottom.
    run_command({"xdotool", "windowmove", std::to_string(main), "200", "600"},
                desktop().environment());
    sleep_for(milliseconds(500));
    desktop().focus(main);
    desktop().key({"F1"});
    const WindowId viewer = desktop().wait_for_window("^Help - morvel\\.hlp$", pid);
    sleep_for(milliseconds(500));
    const Rect area = desktop().geometry(viewer);
    EXPECT_GE(area.x, 0);
    EXPECT_GE(area.y, 0);
    EXPECT_LE(area.x + area.width, 1280);
    EXPECT_LE(area.y + area.height, 1024);

    // The contents page, then the first link followed with the keyboard, then Back.
    const Rect heading{0, 30, std::min(area.width, 400), 40};
    auto heading_text = [&](const std::string& name) {
        return desktop().read_text(desktop().screenshot(viewer, name), heading, name);
    };
    EXPECT_NE(heading_text("contents").find("Morvel Help"), std::string::npos);
    desktop().focus(viewer);
    desktop().key({"Tab", "Return"});
    std::string followed;
    EXPECT_TRUE(wait_until(
        [&] {
            return (followed = heading_text("followed")).find("Morvel Help") == std::string::npos;
        },
        milliseconds(10000), milliseconds(300)))
        << followed;
    desktop().click(viewer, {30, 16});
    std::string back;
    EXPECT_TRUE(wait_until(
        [&] { return (back = heading_text("back")).find("Morvel Help") != std::string::npos; },
        milliseconds(10000), milliseconds(300)))
        << back;
}

}  // namespace
}  // namespace e2e
