// What a person notices in the first minutes with the real morvel: the Scale menu marks only the
// scale in use, Open lists every pattern file the program reads, a file that cannot be opened
// says why, and the fields of a dialog take the keys people use.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/support/e2e_fixture.h"

namespace e2e {
namespace {

bool differs(const Color& a, const Color& b) {
    return std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue) > 60;
}

// Whether the text was read: OCR drops, adds and merges blanks ("acorn. lif") and may change
// the case of a letter, so both are compared without either.
std::string squeezed(const std::string& text) {
    std::string result;
    for (const char c : text) {
        if (!std::isspace(static_cast<unsigned char>(c)))
            result += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return result;
}
bool shows(const std::string& read, const std::string& text) {
    return squeezed(read).find(squeezed(text)) != std::string::npos;
}

std::string clipboard(Desktop& desktop) {
    return run_command({"xclip", "-selection", "clipboard", "-o"}, desktop.environment()).output;
}

using FirstUseE2eTest = E2eTest;

// The scale was 2 for a moment and is 3 again: only "3 4x4" carries a mark, and the others show
// nothing in the mark's column (no empty check box either).
TEST_F(FirstUseE2eTest, TheScaleMenuMarksOnlyTheScaleInUse) {
    start_window_manager(WindowManagerKind::openbox);
    ChildProcess& morvel = start_program(MORVEL_E2E_PROGRAM);
    const pid_t pid = morvel.pid();
    const WindowId main = desktop().wait_for_window("^Morvel$", pid);
    desktop().focus(main);
    desktop().key({"2"});
    sleep_for(milliseconds(300));
    desktop().key({"3"});
    sleep_for(milliseconds(300));
    // The menu is a window of its own, the one of the program's class that is shown anew (it
    // carries neither a title nor the process id).
    auto shown_of_class = [&] {
        std::vector<WindowId> ids;
        const CommandResult found =
            run_command({"xdotool", "search", "--onlyvisible", "--classname", "^morvel$"},
                        desktop().environment());
        std::istringstream lines(found.output);
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty())
                ids.push_back(std::stoul(line));
        }
        return ids;
    };
    const std::vector<WindowId> before = shown_of_class();
    desktop().key({"alt+s"});
    WindowId popup = 0;
    ASSERT_TRUE(wait_until(
        [&] {
            for (const WindowId window : shown_of_class()) {
                if (std::find(before.begin(), before.end(), window) == before.end())
                    popup = window;
            }
            return popup != 0;
        },
        milliseconds(10000), milliseconds(100)));
    sleep_for(milliseconds(500));
    const Image menu = desktop().screenshot(popup, "scale-menu");
    // The scales "5 16x16" down to "1 1x1" are the first five items, in rows of equal height
    // inside a one-pixel border; the first is highlighted, opened from the keyboard, which shows
    // the height of a row.
    const Color highlight = menu.at(menu.width() - 4, 2);
    int row_height = 0;
    while (1 + row_height < menu.height() &&
           !differs(menu.at(menu.width() - 4, 1 + row_height), highlight))
        ++row_height;
    ASSERT_GT(row_height, 10);
    ASSERT_GE(menu.height(), 2 + 5 * row_height);
    std::vector<int> marks;
    for (int row = 0; row < 5; ++row) {
        const int top = 1 + row * row_height;
        const Color background = menu.at(menu.width() - 4, top + row_height / 2);
        int marked = 0;
        for (int y = top + 2; y < top + row_height - 2; ++y) {
            for (int x = 4; x < 22; ++x)
                marked += differs(menu.at(x, y), background) ? 1 : 0;
        }
        marks.push_back(marked);
    }
    SCOPED_TRACE(::testing::PrintToString(marks));
    for (int row = 0; row < 5; ++row) {
        if (row == 2) {
            EXPECT_GT(marks[row], 10) << "the mark of scale 3";
        } else {
            EXPECT_EQ(marks[row], 0) << "row " << row;
        }
    }
    desktop().key({"Escape"});
}

// RLE, plaintext and Life 1.06 files are listed at once beside ".lif" files; other files are not.
TEST_F(FirstUseE2eTest, OpenListsEveryPatternFileAtFirst) {
    const std::vector<std::pair<const char*, const char*>> files = {
        {"acorn.lif", "#Life 1.05\n#P 0 0\n.*\n"}, {"beacon.rle", "x = 2, y = 2\n2o$2o!\n"},
        {"clock.cells", "!Name: clock\n.O\n"},     {"diehard.life", "#Life 1.06\n0 0\n"},
        {"notes.txt", "not a pattern\n"},
    };
    for (const auto& [name, text] : files)
        std::ofstream(work_directory() / name) << text;
    start_window_manager(WindowManagerKind::openbox);
    ChildProcess& morvel = start_program(MORVEL_E2E_PROGRAM);
    const pid_t pid = morvel.pid();
    const WindowId main = desktop().wait_for_window("^Morvel$", pid);
    desktop().focus(main);
    desktop().key({"l"});
    const WindowId open = desktop().wait_for_window("^Open life pattern$", pid);
    sleep_for(milliseconds(800));
    const Image shot = desktop().screenshot(open, "open");
    const std::string read = desktop().read_text(shot, {0, 0, shot.width(), shot.height()}, "open",
                                                 Desktop::TextLayout::sparse);
    for (const char* listed : {"acorn.lif", "beacon.rle", "clock.cells", "diehard.life"})
        EXPECT_TRUE(shows(read, listed)) << listed << " is not listed in:\n" << read;
    EXPECT_FALSE(shows(read, "notes.txt")) << read;
    desktop().key({"Escape"});
}

