// The Status line as the user reads it: after every kind of change to the plane it shows the
// plane's own counts, whichever window the change repainted.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/benchmark_dialog.h"
#include "app/command_ids.h"
#include "display/display_state.h"
#include "engine/life_plane.h"
#include "program_fixture.h"

namespace morvel::testing_support {
namespace {

namespace fs = std::filesystem;

// The newest text drawn in the Status window.
std::string status_text(const platform::HeadlessBackend& backend) {
    const auto& log = backend.text_log();
    for (auto it = log.rbegin(); it != log.rend(); ++it) {
        if (it->window == status_hwnd)
            return it->text;
    }
    return "";
}

// What the line says for the plane as it is (View Cellcount on).
std::string counts_of_plane() {
    char text[100];
    std::snprintf(text, sizeof text, "Generations: %6lu, Boxes: %6lu, Cells: %7lu ",
                  static_cast<unsigned long>(generation_count),
                  static_cast<unsigned long>(box_count), static_cast<unsigned long>(cell_count));
    return text;
}

using StatusLineTest = ProgramTest;

TEST_F(StatusLineTest, ShowsThePlanesCountsAfterEveryChangeToThePlane) {
    const fs::path pattern =
        fs::temp_directory_path() / ("morvel-status-line-" + std::to_string(::getpid()) + ".lif");
    std::ofstream(pattern, std::ios::binary) << "#R 0 0\r\n1 0\r\n2 1\r\n0 2\r\n1 2\r\n2 2\r\n";
    backend.answer_file_dialog({pattern.string(), 1, {}});

    struct Change {
        const char* name;
        std::vector<Step> steps;
    };
    const auto click_cell = [](int column, int row) {
        return Step([=](platform::HeadlessBackend& b) {
            b.click(main_hwnd, POINT{column * 4 + 2, row * 4 + 2});
        });
    };
    std::vector<Change> changes;
    changes.push_back({"Randomize", {menu(command::randomize)}});
    changes.push_back({"a cell drawn", {click_cell(100, 80)}});
    // Later than a double click would be: the main window's class asks for double clicks.
    changes.push_back({"a cell erased", {wait(1000), click_cell(100, 80)}});
    changes.push_back({"Single", {menu(command::single)}});
    changes.push_back({"Clear", {menu(command::clear)}});
    changes.push_back({"Open", {menu(command::open)}});
    changes.push_back(
        {"a Benchmark of 25 generations",
         {menu(command::benchmark), Step([](platform::HeadlessBackend& b) {
              b.set_control_text(b.dialog(), benchmark_control::generations, "25");
              b.click_control(b.dialog(), benchmark_control::go);
          }),
          Step([](platform::HeadlessBackend& b) { b.click_control(b.dialog(), IDCANCEL); })}});

    // Each change changes a count, so the line must change with it too.
    std::string before;
    std::vector<Step> steps{menu(command::view_cellcount),
                            at_idle([&] { before = status_text(backend); })};
    for (const Change& change : changes) {
        steps.insert(steps.end(), change.steps.begin(), change.steps.end());
        steps.push_back(at_idle([&, name = change.name] {
            SCOPED_TRACE(name);
            const std::string shown = status_text(backend);
            EXPECT_EQ(shown, counts_of_plane());
            EXPECT_NE(shown, before);
            before = shown;
        }));
    }
    EXPECT_EQ(run(std::move(steps)), 0);
    fs::remove(pattern);
}

}  // namespace
}  // namespace morvel::testing_support
