// The real morvel's pattern files and settings file, used as a person uses them: cells drawn,
// saved with S into a typed path, cleared with C and opened again with l under the mouse; and
// morvel.ini written at the end of a run, from nothing and from a prepared file.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "e2e/support/e2e_fixture.h"

namespace e2e {
namespace {

const Color background_white{255, 255, 255};
constexpr const char* morvel_title = "^Morvel";
constexpr int cell_pixels = 4;     // scale 3, as morvel starts
constexpr int first_free_row = 8;  // below the Status line, which lies over the plane's top

using Cell = std::pair<int, int>;  // column and row from the view's top-left cell

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line, '\n');)
        lines.push_back(line);
    return lines;
}

// The keys of a profile file in their order, as "[Section] key=value".
std::vector<std::string> entries_of(const std::string& text) {
    std::vector<std::string> entries;
    std::string section;
    for (std::string line : lines_of(text)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line.front() == '[')
            section = line;
        else if (line.find('=') != std::string::npos)
            entries.push_back(section + " " + line);
    }
    return entries;
}

class PatternFilesE2eTest : public E2eTest {
  protected:
    WindowId start_morvel() {
        morvel_ = &start_program(MORVEL_E2E_PROGRAM);
        const WindowId window = desktop().wait_for_window(morvel_title, morvel_->pid());
        desktop().focus(window);
        // The client area is white from its first row down; the menu bar above it is not.
        desktop().wait_for_screen(window, "started", [&](const Image& shot) {
            const int x = shot.width() - 2;
            for (int y = 1; y < shot.height(); ++y) {
                if (shot.at(x, y) == background_white) {
                    client_top_ = y;
                    return true;
                }
            }
            return false;
        });
        if (client_top_ <= 0)
            throw std::runtime_error("morvel's client area never showed");
        return window;
    }

    Point at_cell(Cell cell) const {
        return {cell.first * cell_pixels + 1, client_top_ + cell.second * cell_pixels + 1};
    }

    std::set<Cell> live_cells(WindowId window, const std::string& name, int columns, int rows) {
        const std::vector<std::string> shown =
            read_cells(desktop().screenshot(window, name),
                       {0, client_top_ + first_free_row * cell_pixels, cell_pixels, columns, rows},
                       background_white);
        std::set<Cell> cells;
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                if (shown[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] == 'O')
                    cells.insert({column, row + first_free_row});
            }
        }
        return cells;
    }

    // Types PATH into the chooser titled TITLE (its name field has the focus) and takes it.
    void choose_in(const std::string& title, const std::string& path) {
        const WindowId chooser = desktop().wait_for_window("^" + title + "$", morvel_->pid());
        desktop().focus(chooser);
        desktop().screenshot(Desktop::root_window,
                             title == "Save life pattern" ? "save-chooser" : "open-chooser");
        desktop().key({"ctrl+a"});
        desktop().type(path);
        desktop().key({"Return"});
        EXPECT_TRUE(desktop().wait_for_no_window("^" + title + "$", morvel_->pid()));
    }

    // The square of the Open chooser's "Clear Life Plane on Load" box. The box is the chooser's
    // last row: in its bottom strip only the box's square lies left of the label.
    Rect clear_box_square(WindowId chooser) {
        const Image shot = desktop().screenshot(chooser, "open-chooser-unticked");
        Rect square{shot.width(), shot.height(), 0, 0};
        int right = -1, bottom = -1;
        for (int y = shot.height() - 45; y < shot.height() - 5; ++y) {
            for (int x = 0; x < 30; ++x) {
                const Color c = shot.at(x, y);
                if (c.red + c.green + c.blue < 3 * 200) {
                    square.x = std::min(square.x, x);
                    square.y = std::min(square.y, y);
                    right = std::max(right, x);
                    bottom = std::max(bottom, y);
                }
            }
        }
        if (right < 0)
            throw std::runtime_error("the Open chooser shows no check box");
        square.width = right - square.x + 1;
        square.height = bottom - square.y + 1;
        return square;
    }

    // The tick is dark inside the square, whose inside is light while unticked.
    static bool ticked(const Image& shot, const Rect& square) {
        int dark = 0;
        for (int y = square.y + 2; y < square.y + square.height - 2; ++y) {
            for (int x = square.x + 2; x < square.x + square.width - 2; ++x) {
                const Color c = shot.at(x, y);
                dark += c.red + c.green + c.blue < 3 * 128 ? 1 : 0;
            }
        }
        return dark >= 4;
    }

    // The focused box shows its label on a light blue ground; the unfocused one on grey.
    static bool box_focused(const Image& shot, const Rect& square) {
        int blue = 0;
        for (int y = square.y - 4; y < square.y + square.height + 4; ++y) {
            for (int x = square.x + square.width + 2; x < square.x + square.width + 150; ++x) {
                if (!shot.contains(x, y))
                    continue;
                const Color c = shot.at(x, y);
                blue += c.blue >= c.red + 12 ? 1 : 0;
            }
        }
        return blue >= 100;
    }

    // Ticks the Open chooser's "Clear Life Plane on Load" with the mouse and waits until the tick
    // shows; throws when it does not. Returns the square's centre.
    Point tick_clear_on_load(WindowId chooser) {
        const Rect square = clear_box_square(chooser);
        const Point centre{square.x + square.width / 2, square.y + square.height / 2};
        desktop().click(chooser, centre);
        const Image shot = desktop().wait_for_screen(
            chooser, "open-chooser-ticked", [&](const Image& now) { return ticked(now, square); });
        if (!ticked(shot, square))
            throw std::runtime_error("the click did not tick the Open chooser's check box");
        return centre;
    }

    ChildProcess* morvel_ = nullptr;
    int client_top_ = 0;
};

