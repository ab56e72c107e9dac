/*
 * Turns the set of live cells into RLE text. The cells are gathered through a callback and sorted
 * into rows, which yields both the bounding box for the header and the order in which runs are
 * written. Header lines go straight to a LineSink, while runs pass through RleItems, which packs
 * them into lines for the same sink. The sink's finish() gives the result at the end.
 */
#include "patterns/rle_writer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "patterns/life_rule.h"
#include "patterns/line_sink.h"
#include "patterns/live_cells.h"
#include "patterns/patterns_state.h"

namespace morvel {
namespace {

struct RowCell {
    uint32_t y;
    uint32_t x;
    // Row before column: write_rle needs the cells of a row side by side, and takes the height
    // from the first and last cell.
    bool operator<(const RowCell& other) const { return y != other.y ? y < other.y : x < other.x; }
};

// Gathers the items of the cell lines and breaks them into lines of at most max_rle_line.
class RleItems {
  public:
    explicit RleItems(LineSink& sink) : sink_(sink) {}

    // A zero count writes nothing, so callers may pass an empty gap; a count of 1 is left out,
    // giving "o" but "3o".
    void add(uint64_t count, char tag) {
        if (count == 0) {
            return;
        }
        std::string item = count == 1 ? std::string() : std::to_string(count);
        item += tag;
        // An item moves whole to the next line, so a number is never parted from its tag.
        if (line_.size() + item.size() > max_rle_line) {
            sink_.line(line_);
            line_.clear();
        }
        line_ += item;
    }
    void finish() {
        if (line_.size() + 1 > max_rle_line) {
            sink_.line(line_);
            line_.clear();
        }
        sink_.line(line_ + "!");
    }

  private:
    LineSink& sink_;
    std::string line_;
};

void write_comments(LineSink& sink) {
    std::string_view rest = file_comments;
    if (rest.empty()) {
        return;
    }
    while (true) {
        // Without a further CR LF, end is npos and substr takes all that remains.
        const std::size_t end = rest.find("\r\n");
        sink.line("#C " + std::string(rest.substr(0, end)));
        if (end == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(end + 2);
    }
}

}  // namespace

bool write_rle(std::FILE* stream) {
    std::vector<RowCell> cells;
    for_each_live_cell([&cells](uint32_t x, uint32_t y) { cells.push_back({y, x}); });
    std::sort(cells.begin(), cells.end());
    uint32_t min_x = UINT32_MAX;
    uint32_t max_x = 0;
    for (const RowCell& cell : cells) {
        min_x = std::min(min_x, cell.x);
        max_x = std::max(max_x, cell.x);
    }
    // Widened before adding 1: columns 0 to 4294967295 give 4294967296, which would wrap to 0 in
    // 32 bits.
    const uint64_t width = cells.empty() ? 0 : uint64_t{max_x - min_x} + 1;
    const uint64_t height = cells.empty() ? 0 : uint64_t{cells.back().y - cells.front().y} + 1;

    LineSink sink(stream);
    if (file_description[0] != '\0') {
        sink.line(std::string("#N ") + file_description);
    }
    if (file_owner[0] != '\0') {
        sink.line(std::string("#O ") + file_owner);
    }
    write_comments(sink);
    sink.line("x = " + std::to_string(width) + ", y = " + std::to_string(height) +
              ", rule = " + life_rule_notation(current_life_rule()));
    RleItems items(sink);
    std::size_t i = 0;
    while (i < cells.size()) {
        const uint32_t y = cells[i].y;
        if (i > 0) {
            // Empty rows fold into the count: going from row 3 to row 6 writes "3$".
            items.add(uint64_t{y - cells[i - 1].y}, '$');
        }
        // Live offsets 0, 2 and 3 become "ob2o"; dead cells after the last run are not written.
        uint64_t column = 0;  // from min_x
        while (i < cells.size() && cells[i].y == y) {
            const uint64_t first = cells[i].x - min_x;
            uint64_t length = 0;
            while (i < cells.size() && cells[i].y == y && cells[i].x - min_x == first + length) {
                ++length;
                ++i;
            }
            items.add(first - column, 'b');
            items.add(length, 'o');
            column = first + length;
        }
    }
    items.finish();
    return sink.finish();
}

ReplaceResult write_rle_file(const char* path) {
    return write_file_replacing(path, [](std::FILE* stream) { return write_rle(stream); });
}

}  // namespace morvel
