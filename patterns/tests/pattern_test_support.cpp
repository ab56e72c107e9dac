/*
 * Supplies the helpers and the fixture behind the pattern tests. SetUp brings plane, globals,
 * view, clock and scratch directory to a known state, and TearDown puts the globals back and
 * removes the directory. The cell and file helpers report failures through GoogleTest assertions,
 * which end only the helper itself, so the calling test runs on.
 */
#include "patterns/tests/pattern_test_support.h"

#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <sstream>

#include "base/replace_file.h"
#include "engine/box.h"
#include "engine/life_plane.h"
#include "engine/rule_tables.h"
#include "engine/view_state.h"
#include "patterns/pattern_info.h"
#include "patterns/patterns_state.h"
#include "patterns/save_date.h"

namespace morvel::testing {

// For example, {(5, 9), (7, 8)} becomes {(0, 1), (2, 0)}. An empty set stays empty, as the second
// loop then never uses the UINT32_MAX start values.
Cells normalised(const Cells& cells) {
    uint32_t min_x = UINT32_MAX;
    uint32_t min_y = UINT32_MAX;
    for (const Cell& cell : cells) {
        min_x = std::min(min_x, cell.first);
        min_y = std::min(min_y, cell.second);
    }
    Cells moved;
    for (const Cell& cell : cells) {
        moved.insert({cell.first - min_x, cell.second - min_y});
    }
    return moved;
}

// Adds to whatever is already live, in the set's order: by column, then by row. The first cell
// that cannot be set ends the loop.
void set_cells(const Cells& cells) {
    for (const Cell& cell : cells) {
        ASSERT_EQ(set_cell(cell.first, cell.second), 0);
    }
}

// Binary mode keeps CR LF pairs intact. A file that cannot be opened reads as an empty string.
std::string read_file(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

void write_file(const std::filesystem::path& path, const std::string& content) {
    std::ofstream stream(path, std::ios::binary);
    stream << content;
    ASSERT_TRUE(stream.good()) << path;
}

std::tm fixed_save_time() {
    std::tm time{};
    time.tm_year = 1994 - 1900;
    time.tm_mon = 0;
    time.tm_mday = 3;
    time.tm_wday = 1;
    time.tm_hour = 10;
    time.tm_min = 20;
    time.tm_sec = 30;
    return time;
}

Watchdog::Watchdog(unsigned seconds) {
    // Only write and _exit are called, because a signal handler may use just async-signal-safe
    // functions. A process has a single alarm, so a second Watchdog would replace the time of the
    // first.
    std::signal(SIGALRM, [](int) {
        constexpr const char message[] = "\nthe test hung: the watchdog's alarm went off\n";
        [[maybe_unused]] const auto written = ::write(2, message, sizeof message - 1);
        _exit(1);
    });
    alarm(seconds);
}

Watchdog::~Watchdog() {
    alarm(0);
}

void PatternTest::SetUp() {
    PlaneTest::SetUp();
    // The reset must come before the owner and comments are set, as it would overwrite them and
    // the clock source.
    reset_patterns_globals();
    view_x = view_column;
    view_y = view_row;
    assign_bounded(file_owner, file_owner_size, "lab", 3);
    file_comments[0] = '\0';
    set_local_time_source(fixed_save_time);
    // mkdtemp replaces the X's in place, so it needs a writable buffer that outlives the call.
    std::string name = (std::filesystem::temp_directory_path() / "morvel-patterns-XXXXXX").string();
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    directory = name;
}

void PatternTest::TearDown() {
    std::error_code ignored;
    // Gives the owner full rights again, since a directory without them could not be emptied.
    std::filesystem::permissions(directory, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(directory, ignored);
    reset_patterns_globals();
    set_before_replace_hook(nullptr);
    PlaneTest::TearDown();
}

std::string PatternTest::write(const std::string& name, const std::string& content) {
    write_file(directory / name, content);
    return path(name);
}

}  // namespace morvel::testing
