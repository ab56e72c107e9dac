/*
 * Turns the live cells and the global texts into a pattern file and saves it. write_pattern sends
 * the texts to a LineSink first, then measures the bounding box, which settles the form and serves
 * as origin for the cells; write failures surface through the sink's finish. save_pattern wraps
 * the file writers with the user's message and the window title. Saving changes file_owner, since
 * an old date is trimmed from it in place.
 */
#include "patterns/pattern_writer.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "base/replace_file.h"
#include "engine/box.h"
#include "engine/engine_ui.h"
#include "engine/life_plane.h"
#include "patterns/line_sink.h"
#include "patterns/live_cells.h"
#include "patterns/patterns_state.h"
#include "patterns/rle_writer.h"
#include "patterns/save_date.h"

namespace morvel {
namespace {

struct Bounds {
    // The minima start at the top and the maxima at 0, so that the first cell sets all four. With
    // count 0 the box means nothing, and callers check that first.
    uint32_t min_x = UINT32_MAX;
    uint32_t min_y = UINT32_MAX;
    uint32_t max_x = 0;
    uint32_t max_y = 0;
    uint64_t count = 0;

    // Widened before adding 1: columns 0 to UINT32_MAX give 2^32, which 32 bits would turn into 0.
    uint64_t width() const { return uint64_t{max_x - min_x} + 1; }
    uint64_t height() const { return uint64_t{max_y - min_y} + 1; }
};

Bounds live_cell_bounds() {
    Bounds bounds;
    for_each_live_cell([&bounds](uint32_t x, uint32_t y) {
        bounds.min_x = x < bounds.min_x ? x : bounds.min_x;
        bounds.min_y = y < bounds.min_y ? y : bounds.min_y;
        bounds.max_x = x > bounds.max_x ? x : bounds.max_x;
        bounds.max_y = y > bounds.max_y ? y : bounds.max_y;
        ++bounds.count;
    });
    return bounds;
}

// Picture when the bounding box holds at least one live cell in eight. An empty plane has no
// bounding box and gets the (empty) coordinate list.
PatternForm automatic_form(const Bounds& bounds) {
    if (bounds.count == 0 || bounds.width() > max_picture_width) {
        return PatternForm::relative;
    }
    // A 20 by 20 box with 40 cells has area 400, above 320, and becomes a list; with 50 cells the
    // limit is 400 and it stays a picture.
    return bounds.width() * bounds.height() > 8 * bounds.count ? PatternForm::relative
                                                               : PatternForm::picture;
}

void write_comments(LineSink& sink) {
    std::string_view rest(file_comments);
    while (true) {
        const std::size_t end = rest.find('\r');
        std::string_view piece = rest.substr(0, end);
        // The body runs at least once, so an empty comment line still gives a "#C " line. A line
        // of 600 characters goes out as 255, 255 and 90.
        do {
            sink.line(std::string("#C ").append(piece.substr(0, max_comment_piece)));
            piece.remove_prefix(piece.size() < max_comment_piece ? piece.size()
                                                                 : max_comment_piece);
        } while (!piece.empty());
        if (end == std::string_view::npos) {
            return;
        }
        rest.remove_prefix(end + 1);
        if (!rest.empty() && rest.front() == '\n') {
            rest.remove_prefix(1);
        }
    }
}

void append_number(std::string& text, int32_t value) {
    char digits[16];
    // An int32_t takes at most 11 characters, so the conversion cannot fail. to_chars writes no
    // terminator, hence the append by range.
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    text.append(digits, result.ptr);
}

// Coordinates are written as signed 32-bit numbers; the reader takes them modulo 2^32, so even
// a pattern spanning more than half the plane reads back in place.
void write_relative(LineSink& sink, const Bounds& bounds) {
    std::string text;
    for_each_live_cell([&](uint32_t x, uint32_t y) {
        text.clear();
        // The unsigned offset wraps into the signed range: 3000000000 is written as -1294967296.
        append_number(text, static_cast<int32_t>(x - bounds.min_x));
        text.push_back(' ');
        append_number(text, static_cast<int32_t>(y - bounds.min_y));
        sink.line(text);
    });
}

void write_picture(LineSink& sink, const Bounds& bounds) {
    sink.line("#P");
    std::string row;
    for (uint64_t dy = 0; dy < bounds.height(); ++dy) {
        const uint32_t y = bounds.min_y + static_cast<uint32_t>(dy);
        row.assign(bounds.width(), '.');
        const Box* box = nullptr;
        for (uint64_t dx = 0; dx < bounds.width(); ++dx) {
            const uint32_t x = bounds.min_x + static_cast<uint32_t>(dx);
            // The box is looked up again only where x reaches a multiple of 8, and at the row's
            // start, which may lie between two multiples. A null box leaves its columns dead.
            if (dx == 0 || (x & 7) == 0) {
                box = find_box(x, y);
            }
            if (box != nullptr && box_test_bit(box, x - box->x, y - box->y)) {
                row[dx] = '*';
            }
        }
        sink.line(row);
    }
}

}  // namespace

bool write_pattern(std::FILE* stream, PatternForm form) {
    LineSink sink(stream);
    if (file_description[0] != '\0') {
        sink.line(std::string("#N ") + file_description);
    }
    trim_owner_date(file_owner);
    sink.line(std::string("#O ") + file_owner + " " + format_save_date(current_local_time()));
    write_comments(sink);
    const Bounds bounds = live_cell_bounds();
    if (form == PatternForm::automatic) {
        form = automatic_form(bounds);
    }
    if (form == PatternForm::picture && bounds.count > 0) {
        write_picture(sink, bounds);
    } else if (form == PatternForm::picture) {
        // An empty plane has no box to draw, so the picture is its heading alone.
        sink.line("#P");
    } else {
        write_relative(sink, bounds);
    }
    return sink.finish();
}

ReplaceResult write_pattern_file(const char* path) {
    return write_file_replacing(
        path, [](std::FILE* stream) { return write_pattern(stream, PatternForm::automatic); });
}

bool save_pattern(const char* path, SaveFormat format) {
    const ReplaceResult saved =
        format == SaveFormat::rle ? write_rle_file(path) : write_pattern_file(path);
    if (!saved) {
        const UiWindow owner = UiWindow::main;
        engine_ui().message_box(&owner, "Unable to save file", "", MessageIcon::none);
        return false;
    }
    const std::string title =
        std::string("Morvel - ") + (file_description[0] != '\0' ? file_description : path);
    engine_ui().set_title(UiWindow::main, title.c_str());
    return true;
}

void trim_owner_date(char* text) {
    const std::size_t length = std::strlen(text);
    if (length < 25) {
        return;
    }
    // The stamp is 25 characters with its leading blank. Letters and digits go unchecked, and one
    // call removes one stamp.
    const char* tail = text + length - 25;
    const bool is_date = tail[0] == ' ' && tail[4] == ' ' && tail[8] == ' ' && tail[11] == ' ' &&
                         tail[20] == ' ' && tail[14] == ':' && tail[17] == ':';
    if (is_date) {
        text[length - 25] = '\0';
    }
}

}  // namespace morvel
