// The real morvel as a desktop starts it: with a pattern file on its command line (an RLE file
// from the web, a sample from a file manager), and installed under a prefix of its own, where it
// finds its help document and its samples.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "e2e/support/e2e_fixture.h"

namespace e2e {
namespace {

const Color background_white{255, 255, 255};
const Color cell_red{255, 0, 0};
// The program starts at scale 3: a cell is 4 x 4 pixels, its red square 3 x 3.
constexpr int cell_pixels = 4;

const std::vector<std::string> glider = {".O.", "..O", "OOO"};

class DesktopE2eTest : public E2eTest {
  protected:
    // Starts PROGRAM with FILE, waits for the title, and returns the cells drawn in red as rows
    // of 'O' and '.' from the top-left live cell.
    std::vector<std::string> start_with(const std::filesystem::path& program,
                                        const std::filesystem::path& file,
                                        const std::string& title) {
        ChildProcess& morvel = start_program(program, {file.string()});
        window_ = desktop().wait_for_window("^Morvel", morvel.pid());
        EXPECT_TRUE(desktop().wait_for_title(window_, title)) << desktop().title(window_);
        std::optional<Rect> cells;
        const Image shot = desktop().wait_for_screen(window_, "loaded", [&](const Image& image) {
            cells = bounds_of_color(image, cell_red);
            return cells.has_value();
        });
        if (!cells) {
            return {};
        }
        const CellBlock block{cells->x, cells->y, cell_pixels, (cells->width + 1) / cell_pixels,
                              (cells->height + 1) / cell_pixels};
        shot_ = shot;
        cells_ = *cells;
        return read_cells(shot, block, background_white);
    }

    // Starts the program with FILE, which it cannot open, and returns the text on the screen
    // once the message box is up, without blanks (OCR may drop one).
    std::string message_for(const std::filesystem::path& file) {
        ChildProcess& morvel = start_program(MORVEL_E2E_PROGRAM, {file.string()});
        // The main window and the message box above it are both captioned "Morvel".
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (desktop().find_windows("^Morvel$", morvel.pid()).size() < 2 &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        EXPECT_EQ(desktop().find_windows("^Morvel$", morvel.pid()).size(), 2u) << file;
        const std::string name = "message-" + file.stem().string();
        const Image screen = desktop().screenshot(Desktop::root_window, name);
        std::string text = desktop().read_text(screen, Rect{0, 0, screen.width(), screen.height()},
                                               name, Desktop::TextLayout::block);
        std::erase_if(text, [](char c) { return c == ' ' || c == '\n'; });
        morvel.stop();
        return text;
    }

    // The live cells lie around the middle of the window's client area.
    void expect_near_the_middle() {
        const Rect frame = desktop().geometry(window_);
        const int middle_x = frame.width / 2;
        EXPECT_LE(cells_.x, middle_x + cell_pixels) << cells_;
        EXPECT_GE(cells_.x + cells_.width, middle_x - cell_pixels) << cells_;
    }

    WindowId window_ = 0;
    Image shot_;
    Rect cells_;
};

TEST_F(DesktopE2eTest, RleFileOnTheCommandLineIsOnScreenWithItsRuleInTheTitle) {
    const std::filesystem::path file = work_directory() / "glider.rle";
    std::ofstream(file) << "#N Glider\r\n#C from the web\r\nx = 3, y = 3, rule = B36/S23\r\n"
                           "bo$2bo$3o!\r\n";
    EXPECT_EQ(start_with(MORVEL_E2E_PROGRAM, file, "Morvel - Glider [B36/S23]"), glider);
    expect_near_the_middle();
}

TEST_F(DesktopE2eTest, FileThatCannotBeReadShowsTheOpenCommandsMessage) {
    EXPECT_NE(message_for(work_directory() / "nowhere.lif").find("Unabletoreadfile"),
              std::string::npos);
    // A file read but refused also says why.
    const std::filesystem::path file = work_directory() / "hexagonal.rle";
    std::ofstream(file) << "x = 2, y = 1, rule = B2/S34H\n2o!\n";
    const std::string text = message_for(file);
    EXPECT_NE(text.find("Unabletoreadfile"), std::string::npos) << text;
    EXPECT_NE(text.find("cannotberun"), std::string::npos) << text;
}

// Installed into a prefix of its own, the program shows an installed sample given on its command
// line and opens its help document from there (not the copy in the build tree).
TEST_F(DesktopE2eTest, InstalledProgramFindsItsSamplesAndHelp) {
    const std::filesystem::path prefix = folder() / "prefix";
    const CommandResult installed =
        run_command({"cmake", "--install", MORVEL_BUILD_DIR, "--prefix", prefix.string()},
                    Environment::inherited(), milliseconds(60000));
    ASSERT_TRUE(installed.succeeded()) << installed.errors;
    const std::filesystem::path program = prefix / "bin" / "morvel";
    EXPECT_EQ(start_with(program, prefix / "share/morvel/samples/glider.lif", "Morvel - Glider"),
              glider);
    expect_near_the_middle();

    desktop().focus(window_);
    desktop().key({"F1"});
    const WindowId help = desktop().wait_for_window("^Help - morvel.hlp");
    const Image page = desktop().wait_for_screen(
        help, "help", [](const Image& image) { return image.count(background_white) > 1000; });
    const std::string text = desktop().read_text(page, Rect{0, 0, page.width(), 120}, "help",
                                                 Desktop::TextLayout::block);
    EXPECT_NE(text.find("Morvel Help"), std::string::npos) << text;
    EXPECT_EQ(text.find("Cannot find"), std::string::npos) << text;
}

}  // namespace
}  // namespace e2e
