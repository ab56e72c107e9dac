// Open, Save and File Info: the pattern reader and writer behind the File menu and the keys l
// and S.

#include <strings.h>  // strcasecmp (POSIX)

#include <cstdio>
#include <cstring>
#include <string>

#include "app/app_state.h"
#include "app/edit_history.h"
#include "app/file_dialog_templates.h"
#include "app/file_info_dialog.h"
#include "app/main_window.h"
#include "app/pattern_paths.h"
#include "engine/plane_operations.h"
#include "engine/view_state.h"
#include "framework/framework_state.h"
#include "patterns/life_rule.h"
#include "patterns/load_pattern.h"
#include "patterns/pattern_reader.h"
#include "patterns/pattern_writer.h"
#include "patterns/patterns_state.h"
#include "platform/windows_api.h"

namespace morvel {
namespace {

// Pairs of description and pattern, ended by an empty text.
constexpr char pattern_filter[] = "Drovan files (*.lif)\0*.lif\0All Files (*.*)\0*.*\0";
// Open lists every file it reads first: RLE, plaintext and Life 1.06 files are patterns too.
constexpr char open_filter[] =
    "Life patterns (*.lif;*.rle;*.cells;*.life)\0*.lif;*.rle;*.cells;*.life\0"
    "Drovan files (*.lif)\0*.lif\0All Files (*.*)\0*.*\0";
// Save also offers RLE, the one format here that keeps the rule.
constexpr char save_filter[] =
    "Drovan files (*.lif)\0*.lif\0RLE files (*.rle)\0*.rle\0All Files (*.*)\0*.*\0";
constexpr DWORD lif_save_filter = 1;
constexpr DWORD rle_save_filter = 2;
constexpr DWORD open_flags =
    OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE;
constexpr DWORD save_flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST |
                             OFN_NOREADONLYRETURN | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE;

// The initial directory and file name of a file dialog from a stored path.
struct DialogStart {
    char directory[pattern_path_size];
    char file[pattern_path_size];
};

void start_from(const char* stored, DialogStart& start) {
    split_pattern_path(stored, start.directory, start.file);
    drop_trailing_separator(start.directory);
}

OPENFILENAME file_dialog_request(HWND owner, DialogStart& start, const char* title, DWORD flags,
                                 LPOFNHOOKPROC hook, WORD template_resource,
                                 const char* filter = pattern_filter) {
    OPENFILENAME request;
    request.lStructSize = 72;
    request.hwndOwner = owner;
    request.hInstance = instance_handle;
    request.lpstrFilter = filter;
    request.nFilterIndex = 1;
    request.lpstrFile = start.file;
    request.nMaxFile = sizeof start.file;
    request.lpstrInitialDir = start.directory;
    request.lpstrTitle = title;
    request.Flags = flags;
    request.lpfnHook = hook;
    request.lpTemplateName = ResourceName::number(template_resource);
    return request;
}

// The plane coordinate of the cell under client pixel `pixel` from the view origin `origin`:
// the shift is arithmetic and its result widened with its sign before the wrapping addition.
std::uint32_t cell_under(std::uint32_t origin, std::int16_t pixel) {
    const std::int32_t cells = shift_down(pixel, scale_shift - 1);
    return origin + static_cast<std::uint32_t>(cells);
}

UINT open_dialog_hook(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        CheckDlgButton(dialog, pattern_control::clear_on_load, clear_on_load);
    } else if (message == WM_COMMAND && wParam == IDOK) {
        clear_on_load = IsDlgButtonChecked(dialog, pattern_control::clear_on_load) ? 1 : 0;
    }
    return 0;
}

UINT save_dialog_hook(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    // Typing and copying back take the same lengths, the whole of each text's buffer.
    if (message == WM_INITDIALOG) {
        SetDlgItemText(dialog, pattern_control::description, file_description);
        SendDlgItemMessage(dialog, pattern_control::description, EM_LIMITTEXT,
                           file_description_size - 1, 0);
        SetDlgItemText(dialog, pattern_control::comments, file_comments);
        SendDlgItemMessage(dialog, pattern_control::comments, EM_LIMITTEXT, file_comments_size - 1,
                           0);
        SetDlgItemText(dialog, pattern_control::owner, file_owner);
        SendDlgItemMessage(dialog, pattern_control::owner, EM_LIMITTEXT, file_owner_size - 1, 0);
    } else if (message == WM_COMMAND && wParam == IDOK) {
        GetDlgItemText(dialog, pattern_control::description, file_description,
                       file_description_size);
        GetDlgItemText(dialog, pattern_control::comments, file_comments, file_comments_size);
        GetDlgItemText(dialog, pattern_control::owner, file_owner, file_owner_size);
    }
    return 0;
}

// The program's own words, then why, as the runner says it: a broken line of the file itself
// by its number, anything else (an include, a limit, a file that is no regular file) whole.
std::string unreadable_file_message(const std::string& path, const PatternReadError& error) {
    return "Unable to read file " + path + "\n" + describe_read_error_by_line(error);
}

bool ends_with(const char* path, const char* extension) {
    const std::size_t length = std::strlen(path);
    const std::size_t tail = std::strlen(extension);
    return length >= tail && strcasecmp(path + length - tail, extension) == 0;
}

// A name ending in ".rle" or ".lif" says the format; any other name takes the file type chosen.
SaveFormat save_format_of(const char* path, DWORD filter_index) {
    if (ends_with(path, ".rle")) {
        return SaveFormat::rle;
    }
    if (ends_with(path, ".lif")) {
        return SaveFormat::lif;
    }
    return filter_index == rle_save_filter ? SaveFormat::rle : SaveFormat::lif;
}

}  // namespace

