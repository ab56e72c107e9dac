#pragma once
// What the pattern tests share: a plane fixture with a scratch directory, the live cells of the
// plane as a set, and a fixed clock.

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <set>
#include <string>
#include <utility>

#include "engine/tests/plane_checker.h"
#include "engine/tests/plane_fixture.h"

namespace morvel::testing {

using Cells = std::set<Cell>;
// The cells moved so that the smallest column and the smallest row are 0.
Cells normalised(const Cells& cells);
void set_cells(const Cells& cells);

std::string read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, const std::string& content);

// Monday 3 January 1994, 10:20:30.
std::tm fixed_save_time();

// Ends the test program with a message when a test hangs (a read that blocks or never ends), so
// that the hang fails the run instead of stalling it.
class Watchdog {
  public:
    explicit Watchdog(unsigned seconds = 120);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;
};

// A plane test with an empty scratch directory, removed afterwards, the view at (5000, 7000),
// the pattern texts reset and the clock fixed.
class PatternTest : public PlaneTest {
  public:
    static constexpr uint32_t view_column = 5000;
    static constexpr uint32_t view_row = 7000;

  protected:
    void SetUp() override;
    void TearDown() override;

    // Writes `content` to `name` in the scratch directory and returns its path.
    std::string write(const std::string& name, const std::string& content);
    std::string path(const std::string& name) const { return (directory / name).string(); }

    std::filesystem::path directory;
};

}  // namespace morvel::testing
