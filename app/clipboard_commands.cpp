// Copy and Paste: the whole pattern to the clipboard as RLE, and a pattern from the clipboard in
// any format Open reads, placed with its middle on the cell under the mouse.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "app/edit_history.h"
#include "app/live_cell_bounds.h"
#include "app/main_window.h"
#include "engine/engine_ui.h"
#include "engine/life_plane.h"
#include "engine/plane_operations.h"
#include "engine/plane_state.h"
#include "engine/rule_tables.h"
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

std::string unreadable_clipboard_message(const PatternLoad& load) {
    std::string text = no_pattern_message;
    if (load.format != PatternFormat::lif) {
        text += "\n";
        if (load.error.line != 0) {
            text += "Line " + std::to_string(load.error.line) + ": ";
        }
        text += describe_refusal(load.error);
    }
    return text;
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

// The pattern is read twice: once on an empty plane, to find its middle, then onto the plane
// where it goes. A text that cannot be read leaves the plane, the rule and the texts as they
// were. A pattern pasted on a plane with live cells keeps the plane's rule, texts and title.
void MainWindow::paste_command() {
    const std::optional<std::string> text = clipboard_text(hwnd);
    if (!text || text->empty()) {
        MessageBox(hwnd, "The clipboard holds no text", "Morvel", MB_OK);
        return;
    }
    const POINT point = zoom_point();
    const std::uint32_t target_x =
        view_x + static_cast<std::uint32_t>(shift_down(point.x, scale_shift - 1));
    const std::uint32_t target_y =
        view_y + static_cast<std::uint32_t>(shift_down(point.y, scale_shift - 1));

    EditState before = capture_edit_state();
    const bool onto_empty_plane = !plane_has_live_cells();
    clear_plane();
    PatternLoad load;
    bool read = load_pattern_text(*text, clipboard_name, target_x, target_y, load);
    const std::optional<Middle> middle = middle_of_live_cells(target_x, target_y);
    restore_edit_state(before);
    // Any text reads as ".lif" text; one that gives no live cell is no pattern.
    if (read && !middle) {
        mark_all_changed(1);
        MessageBox(hwnd, no_pattern_message, "Morvel", MB_OK);
        return;
    }
    if (read) {
        read = load_pattern_text(*text, clipboard_name,
                                 target_x - static_cast<std::uint32_t>(middle->x),
                                 target_y - static_cast<std::uint32_t>(middle->y), load);
    }
    if (!read) {
        restore_edit_state(before);
        mark_all_changed(1);
        if (load.error.failure != PatternReadFailure::out_of_memory) {
            MessageBox(hwnd, unreadable_clipboard_message(load).c_str(), "Morvel", MB_OK);
        }
        return;
    }
    if (onto_empty_plane) {
        SetWindowText(hwnd, loaded_pattern_title(load, clipboard_name).c_str());
    } else {
        restore_rule_colours_and_texts(before);
    }
    edit_history.record(std::move(before));
    update_edit_menu();
    mark_all_changed(1);
}

}  // namespace morvel
