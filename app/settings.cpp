#include "app/settings.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/benchmark_dialog.h"
#include "app/pattern_paths.h"
#include "app/settings_values.h"
#include "display/blend_table.h"
#include "display/display_state.h"
#include "engine/life_plane.h"
#include "engine/view_state.h"
#include "patterns/pattern_info.h"
#include "patterns/patterns_state.h"
#include "platform/windows_api.h"

namespace morvel {
namespace {

// Room for one value as most keys are read: 254 characters and the terminator.
constexpr int value_size = 255;
// Written nowhere: the value a numbered list's missing key reads as.
constexpr const char* end_marker = "<EMPTY>";
// Keys of a numbered list taken at most: the blend table holds this many colours.
constexpr int max_blend_keys = static_cast<int>(max_blend_colors);
// Keys one save deletes at most from a list: more than this program ever writes (511 comment
// lines fill the comments). A longer list can only be made by hand; what is left of it lies
// beyond the gap where reading a list ends.
constexpr int max_deleted_keys = 512;

constexpr std::int16_t default_scale = 3;
constexpr std::int16_t default_tick_delay = 10;
constexpr long min_col_speed = 1;
constexpr long max_col_speed = 1000;
constexpr long max_tick_delay = 10000;
constexpr std::int16_t cw_usedefault = -32768;
constexpr ScreenRect16 default_main_window_rect{cw_usedefault, 0, 0, 0};
constexpr ScreenRect16 default_boxes_view_rect{100, 100, 200, 200};

std::string numbered_key(const char* key_format, int number) {
    char key[64];
    std::snprintf(key, sizeof key, key_format, number);
    return key;
}

// The value of the key, empty when it is missing or empty.
std::string read_value(const char* section, const char* key, int size = value_size) {
    std::vector<char> buffer(static_cast<std::size_t>(size), '\0');
    GetPrivateProfileString(section, key, "", buffer.data(), size, settings_file);
    return buffer.data();
}

void read_color(const char* section, const char* key, COLORREF& color) {
    color_from_text(read_value(section, key), color);
}

void read_flag(const char* section, const char* key, std::int16_t& flag) {
    const std::string value = read_value(section, key);
    if (!value.empty()) {
        flag = yes_from_text(value) ? 1 : 0;
    }
}

// The key's leading number, if it has one.
bool read_number(const char* section, const char* key, long& number) {
    return read_leading_numbers(read_value(section, key), &number, 1) == 1;
}

std::int16_t to_16_bits(long number) {
    return static_cast<std::int16_t>(std::clamp<long>(number, INT16_MIN, INT16_MAX));
}

// The rectangle's leading numbers replace as many of its fields, left first.
template <class Rect>
void read_rect(const char* section, const char* key, Rect& rect) {
    long numbers[4];
    const std::size_t count = read_leading_numbers(read_value(section, key), numbers, 4);
    std::int16_t* fields[4] = {&rect.left, &rect.top, &rect.right, &rect.bottom};
    for (std::size_t i = 0; i < count; ++i) {
        *fields[i] = to_16_bits(numbers[i]);
    }
}

// A main window with no size, or wholly off the screen, could never be reached: it opens where
// the window system chooses instead.
void keep_reachable(ScreenRect16& rect) {
    if (rect.left == cw_usedefault && rect.top == 0 && rect.right == 0 && rect.bottom == 0) {
        return;
    }
    const long width = long{rect.right} - rect.left;
    const long height = long{rect.bottom} - rect.top;
    const bool sized = width > 0 && height > 0 && width <= INT16_MAX && height <= INT16_MAX;
    const bool on_screen = rect.right > 0 && rect.bottom > 0 &&
                           rect.left < GetSystemMetrics(SM_CXSCREEN) &&
                           rect.top < GetSystemMetrics(SM_CYSCREEN);
    if (!sized || !on_screen) {
        rect = default_main_window_rect;
    }
}

// Calls take(number, value) for the keys 1, 2, ... of the list up to the first missing one,
// while take answers true. A key with an empty value still counts.
template <class Take>
void read_numbered_keys(const char* section, const char* key_format, int size, Take take) {
    std::vector<char> value(static_cast<std::size_t>(size), '\0');
    for (int number = 1;; ++number) {
        GetPrivateProfileString(section, numbered_key(key_format, number).c_str(), end_marker,
                                value.data(), size, settings_file);
        if (std::strcmp(value.data(), end_marker) == 0 || !take(number, value.data())) {
            return;
        }
    }
}

void read_blend_colors() {
    read_numbered_keys("Color", "ColBlend%d", value_size, [](int number, const char* value) {
        if (number == 1) {
            blend_count = 0;
        }
        COLORREF color = RGB(0, 0, 0);
        if (color_from_text(value, color)) {
            append_blend_color(color);
        }
        return number < max_blend_keys;
    });
}

// Each line is read with room for the whole comment text, so that a line longer than any other
// value comes back whole; the lines stop where the text is full.
void read_comment_lines() {
    read_numbered_keys(
        "File", "Comment%d", static_cast<int>(file_comments_size),
        [](int number, const char* line) {
            if (number == 1) {
                file_comments[0] = '\0';
            }
            if (!append_bounded(file_comments, file_comments_size, line, std::strlen(line))) {
                return false;
            }
            // A line end that no longer fits would be cut in half.
            if (std::strlen(file_comments) + 2 >= file_comments_size) {
                return false;
            }
            append_bounded(file_comments, file_comments_size, "\r\n", 2);
            return true;
        });
    const std::size_t length = std::strlen(file_comments);
    if (length >= 2 && std::strcmp(file_comments + length - 2, "\r\n") == 0) {
        file_comments[length - 2] = '\0';
    }
}

void write_value(const char* section, const char* key, const std::string& value) {
    WritePrivateProfileString(section, key, value.c_str(), settings_file);
}

void write_flag(const char* section, const char* key, std::int16_t flag) {
    write_value(section, key, yes_no_text(flag != 0));
}

template <class Rect>
void write_rect(const char* section, const char* key, const Rect& rect) {
    char text[48];
    std::snprintf(text, sizeof text, "%d,%d,%d,%d", rect.left, rect.top, rect.right, rect.bottom);
    write_value(section, key, text);
}

// The lines of the comments as write_comment_lines writes them.
int comment_line_count() {
    int lines = 1;
    for (const char* end = std::strchr(file_comments, '\r'); end;
         end = std::strchr(end + 1, '\r')) {
        ++lines;
    }
    return lines;
}

// One key per line of the comments: the text up to each carriage return (and the line feed
// after it), and the rest after the last one, so an empty text still writes Comment1.
void write_comment_lines() {
    const char* line = file_comments;
    for (int number = 1;; ++number) {
        const char* end = std::strchr(line, '\r');
        const std::size_t length = end ? static_cast<std::size_t>(end - line) : std::strlen(line);
        write_value("File", numbered_key("Comment%d", number).c_str(), std::string(line, length));
        if (!end) {
            return;
        }
        line = end + 1;
        if (*line == '\n') {
            ++line;
        }
    }
}

}  // namespace

void set_default_settings() {
    cell_color = default_cell_color;
    background_color = default_background_color;
    color_advance = 0;
    cells_3d = 0;
    set_default_blend_table();
    main_window_maximized = 0;
    main_window_rect = default_main_window_rect;
    boxes_view_rect = default_boxes_view_rect;
    show_boxes_view = 0;
    scale_shift = default_scale;
    pattern_dir[0] = '\0';
    last_save_file[0] = '\0';
    file_description[0] = '\0';
    assign_bounded(file_owner, file_owner_size, default_file_owner,
                   std::strlen(default_file_owner));
    assign_bounded(file_comments, file_comments_size, default_file_comments,
                   std::strlen(default_file_comments));
    tick_delay = default_tick_delay;
    count_cells = 0;
    benchmark_gens = default_benchmark_gens;
    clear_on_load = 0;
}

void load_settings() {
    // Every key is read from one reading of the file, however large it is.
    const platform::ProfileBatch batch(settings_file);
    set_default_settings();
    long number = 0;

    read_color("Color", "Cell Color", cell_color);
    read_color("Color", "Background Color", background_color);
    read_flag("Color", "Color Advance", color_advance);
    read_flag("Color", "3D Cells", cells_3d);
    read_blend_colors();
    if (read_number("Color", "ColSpeed", number)) {
        col_speed = static_cast<std::uint16_t>(std::clamp(number, min_col_speed, max_col_speed));
    }

    read_flag("Window", "Maximized", main_window_maximized);
    read_rect("Window", "Window", main_window_rect);
    keep_reachable(main_window_rect);
    read_rect("Window", "BoxWindow", boxes_view_rect);
    read_flag("Window", "ShowBoxWindow", show_boxes_view);
    if (read_number("Window", "Scale", number)) {
        scale_shift = number >= smallest_scale && number <= largest_scale
                          ? static_cast<std::int16_t>(number)
                          : default_scale;
    }

    GetPrivateProfileString("Dir", "Pattern Dir", "", pattern_dir, sizeof pattern_dir,
                            settings_file);
    GetPrivateProfileString("Dir", "Last save file", "", last_save_file, sizeof last_save_file,
                            settings_file);

    GetPrivateProfileString("File", "Description", "", file_description, file_description_size,
                            settings_file);
    const std::string owner = read_value("File", "Owner", file_owner_size);
    if (!owner.empty()) {
        assign_bounded(file_owner, file_owner_size, owner.c_str(), owner.size());
    }
    read_comment_lines();

    if (read_number("General", "FrameDelay", number)) {
        tick_delay = static_cast<std::int16_t>(std::clamp(number, 0L, max_tick_delay));
    }
    read_flag("General", "ViewCellCount", count_cells);
    if (read_number("General", "BenchamrkGens", number)) {
        benchmark_gens = number < 1 ? default_benchmark_gens
                                    : static_cast<std::int32_t>(std::min<long>(number, INT32_MAX));
    }
}

void save_settings() {
    // Every change, the deletions of the numbered lists among them, reaches the file in one write.
    const platform::ProfileBatch batch(settings_file);
    write_value("Color", "Cell Color", color_text(cell_color));
    write_value("Color", "Background Color", color_text(background_color));
    write_flag("Color", "Color Advance", color_advance);
    write_flag("Color", "3D Cells", cells_3d);
    // The keys written again keep their places; only those beyond the new list go.
    delete_numbered_keys("Color", "ColBlend%d", blend_count + 1);
    for (unsigned i = 0; i < blend_count; ++i) {
        // The line end after the triplet is cut off by the profile file, which keeps one line
        // per value.
        write_value("Color", numbered_key("ColBlend%d", static_cast<int>(i + 1)).c_str(),
                    color_text(blend_colors[i]) + "\r\n");
    }
    write_value("Color", "ColSpeed", std::to_string(col_speed));

    write_flag("Window", "Maximized", main_window_maximized);
    write_rect("Window", "Window", main_window_rect);
    write_rect("Window", "BoxWindow", boxes_view_rect);
    write_flag("Window", "ShowBoxWindow", show_boxes_view);
    write_value("Window", "Scale", std::to_string(scale_shift));

    write_value("Dir", "Pattern Dir", pattern_dir);
    write_value("Dir", "Last save file", last_save_file);

    write_value("File", "Description", file_description);
    write_value("File", "Owner", file_owner);
    delete_numbered_keys("File", "Comment%d", comment_line_count() + 1);
    write_comment_lines();

    write_value("General", "FrameDelay", std::to_string(tick_delay));
    write_flag("General", "ViewCellCount", count_cells);
    write_value("General", "BenchamrkGens", std::to_string(benchmark_gens));
}

void delete_numbered_keys(const char* section, const char* key_format, int first) {
    char value[value_size];
    for (int number = first; number < first + max_deleted_keys; ++number) {
        const std::string key = numbered_key(key_format, number);
        GetPrivateProfileString(section, key.c_str(), end_marker, value, sizeof value,
                                settings_file);
        if (std::strcmp(value, end_marker) == 0) {
            return;
        }
        WritePrivateProfileString(section, key.c_str(), nullptr, settings_file);
    }
}

}  // namespace morvel