TEST_F(PatternFilesE2eTest, CellsSavedWithSAndOpenedWithLComeBack) {
    start_window_manager(WindowManagerKind::openbox);
    const WindowId window = start_morvel();
    const std::set<Cell> drawn{{10, 10}, {11, 10}, {12, 11}};
    for (const Cell& cell : drawn)
        desktop().click(window, at_cell(cell));
    ASSERT_EQ(live_cells(window, "drawn", 40, 20), drawn);

    const std::string path = (work_directory() / "drawn.lif").string();
    desktop().key({"S"});
    choose_in("Save life pattern", path);
    EXPECT_TRUE(desktop().wait_for_title(window, "Morvel - " + path)) << desktop().title(window);
    // The file: CR LF lines, the owner with the date of the save, the comment, the picture.
    const std::vector<std::string> lines = lines_of(read_file(path));
    ASSERT_EQ(lines.size(), 5u) << read_file(path);
    EXPECT_EQ(lines[0].rfind("#O id \"Name\"@machine ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[0].size(), std::string("#O id \"Name\"@machine ").size() + 24 + 1);
    EXPECT_EQ(lines[1], "#C Enter your comments here\r");
    EXPECT_EQ(lines[2], "#P\r");
    EXPECT_EQ(lines[3], "**.\r");
    EXPECT_EQ(lines[4], "..*\r");

    desktop().key({"C"});
    EXPECT_TRUE(desktop().wait_for_title(window, "Morvel"));
    EXPECT_TRUE(live_cells(window, "cleared", 40, 20).empty());

    // Opened with l under the mouse: the picture's rows count from the file's first line.
    const Cell under_mouse{20, 12};
    desktop().move_mouse(window, at_cell(under_mouse));
    desktop().key({"l"});
    choose_in("Open life pattern", path);
    EXPECT_TRUE(desktop().wait_for_title(window, "Morvel - drawn.lif")) << desktop().title(window);
    std::set<Cell> expected;
    for (const Cell& cell : std::set<Cell>{{0, 3}, {1, 3}, {2, 4}})
        expected.insert({under_mouse.first + cell.first, under_mouse.second + cell.second});
    std::set<Cell> shown;
    wait_until([&] { return (shown = live_cells(window, "opened", 40, 30)) == expected; }, patience,
               milliseconds(200));
    EXPECT_EQ(shown, expected);

    desktop().key({"Q"});
    EXPECT_EQ(morvel_->wait_for_exit(patience), exit_code(0));
    // The folder of the last pattern opened and the file saved are kept for the next start.
    const std::string settings = read_file(config_home() / "morvel" / "morvel.ini");
    const std::vector<std::string> entries = entries_of(settings);
    const std::string folder = work_directory().string() + "/";
    EXPECT_NE(std::find(entries.begin(), entries.end(), "[Dir] Pattern Dir=" + folder),
              entries.end())
        << settings;
    EXPECT_NE(std::find(entries.begin(), entries.end(), "[Dir] Last save file=" + path),
              entries.end())
        << settings;
}

// A refused file opened through the real chooser with "Clear Life Plane on Load" ticked: the
// message says why, and the drawn cells and the title stay.
TEST_F(PatternFilesE2eTest, ARefusedFileKeepsThePlaneWithTheClearBoxTicked) {
    start_window_manager(WindowManagerKind::openbox);
    const WindowId window = start_morvel();
    const std::set<Cell> drawn{{10, 10}, {11, 10}, {12, 11}};
    for (const Cell& cell : drawn)
        desktop().click(window, at_cell(cell));
    ASSERT_EQ(live_cells(window, "drawn", 40, 20), drawn);
    const std::string broken = (work_directory() / "broken.rle").string();
    std::ofstream(broken, std::ios::binary)
        << "#N Broken\nx = 3, y = 3, rule = B36/S23\nbo$2bo$3q!\n";

    desktop().key({"l"});
    const WindowId chooser = desktop().wait_for_window("^Open life pattern$", morvel_->pid());
    desktop().focus(chooser);
    // Ticked before the name is typed: the list of names that typing opens would take the click.
    const Point box = tick_clear_on_load(chooser);
    // The name field lies two rows above the box.
    desktop().click(chooser, {box.x + 200, box.y - 62});
    desktop().type(broken);
    desktop().key({"Return"});
    EXPECT_TRUE(desktop().wait_for_no_window("^Open life pattern$", morvel_->pid()));

    // The message box is captioned "Morvel", as the main window is titled while no file is open.
    std::vector<WindowId> captioned;
    wait_until(
        [&] {
            return (captioned = desktop().find_windows("^Morvel$", morvel_->pid())).size() == 2;
        },
        patience, milliseconds(100));
    ASSERT_EQ(captioned.size(), 2u);
    const WindowId message = captioned[0] == window ? captioned[1] : captioned[0];
    const Image shot = desktop().screenshot(message, "refused-message");
    const std::string text = desktop().read_text(shot, {0, 0, shot.width(), shot.height()},
                                                 "refused-message", Desktop::TextLayout::block);
    EXPECT_NE(text.find("Unable to read file"), std::string::npos) << text;
    EXPECT_NE(text.find("Line 3: unexpected"), std::string::npos) << text;
    EXPECT_NE(text.find("\"q\" among the"), std::string::npos) << text;
    desktop().focus(message);
    desktop().key({"Return"});
    EXPECT_TRUE(
        wait_until([&] { return desktop().find_windows("^Morvel$", morvel_->pid()).size() == 1; },
                   patience, milliseconds(100)));

    EXPECT_EQ(desktop().title(window), "Morvel");
    EXPECT_EQ(live_cells(window, "kept", 40, 20), drawn);
    desktop().focus(window);
    desktop().key({"Q"});
    EXPECT_EQ(morvel_->wait_for_exit(patience), exit_code(0));
}

// A person's keys on the Open chooser's check box, ticked by a click or with Space: Tab and
// Shift+Tab still move through the chooser, Escape cancels it and Return takes the file.
TEST_F(PatternFilesE2eTest, TheOpenChooserTakesTabEscapeAndReturnOnItsCheckBox) {
    start_window_manager(WindowManagerKind::openbox);
    const WindowId window = start_morvel();
    const std::set<Cell> drawn{{10, 10}, {11, 10}, {12, 11}};
    for (const Cell& cell : drawn)
        desktop().click(window, at_cell(cell));
    ASSERT_EQ(live_cells(window, "drawn", 40, 20), drawn);
    const std::string row = (work_directory() / "row.lif").string();
    std::ofstream(row, std::ios::binary) << "#Life 1.05\r\n#P 0 0\r\n***\r\n";
    const auto expect_screen = [&](WindowId chooser, const std::string& name, auto condition) {
        const Image shot = desktop().wait_for_screen(chooser, name, condition);
        EXPECT_TRUE(condition(shot)) << name;
    };

    // Ticked by a click, unticked and ticked again with Space, left with Tab and come back to
    // with Shift+Tab; then Escape cancels, and nothing changes.
    desktop().key({"l"});
    WindowId chooser = desktop().wait_for_window("^Open life pattern$", morvel_->pid());
    desktop().focus(chooser);
    const Rect square = clear_box_square(chooser);
    tick_clear_on_load(chooser);
    desktop().key({"space"});
    expect_screen(chooser, "space-unticks", [&](const Image& s) { return !ticked(s, square); });
    desktop().key({"space"});
    expect_screen(chooser, "space-ticks", [&](const Image& s) { return ticked(s, square); });
    desktop().key({"Tab"});
    expect_screen(chooser, "tab-leaves", [&](const Image& s) { return !box_focused(s, square); });
    desktop().key({"shift+Tab"});
    expect_screen(chooser, "shift-tab-comes-back",
                  [&](const Image& s) { return box_focused(s, square); });
    desktop().key({"Escape"});
    EXPECT_TRUE(desktop().wait_for_no_window("^Open life pattern$", morvel_->pid()));
    EXPECT_EQ(desktop().title(window), "Morvel");
    EXPECT_EQ(live_cells(window, "kept", 40, 20), drawn);

    // The name typed, the box reached with Tab from the name field and ticked with Space: Return
    // opens the file on a cleared plane.
    desktop().focus(window);
    desktop().key({"l"});
    chooser = desktop().wait_for_window("^Open life pattern$", morvel_->pid());
    desktop().focus(chooser);
    desktop().type(row);
    bool reached = false;
    for (int tab = 1; tab <= 8 && !reached; ++tab) {
        desktop().key({"Tab"});
        const std::string name = "tab-" + std::to_string(tab);
        reached =
            box_focused(desktop().wait_for_screen(
                            chooser, name, [&](const Image& s) { return box_focused(s, square); },
                            milliseconds(2000)),
                        square);
    }
    ASSERT_TRUE(reached) << "Tab never reached the check box";
    desktop().key({"space"});
    expect_screen(chooser, "space-ticks-again", [&](const Image& s) { return ticked(s, square); });
    desktop().key({"Return"});
    EXPECT_TRUE(desktop().wait_for_no_window("^Open life pattern$", morvel_->pid()));
    EXPECT_TRUE(desktop().wait_for_title(window, "Morvel - row.lif")) << desktop().title(window);
    std::set<Cell> shown;
    wait_until([&] { return (shown = live_cells(window, "cleared", 40, 20)).empty(); }, patience,
               milliseconds(200));
    EXPECT_TRUE(shown.empty());
    desktop().key({"Q"});
    EXPECT_EQ(morvel_->wait_for_exit(patience), exit_code(0));
}

// A HighLife pattern saved through the real Save dialog, which starts on RLE for a rule that is
// not Conway's, is written as RLE with its rule and comes back under it.
TEST_F(PatternFilesE2eTest, AHighLifePatternSavedAsRleComesBackWithItsRule) {
    start_window_manager(WindowManagerKind::openbox);
    const std::string seed = (work_directory() / "seed.rle").string();
    std::ofstream(seed, std::ios::binary)
        << "#N HighLife seed\nx = 3, y = 1, rule = B36/S23\n3o!\n";
    const WindowId window = start_morvel();
    desktop().key({"l"});
    choose_in("Open life pattern", seed);
    EXPECT_TRUE(desktop().wait_for_title(window, "Morvel - HighLife seed [B36/S23]"))
        << desktop().title(window);

    // Saved under a name without an ending: the type the dialog starts on, RLE, decides.
    const std::string saved = (work_directory() / "saved").string();
    desktop().key({"S"});
    choose_in("Save life pattern", saved);
    EXPECT_TRUE(desktop().wait_for_title(window, "Morvel - HighLife seed"))
        << desktop().title(window);
    const std::vector<std::string> lines = lines_of(read_file(saved));
    ASSERT_GE(lines.size(), 4u) << read_file(saved);
    EXPECT_EQ(lines[0], "#N HighLife seed\r");
    EXPECT_NE(read_file(saved).find("x = 3, y = 1, rule = B36/S23\r\n3o!\r\n"), std::string::npos)
        << read_file(saved);

    desktop().key({"C"});
    EXPECT_TRUE(desktop().wait_for_title(window, "Morvel"));
    desktop().key({"l"});
    choose_in("Open life pattern", saved);
    EXPECT_TRUE(desktop().wait_for_title(window, "Morvel - HighLife seed [B36/S23]"))
        << desktop().title(window);
    desktop().key({"Q"});
    EXPECT_EQ(morvel_->wait_for_exit(patience), exit_code(0));
    const std::vector<std::string> entries =
        entries_of(read_file(config_home() / "morvel" / "morvel.ini"));
    EXPECT_NE(std::find(entries.begin(), entries.end(), "[Dir] Last save file=" + saved),
              entries.end());
}

TEST_F(PatternFilesE2eTest, AFirstRunWritesEveryKeyAndAPreparedFileComesBackAsItWas) {
    const std::filesystem::path settings = config_home() / "morvel" / "morvel.ini";
    start_morvel();
    desktop().key({"Q"});
    ASSERT_EQ(morvel_->wait_for_exit(patience), exit_code(0));
    std::vector<std::string> keys;
    for (const std::string& entry : entries_of(read_file(settings)))
        keys.push_back(entry.substr(0, entry.find('=')));
    EXPECT_EQ(keys,
              (std::vector<std::string>{"[Color] Cell Color",      "[Color] Background Color",
                                        "[Color] Color Advance",   "[Color] 3D Cells",
                                        "[Color] ColBlend1",       "[Color] ColBlend2",
                                        "[Color] ColBlend3",       "[Color] ColBlend4",
                                        "[Color] ColBlend5",       "[Color] ColBlend6",
                                        "[Color] ColSpeed",        "[Window] Maximized",
                                        "[Window] Window",         "[Window] BoxWindow",
                                        "[Window] ShowBoxWindow",  "[Window] Scale",
                                        "[Dir] Pattern Dir",       "[Dir] Last save file",
                                        "[File] Description",      "[File] Owner",
                                        "[File] Comment1",         "[General] FrameDelay",
                                        "[General] ViewCellCount", "[General] BenchamrkGens"}));

    // A file as a saved run leaves it (the numbered lists after the keys they follow), with
    // no window manager to move the windows: every value comes back.
    const std::string prepared =
        "[Color]\r\nCell Color=0,0,255\r\nBackground Color=255,255,255\r\nColor Advance=No\r\n"
        "3D Cells=Yes\r\nColSpeed=40\r\nColBlend1=1,2,3\r\nColBlend2=4,5,6\r\n\r\n"
        "[Window]\r\nMaximized=No\r\nWindow=60,50,700,520\r\nBoxWindow=720,60,880,220\r\n"
        "ShowBoxWindow=Yes\r\nScale=4\r\n\r\n"
        "[Dir]\r\nPattern Dir=/patterns/\r\nLast save file=/patterns/mine.lif\r\n\r\n"
        "[File]\r\nDescription=Prepared\r\nOwner=tester\r\nComment1=one\r\nComment2=two\r\n\r\n"
        "[General]\r\nFrameDelay=40\r\nViewCellCount=Yes\r\nBenchamrkGens=250\r\n";
    std::ofstream(settings, std::ios::binary) << prepared;
    const WindowId window = start_morvel();
    // Where the file put them, the main window and the Boxes View shown: their centres across,
    // since the X windows lie inside the frames that the stored rectangles include.
    const auto centre = [](const Rect& r) { return Point{r.x + r.width / 2, r.y + r.height / 2}; };
    const Point main_centre = centre(desktop().geometry(window));
    EXPECT_EQ(main_centre.x, (60 + 700) / 2);
    const WindowId boxes = desktop().wait_for_window("^Boxes View$", morvel_->pid());
    const Point boxes_centre = centre(desktop().geometry(boxes));
    EXPECT_EQ(boxes_centre.x, (720 + 880) / 2);
    desktop().screenshot(Desktop::root_window, "prepared");
    desktop().focus(window);
    desktop().key({"Q"});
    ASSERT_EQ(morvel_->wait_for_exit(patience), exit_code(0));
    EXPECT_EQ(read_file(settings), prepared);
}

}  // namespace
}  // namespace e2e