void MainWindow::open_pattern_command() {
    open_pattern_at(static_cast<std::int16_t>(client_width / 2),
                    static_cast<std::int16_t>(client_height / 2));
}

void MainWindow::open_pattern_at_cursor() {
    POINT mouse{};
    GetCursorPos(&mouse);
    ScreenToClient(hwnd, &mouse);
    if (mouse.x >= 0 && mouse.x < client_width && mouse.y >= 0 && mouse.y < client_height) {
        open_pattern_at(static_cast<std::int16_t>(mouse.x), static_cast<std::int16_t>(mouse.y));
    } else {
        open_pattern_command();
    }
}

void MainWindow::open_pattern_at(std::int16_t px, std::int16_t py) {
    DialogStart start;
    start_from(pattern_dir, start);
    OPENFILENAME request = file_dialog_request(hwnd, start, "Open life pattern", open_flags,
                                               open_dialog_hook, open_dialog_resource, open_filter);
    if (!GetOpenFileName(&request)) {
        return;
    }
    load_pattern_file(start.file, px, py,
                      clear_on_load ? PlaneClearing::clear_first : PlaneClearing::add_to_it);
}

// The file is read and checked whole before the plane is cleared or a cell placed: a refused
// file leaves the plane, the title, the pattern texts and the rule as they were.
void MainWindow::load_pattern_file(const std::string& chosen, std::int16_t px, std::int16_t py,
                                   PlaneClearing clearing) {
    char name[pattern_path_size];
    split_pattern_path(chosen, pattern_dir, name);
    CheckedPattern pattern;
    PatternReadError error;
    if (!read_pattern_file(chosen.c_str(), pattern, error)) {
        MessageBox(hwnd, unreadable_file_message(chosen, error).c_str(), "Morvel", MB_OK);
        return;
    }
    record_edit();
    if (clearing == PlaneClearing::clear_first) {
        clear_plane();
    }
    const bool placed =
        place_pattern(pattern, cell_under(view_x, px), cell_under(view_y, py), error);
    // Whatever was placed is on the plane, so the screen must show it.
    mark_all_changed(1);
    if (!placed) {
        // A box that could not be had has been reported where it failed.
        if (error.failure != PatternReadFailure::out_of_memory) {
            MessageBox(hwnd, unreadable_file_message(chosen, error).c_str(), "Morvel", MB_OK);
        }
        return;
    }
    PatternLoad load;
    load.rule = pattern_rule(pattern);
    SetWindowText(hwnd, loaded_pattern_title(load, name).c_str());
}

void MainWindow::open_start_pattern() {
    const std::string path = start_pattern_file;
    start_pattern_file.clear();
    load_pattern_file(path, static_cast<std::int16_t>(client_width / 2),
                      static_cast<std::int16_t>(client_height / 2), PlaneClearing::add_to_it);
}

void MainWindow::save_pattern_command() {
    DialogStart start;
    start_from(last_save_file, start);
    OPENFILENAME request = file_dialog_request(hwnd, start, "Save life pattern", save_flags,
                                               save_dialog_hook, save_dialog_resource, save_filter);
    // A ".lif" file has no rule: the dialog starts on RLE unless the rule is Conway's, so that
    // the rule is dropped only when the user chooses so.
    const LifeRule conway{1u << 3, (1u << 2) | (1u << 3)};
    request.nFilterIndex = current_life_rule() == conway ? lif_save_filter : rle_save_filter;
    if (!GetSaveFileName(&request)) {
        return;
    }
    std::memcpy(last_save_file, start.file, sizeof last_save_file);
    save_pattern(last_save_file, save_format_of(last_save_file, request.nFilterIndex));
}

void MainWindow::file_info_command() {
    FileInfoDialog dialog(this);
    dialog.execute();
}

}  // namespace morvel
