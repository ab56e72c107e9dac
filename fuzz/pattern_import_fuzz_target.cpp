// Fuzz target of the readers of RLE, plaintext, Life 1.06 and Life 1.05 files. A refused file must
// change nothing at all; a file read must have placed cells that the RLE writer writes and the
// reader reads back as the same cells under the same rule. Any difference aborts. Content in
// Morvel's own format is left to the pattern reader's target.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "engine/engine_ui.h"
#include "engine/life_plane.h"
#include "engine/plane_operations.h"
#include "engine/rule_tables.h"
#include "fuzz/fuzz_support.h"
#include "patterns/life_rule.h"
#include "patterns/load_pattern.h"
#include "patterns/pattern_format.h"
#include "patterns/patterns_state.h"
#include "patterns/rle_writer.h"

namespace morvel {
namespace {

using fuzz::Cell;
using fuzz::check;
using fuzz::live_cells;

constexpr uint32_t x_offset = 4294967000u;  // near the plane's edge, so that wrapping is tried
constexpr uint32_t y_offset = 123456789u;
constexpr LifeRule conway{1u << 3, (1u << 2) | (1u << 3)};

// The cells moved so that the smallest column and row (as unsigned numbers) are 0, as the RLE
// writer measures its picture.
std::set<Cell> normalised(const std::set<Cell>& cells) {
    uint32_t min_x = UINT32_MAX;
    uint32_t min_y = UINT32_MAX;
    for (const Cell& cell : cells) {
        min_x = cell.first < min_x ? cell.first : min_x;
        min_y = cell.second < min_y ? cell.second : min_y;
    }
    std::set<Cell> moved;
    for (const Cell& cell : cells) {
        moved.insert({cell.first - min_x, cell.second - min_y});
    }
    return moved;
}

std::string written_rle() {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* stream = open_memstream(&buffer, &size);
    check(stream != nullptr, "memory stream opens");
    check(write_rle(stream), "RLE written");
    check(std::fclose(stream) == 0, "memory stream closes");
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

}  // namespace
}  // namespace morvel

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace morvel;
    fuzz::set_up_once();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (detect_pattern_format(input) == PatternFormat::lif) {
        return 0;
    }
    clear_plane();
    apply_life_rule(conway);
    std::strcpy(file_description, "before");
    std::strcpy(file_comments, "kept");
    PatternReadLimits limits;
    limits.max_imported_cells = 1u << 16;
    PatternLoad load;
    if (!load_pattern_text(input, "input", x_offset, y_offset, load, limits)) {
        check(box_list == nullptr, "a refused file places no cell");
        check(std::strcmp(file_description, "before") == 0, "a refused file keeps the name");
        check(std::strcmp(file_comments, "kept") == 0, "a refused file keeps the comments");
        check(current_life_rule() == conway, "a refused file keeps the rule");
        check(!load.rule.has_value(), "a refused file reports no rule");
        check(load.error.failure != PatternReadFailure::none, "a refusal says why");
        check(!describe_read_error(load.error).empty(), "a refusal has a message");
        return 0;
    }
    check(std::strlen(file_description) < file_description_size, "description within capacity");
    check(std::strlen(file_comments) < file_comments_size, "comments within capacity");
    check(current_life_rule() == load.rule.value_or(conway), "the file's rule is the rule");
    const std::set<Cell> original = live_cells();
    check(original.size() <= limits.max_imported_cells, "cells within the limit");

    const std::string text = written_rle();
    clear_plane();
    apply_life_rule(conway);
    // Placed with its middle where the written picture has it, so that its cells come back at
    // the picture's own coordinates.
    CheckedPattern reread;
    PatternReadError error;
    check(check_pattern_text(text, "written", reread, error), "written RLE reads back");
    check(reread.format == PatternFormat::rle, "written RLE is told as RLE");
    check(place_pattern(reread, static_cast<uint32_t>(reread.middle_x),
                        static_cast<uint32_t>(reread.middle_y), error),
          "written RLE is placed");
    check(current_life_rule() == load.rule.value_or(conway), "written RLE keeps the rule");
    check(live_cells() == normalised(original), "written RLE reads back as the same cells");
    return 0;
}