// A file named on the command line that is not there: the program's message and the system's
// reason.
TEST_F(FirstUseE2eTest, AFileThatCannotBeOpenedSaysWhy) {
    start_window_manager(WindowManagerKind::openbox);
    ChildProcess& morvel =
        start_program(MORVEL_E2E_PROGRAM, {(work_directory() / "missing.lif").string()});
    const pid_t pid = morvel.pid();
    const WindowId main = desktop().wait_for_window("^Morvel$", pid);
    std::vector<WindowId> boxes;
    ASSERT_TRUE(wait_until(
        [&] {
            boxes = desktop().find_windows("^Morvel$", pid);
            std::erase(boxes, main);
            return !boxes.empty();
        },
        milliseconds(10000), milliseconds(100)));
    sleep_for(milliseconds(500));
    const Image shot = desktop().screenshot(boxes.front(), "message");
    const std::string read = desktop().read_text(shot, {0, 0, shot.width(), shot.height()},
                                                 "message", Desktop::TextLayout::block);
    EXPECT_TRUE(shows(read, "Unable to read file")) << read;
    EXPECT_TRUE(shows(read, "No such file or directory")) << read;
}

// Ctrl+A, Ctrl+C, Ctrl+V, Ctrl+X, Ctrl+Z, Ctrl+Home and Ctrl+End in the three fields of File
// Info, at a person's pace, each looked at on the screen; what OK keeps is what the program
// writes to its settings at the end.
TEST_F(FirstUseE2eTest, TheFieldsOfADialogTakeTheKeysPeopleUse) {
    start_window_manager(WindowManagerKind::openbox);
    ChildProcess& morvel = start_program(MORVEL_E2E_PROGRAM);
    const pid_t pid = morvel.pid();
    const WindowId main = desktop().wait_for_window("^Morvel$", pid);
    desktop().focus(main);
    desktop().key({"alt+f", "e"});
    const WindowId info = desktop().wait_for_window("^File Info$", pid);
    desktop().focus(info);
    int step = 0;
    auto look = [&](const std::string& what) {
        sleep_for(milliseconds(300));
        desktop().screenshot(info, std::to_string(++step) + "-" + what);
    };

    // The descriptive name: typed, then all of it replaced and copied.
    desktop().type("Glider");
    look("name-typed");
    desktop().key({"ctrl+a"});
    desktop().type("Gun");
    look("name-replaced");
    desktop().key({"ctrl+a", "ctrl+c"});
    look("name-copied");
    EXPECT_EQ(clipboard(desktop()), "Gun");

    // The owner: pasted over, and the paste undone and done again.
    desktop().key({"Tab", "ctrl+End"});
    desktop().type("!");
    look("owner-typed");
    desktop().key({"ctrl+a", "ctrl+v"});
    look("owner-pasted");
    desktop().key({"ctrl+z"});
    look("owner-undone");

    // The comments, over two lines: a word at the start and at the end of the whole text.
    desktop().key({"Tab", "ctrl+End", "Return"});
    desktop().type("second");
    desktop().key({"ctrl+Home"});
    desktop().type("first ");
    look("comments-start");
    desktop().key({"ctrl+End"});
    desktop().type("!");
    look("comments-end");
    // Cut whole and pasted back.
    desktop().key({"ctrl+a", "ctrl+x"});
    look("comments-cut");
    EXPECT_EQ(clipboard(desktop()), "first Enter your comments here\nsecond!");
    desktop().key({"ctrl+v"});
    look("comments-pasted");

    desktop().key({"Tab", "Return"});  // OK
    ASSERT_TRUE(desktop().wait_for_no_window("^File Info$", pid));
    desktop().focus(main);
    desktop().type("Q");
    ASSERT_EQ(morvel.wait_for_exit(milliseconds(10000)), exit_code(0));
    std::string settings = read_file(config_home() / "morvel" / "morvel.ini");
    std::erase(settings, '\r');
    EXPECT_NE(settings.find("Description=Gun\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("Owner=id \"Name\"@machine!\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("Comment1=first Enter your comments here\nComment2=second!\n"),
              std::string::npos)
        << settings;
}

}  // namespace
}  // namespace e2e
