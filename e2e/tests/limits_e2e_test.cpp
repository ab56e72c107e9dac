// The real morvel at the limits of its machine: a save beyond the file size limit, a named pipe
// or a very large file at the settings path, and address-space limits at which the window system
// can or cannot start. Whatever happens, the program answers, ends when asked and says what
// failed; the deadlines are generous, since only ending at all is tested, not speed.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "e2e/support/e2e_fixture.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const Color cell_red{255, 0, 0};
constexpr const char* morvel_title = "^Morvel";

std::set<std::string> names_in(const fs::path& directory) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory))
        names.insert(entry.path().filename().string());
    return names;
}

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

class LimitsE2eTest : public E2eTest {
  protected:
    fs::path settings_file() const { return config_home() / "morvel" / "morvel.ini"; }

    // Starts morvel and waits for its main window; the program's standard error is then
    // errors_of(the returned index).
    ChildProcess& start_morvel(const std::vector<std::string>& arguments = {},
                               const std::vector<ResourceLimit>& limits = {}) {
        ++started_;
        return start_program(MORVEL_E2E_PROGRAM, arguments, limits);
    }
    std::string errors_of_last() const {
        return read_file(log_directory() / ("morvel-" + std::to_string(started_ - 1) + ".err"));
    }

    // Polls until the process has a window matching TITLE; the windows of that title there.
    std::vector<WindowId> wait_for_windows(const std::string& title, pid_t pid, std::size_t count) {
        std::vector<WindowId> windows;
        wait_until([&] { return (windows = desktop().find_windows(title, pid)).size() >= count; },
                   patience, milliseconds(100));
        return windows;
    }

    int started_ = 0;
};

// A picture of COLUMNS x ROWS cells, a fifth of them live, as a ".lif" file: saved again, it is
// far larger than the file size limit of the test below.
void write_soup(const fs::path& path, int columns, int rows) {
    std::ofstream out(path, std::ios::binary);
    out << "#N Soup\r\n#P\r\n";
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x)
            out << ((x * 7 + y * 13) % 5 == 0 ? '*' : '.');
        out << "\r\n";
    }
}

// Saving over a file with S under a file size limit smaller than the pattern: the save fails
// with its message, the old file stays whole, no temporary file is left, and the pattern is
// still on the screen and in the program, which ends normally with Q.
TEST_F(LimitsE2eTest, ASaveBeyondTheFileSizeLimitSaysSoAndKeepsTheOldFileAndThePlane) {
    start_window_manager(WindowManagerKind::openbox);
    const fs::path soup = work_directory() / "soup.lif";
    write_soup(soup, 150, 150);
    const fs::path kept = work_directory() / "kept.lif";
    std::ofstream(kept, std::ios::binary) << "previous";
    ChildProcess& morvel = start_morvel({soup.string()}, {{RLIMIT_FSIZE, 8192}});
    const WindowId window = desktop().wait_for_window(morvel_title, morvel.pid());
    ASSERT_TRUE(desktop().wait_for_title(window, "Morvel - Soup")) << desktop().title(window);
    const Image loaded = desktop().wait_for_screen(
        window, "loaded", [](const Image& shot) { return shot.count(cell_red) > 10000; });
    const long red_before = loaded.count(cell_red);

    desktop().focus(window);
    const std::size_t windows_before = desktop().find_windows(".*", morvel.pid()).size();
    desktop().key({"S"});
    const WindowId chooser = desktop().wait_for_window("^Save life pattern$", morvel.pid());
    desktop().focus(chooser);
    desktop().key({"ctrl+a"});
    desktop().type(kept.string());
    desktop().key({"Return"});
    // The chooser asks before replacing the file; its box has the chooser's caption too.
    const std::vector<WindowId> asking = wait_for_windows("^Save life pattern$", morvel.pid(), 2);
    ASSERT_EQ(asking.size(), 2u);
    desktop().screenshot(Desktop::root_window, "replace-prompt");
    desktop().key({"Return"});
    ASSERT_TRUE(desktop().wait_for_no_window("^Save life pattern$", morvel.pid()));

    // The failure's message box (captioned with nothing).
    EXPECT_EQ(wait_for_windows(".*", morvel.pid(), windows_before + 1).size(), windows_before + 1);
    std::string text;
    desktop().wait_for_screen(Desktop::root_window, "save-failed", [&](const Image& screen) {
        text = desktop().read_text(screen, Rect{0, 0, screen.width(), screen.height()},
                                   "save-failed", Desktop::TextLayout::block);
        std::erase_if(text, [](char c) { return c == ' ' || c == '\n'; });
        return text.find("Unabletosavefile") != std::string::npos;
    });
    EXPECT_NE(text.find("Unabletosavefile"), std::string::npos) << text;
    EXPECT_TRUE(morvel.running()) << "the save ended the program";
    EXPECT_EQ(read_file(kept), "previous");
    EXPECT_EQ(names_in(work_directory()), (std::set<std::string>{"kept.lif", "soup.lif"}))
        << "a temporary file was left behind";

    desktop().key({"Return"});
    EXPECT_TRUE(wait_until(
        [&] { return desktop().find_windows(".*", morvel.pid()).size() == windows_before; },
        patience, milliseconds(100)))
        << "the message box stayed";
    EXPECT_EQ(desktop().title(window), "Morvel - Soup");
    desktop().focus(window);
    const Image after = desktop().screenshot(window, "after-the-failed-save");
    EXPECT_EQ(after.count(cell_red), red_before) << "the plane was lost";
    desktop().key({"Q"});
    EXPECT_EQ(morvel.wait_for_exit(patience), exit_code(0));
    EXPECT_EQ(read_file(kept), "previous");
}

