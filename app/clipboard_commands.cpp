// Copy and Paste: the whole pattern to the clipboard as RLE, and a pattern from the clipboard in
// any format Open reads, placed with its middle on the cell under the mouse.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "app/app_state.h"
#include "app/edit_history.h"
#include "app/live_cell_bounds.h"
#include "app/main_window.h"
#include "engine/life_plane.h"
#include "engine/plane_operations.h"
#include "engine/plane_state.h"
#include "engine/rule_tables.h"
#include "engine/view_state.h"
#include "patterns/load_pattern.h"
#include "patterns/rle_writer.h"
#include "platform/windows_api.h"

namespace morvel {
namespace {

// Names the clipboard in messages, and in the title of a pattern pasted on an empty plane.
constexpr const char* clipboard_name = "Clipboard";

std::optional<std::string> clipboard_text(HWND window) {
    if (!OpenClipboard(window)) {
        return std::nullopt;
    }
    std::optional<std::string> text;
    if (const char* data = GetClipboardData(CF_TEXT)) {
        text = data;
    }
    CloseClipboard();
    return text;
}

// The plane as RLE, or nothing when it cannot be written.
std::optional<std::string> plane_as_rle() {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* stream = open_memstream(&buffer, &size);
    if (stream == nullptr) {
        return std::nullopt;
    }
    const bool written = write_rle(stream);
    const bool closed = std::fclose(stream) == 0;
    std::optional<std::string> text;
    if (written && closed && buffer != nullptr) {
        text = std::string(buffer, size);
    }
    std::free(buffer);
    return text;
}

bool plane_has_live_cells() {
    for (const Box* box = box_list; box != nullptr; box = box->list_next) {
        if ((box->cells[0] | box->cells[1]) != 0) {
            return true;
        }
    }
    return false;
}

// The middle of the live cells' bounding box, as offsets from (x, y); none when no cell is live.
struct Middle {
    std::int64_t x = 0;
    std::int64_t y = 0;
};

std::optional<Middle> middle_of_live_cells(std::uint32_t x, std::uint32_t y) {
    const std::optional<CellBounds> bounds = live_cell_bounds(x, y);
    if (!bounds) {
        return std::nullopt;
    }
    return Middle{(bounds->left + bounds->right) / 2, (bounds->top + bounds->bottom) / 2};
}

constexpr const char* no_pattern_message = "The clipboard holds no pattern that can be read";

// As Open says it of a file: the line and what is wrong with it, or why the text was refused.
std::string unreadable_clipboard_message(const PatternReadError& error) {
    return std::string(no_pattern_message) + "\n" + describe_read_error_by_line(error);
}

}  // namespace

void MainWindow::copy_command() {
    const std::optional<std::string> text = plane_as_rle();
    if (!text || !OpenClipboard(hwnd)) {
        MessageBox(hwnd, "Unable to copy the pattern to the clipboard", "Morvel", MB_OK);
        return;
    }
    EmptyClipboard();
    SetClipboardData(CF_TEXT, text->c_str());
    CloseClipboard();
}

// The text is checked whole first, so that one that is no pattern changes nothing. The formats
// shared on the web are placed with their middle on the cell; a ".lif" text places its blocks
// from the cell it is given, so it is placed once on an empty plane to find its middle. A
// pattern pasted on a plane with live cells keeps the plane's rule, texts and title.
void MainWindow::paste_command() {
    const std::optional<std::string> text = clipboard_text(hwnd);
    if (!text || text->empty()) {
        MessageBox(hwnd, "The clipboard holds no text", "Morvel", MB_OK);
        return;
    }
    CheckedPattern pattern;
    PatternReadError error;
    if (!check_pattern_text(*text, clipboard_name, pattern, error)) {
        MessageBox(hwnd, unreadable_clipboard_message(error).c_str(), "Morvel", MB_OK);
        return;
    }
    const POINT point = zoom_point();
    std::uint32_t target_x =
        view_x + static_cast<std::uint32_t>(shift_down(point.x, scale_shift - 1));
    std::uint32_t target_y =
        view_y + static_cast<std::uint32_t>(shift_down(point.y, scale_shift - 1));

    EditState before = capture_edit_state();
    const bool onto_empty_plane = !plane_has_live_cells();
    std::optional<Middle> middle = Middle{};
    if (pattern.format == PatternFormat::lif) {
        clear_plane();
        const bool placed = place_pattern(pattern, target_x, target_y, error);
        middle = middle_of_live_cells(target_x, target_y);
        restore_edit_state(before);
        if (!placed) {
            mark_all_changed(1);
            if (error.failure != PatternReadFailure::out_of_memory) {
                MessageBox(hwnd, unreadable_clipboard_message(error).c_str(), "Morvel", MB_OK);
            }
            return;
        }
    } else if (pattern.cells == 0) {
        middle.reset();
    }
    if (!middle) {
        mark_all_changed(1);
        MessageBox(hwnd, no_pattern_message, "Morvel", MB_OK);
        return;
    }
    target_x -= static_cast<std::uint32_t>(middle->x);
    target_y -= static_cast<std::uint32_t>(middle->y);
    if (!place_pattern(pattern, target_x, target_y, error)) {
        // What a box that could not be had left half placed goes; the failure has been told.
        restore_edit_state(before);
        mark_all_changed(1);
        if (error.failure != PatternReadFailure::out_of_memory) {
            MessageBox(hwnd, unreadable_clipboard_message(error).c_str(), "Morvel", MB_OK);
        }
        return;
    }
    if (onto_empty_plane) {
        PatternLoad load;
        load.rule = pattern_rule(pattern);
        SetWindowText(hwnd, loaded_pattern_title(load, clipboard_name).c_str());
    } else {
        restore_rule_colours_and_texts(before);
    }
    edit_history.record(std::move(before));
    update_edit_menu();
    mark_all_changed(1);
}

}  // namespace morvel
