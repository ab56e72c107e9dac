// Fuzz target of the pattern reader: reads the input as a pattern file, then checks that the
// writer's file of the resulting plane reads back as the same cells, moved only as the format
// says (a coordinate list to the view's corner, a picture to the offsets, lower by the lines
// before its first row). Any difference aborts.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <utility>

#include "engine/life_plane.h"
#include "engine/plane_operations.h"
#include "engine/rule_tables.h"
#include "engine/view_state.h"
#include "fuzz/fuzz_support.h"
#include "patterns/pattern_reader.h"
#include "patterns/pattern_writer.h"
#include "patterns/patterns_state.h"

namespace morvel {
namespace {

using fuzz::Cell;
using fuzz::check;
using fuzz::live_cells;

constexpr uint32_t x_offset = 4294967000u;  // near the plane's edge, so that wrapping is tried
constexpr uint32_t y_offset = 123456789u;

std::string scratch_directory;

void remove_scratch() {
    unlink((scratch_directory + "/input.lif").c_str());
    unlink((scratch_directory + "/output.lif").c_str());
    rmdir(scratch_directory.c_str());
}

// The input is read from a file of its own directory, so that its includes look there.
void make_scratch_once() {
    if (!scratch_directory.empty()) {
        return;
    }
    char name[] = "/tmp/morvel-fuzz-XXXXXX";
    if (mkdtemp(name) == nullptr) {
        std::abort();
    }
    scratch_directory = name;
    std::atexit(remove_scratch);
}

bool write_whole_file(const std::string& path, const uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

// Lines before the "#P" line of a written file, or -1 when it is a coordinate list.
long lines_before_picture(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    check(file != nullptr, "written file reopens");
    long lines = 0;
    char line[600];
    long found = -1;
    while (std::fgets(line, sizeof line, file) != nullptr) {
        if (std::strcmp(line, "#P\r\n") == 0) {
            found = lines;
            break;
        }
        ++lines;
    }
    std::fclose(file);
    return found;
}

}  // namespace
}  // namespace morvel

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace morvel;
    fuzz::set_up_once();
    make_scratch_once();
    clear_plane();
    const std::string input = scratch_directory + "/input.lif";
    const std::string output = scratch_directory + "/output.lif";
    if (!write_whole_file(input, data, size)) {
        return 0;
    }
    const bool read = read_pattern(input.c_str(), x_offset, y_offset);
    check(std::strlen(file_description) < file_description_size, "description within capacity");
    check(std::strlen(file_owner) < file_owner_size, "owner within capacity");
    check(std::strlen(file_comments) < file_comments_size, "comments within capacity");
    if (!read) {
        // Every file is read whole before a cell is placed (no box limit is set here).
        check(box_list == nullptr, "a refused file places no cell");
        return 0;
    }
    const std::set<Cell> original = live_cells();
    uint32_t min_x = UINT32_MAX;
    uint32_t min_y = UINT32_MAX;
    for (const Cell& cell : original) {
        min_x = cell.first < min_x ? cell.first : min_x;
        min_y = cell.second < min_y ? cell.second : min_y;
    }

    std::FILE* file = std::fopen(output.c_str(), "wb");
    check(file != nullptr, "output file opens");
    check(write_pattern(file, PatternForm::automatic), "pattern written");
    check(std::fclose(file) == 0, "output file closes");

    const long header_lines = lines_before_picture(output);
    clear_plane();
    check(read_pattern(output.c_str(), x_offset, y_offset), "written file reads back");
    const uint32_t corner_x = header_lines < 0 ? view_x : x_offset;
    const uint32_t corner_y =
        header_lines < 0 ? view_y : y_offset + static_cast<uint32_t>(header_lines) + 1;
    std::set<Cell> expected;
    for (const Cell& cell : original) {
        expected.insert({corner_x + (cell.first - min_x), corner_y + (cell.second - min_y)});
    }
    check(live_cells() == expected, "written file reads back as the same cells");
    return 0;
}