// A named pipe at the settings path, with no writer ever: the window appears with the default
// settings, Q ends the program, and the pipe is still a pipe.
TEST_F(LimitsE2eTest, APipeAtTheSettingsPathNeitherHangsTheStartNorIsReplaced) {
    start_window_manager(WindowManagerKind::openbox);
    fs::create_directories(settings_file().parent_path());
    ASSERT_EQ(mkfifo(settings_file().c_str(), 0600), 0);
    ChildProcess& morvel = start_morvel();
    const WindowId window = desktop().wait_for_window(morvel_title, morvel.pid());
    desktop().wait_for_screen(window, "started-with-a-pipe", [](const Image& shot) {
        return shot.count(Color{255, 255, 255}) > 10000;  // the default white background
    });
    desktop().focus(window);
    desktop().key({"Q"});
    EXPECT_EQ(morvel.wait_for_exit(patience), exit_code(0));
    EXPECT_TRUE(fs::is_fifo(settings_file()));
    EXPECT_EQ(names_in(settings_file().parent_path()), (std::set<std::string>{"morvel.ini"}));
}

// A settings file grown by hand to a comment line of 15 MB and 2000 numbered comment keys: the
// window appears and Q ends the program within the test's patience, and the long line is kept.
TEST_F(LimitsE2eTest, ABigSettingsFileStartsAndEndsTheProgramInBoundedTime) {
    start_window_manager(WindowManagerKind::openbox);
    fs::create_directories(settings_file().parent_path());
    const std::string long_line = ";" + std::string(15'000'000, 'x');
    {
        std::ofstream out(settings_file(), std::ios::binary);
        out << long_line << "\r\n[File]\r\n";
        for (int i = 1; i <= 2000; ++i)
            out << "Comment" << i << "=line " << i << "\r\n";
    }
    const Clock::time_point start = Clock::now();
    ChildProcess& morvel = start_morvel();
    const WindowId window = desktop().wait_for_window(morvel_title, morvel.pid());
    const double to_window = seconds_since(start);
    desktop().screenshot(window, "started-with-a-big-file");
    desktop().focus(window);
    const Clock::time_point quit = Clock::now();
    desktop().key({"Q"});
    EXPECT_EQ(morvel.wait_for_exit(patience), exit_code(0));
    std::printf("window after %.2f s, ended %.2f s after Q\n", to_window, seconds_since(quit));
    std::ifstream in(settings_file(), std::ios::binary);
    std::string first_line;
    std::getline(in, first_line);
    EXPECT_EQ(first_line, long_line + "\r");
}

// Address-space limits (what ulimit -v sets) from where the window system can barely start to
// where it runs (below 150 MB the libraries themselves fail as they load, or abort). At each the
// program either ends by itself with its message and status 1, because the window system could
// not start a thread it needs, or shows its window and ends with Q; it never hangs.
TEST_F(LimitsE2eTest, UnderAnAddressSpaceLimitTheProgramEndsWithAMessageOrWithQ) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer cannot run under an address-space limit";
#endif
    start_window_manager(WindowManagerKind::openbox);
    for (const rlim_t megabytes : {150, 300, 500, 550, 600, 650}) {
        SCOPED_TRACE(std::to_string(megabytes) + " MB");
        ChildProcess& morvel = start_morvel({}, {{RLIMIT_AS, megabytes << 20}});
        std::vector<WindowId> windows;
        wait_until(
            [&] {
                return !morvel.running() ||
                       !(windows = desktop().find_windows(morvel_title, morvel.pid())).empty();
            },
            patience, milliseconds(100));
        if (!morvel.running()) {
            EXPECT_EQ(morvel.wait_for_exit(milliseconds(0)), exit_code(1));
            EXPECT_NE(
                errors_of_last().find("morvel: the window system cannot start: QThread::start: "
                                      "Thread creation error"),
                std::string::npos)
                << errors_of_last();
            std::printf("%lu MB: ended by itself with its message\n",
                        static_cast<unsigned long>(megabytes));
            continue;
        }
        ASSERT_FALSE(windows.empty()) << "neither a window nor an end";
        desktop().wait_for_screen(windows.front(), "limit-" + std::to_string(megabytes),
                                  [](const Image& shot) {
                                      return shot.count(Color{255, 255, 255}) > 10000;
                                  });
        desktop().focus(windows.front());
        desktop().key({"Q"});
        EXPECT_EQ(morvel.wait_for_exit(patience), exit_code(0)) << errors_of_last();
        std::printf("%lu MB: ran and ended with Q\n", static_cast<unsigned long>(megabytes));
    }
}

}  // namespace
}  // namespace e2e
