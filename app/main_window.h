#pragma once
// The program's one top-level window: it shows the Life plane, owns the menu and every command,
// runs the simulation from timer 1, and turns the mouse and the keyboard into edits, scrolling
// and zooming. Its handlers live in one file per subject:
//
//   main_window.cpp        construction, the message map, setup, paint, destruction
//   menu_commands.cpp      the commands of the menu that are not run control or scale
//   run_control.cpp        Go, Stop, Hide, Single, refresh, the run tick, the menu marks
//   view_geometry.cpp      scale, zoom, scrolling steps, resizing and re-centring
//   mouse_editing.cpp      drawing and erasing cells with the left button
//   edit_commands.cpp      undo and redo
//   clipboard_commands.cpp copy and paste
//   pattern_file_commands.cpp Open, Save and Enter File Info, and the file named at start
//   fit_pattern.cpp        Fit Pattern
//   keyboard.cpp           the key-down and character tables
//   *_command.cpp          the commands whose dialogs live in files of their own

#include <cstdint>
#include <string>

#include "app/edit_state.h"
#include "framework/message_map.h"
#include "framework/window.h"
#include "platform/win_types.h"

namespace morvel {

// Whether update_menu_state also moves the scale mark to a new scale.
enum class ScaleChange { keep, to_new_scale };

class MainWindow : public Window {
  public:
    // Title "Morvel", menu 1, icon 1001, the place and show command kept from the last run.
    MainWindow();
    // Stops a run that is still going.
    ~MainWindow() override;

    LONG dispatch(UINT message, WPARAM wParam, LPARAM lParam) override {
        return dispatch_map(message_map, message, wParam, lParam);
    }
    void setup_window() override;
    void paint(HDC dc, BOOL erase, const RECT& update) override;
    void destroyed() override;

    // --- Run control (run_control.cpp) ---
    void start_run();
    void stop_run();
    void single_step();
    void toggle_hide();
    void request_refresh();
    LONG on_run_tick(WPARAM timer_id, LPARAM);
    // Brings the menu's grayed and checked marks in line with the globals; with
    // ScaleChange::to_new_scale it first makes `new_scale` the scale.
    void update_menu_state(ScaleChange change = ScaleChange::keep, std::int16_t new_scale = 0);

    // --- Menu commands (menu_commands.cpp and the *_command.cpp files) ---
    void clear_command();
    void centre_image_command();
    void randomize_command();
    void view_boxes_command();
    void view_cellcount_command();
    void no_title_bar_command();
    void benchmark_command();
    void help_contents_command();
    void using_help_command();
    void exit_command();
    void show_about_box();
    void show_options_dialog();
    void show_benchmark_dialog();
    void open_pattern_command();
    void open_pattern_at_cursor();
    // Opens a pattern with the cell under the client pixel (px, py) as its reference cell.
    void open_pattern_at(std::int16_t px, std::int16_t py);
    // Reads the file `path` as Open does once a file is chosen (the plane is not cleared).
    enum class PlaneClearing { add_to_it, clear_first };
    void load_pattern_file(const std::string& path, std::int16_t px, std::int16_t py,
                           PlaneClearing clearing);
    // Opens the file named on the command line at the window's centre.
    void open_start_pattern();
    void save_pattern_command();
    void file_info_command();

    // --- Undo and redo (edit_commands.cpp) ---
    // Both stop a run and end a drag first.
    void undo_command();
    void redo_command();
    // Puts the state back and repaints the window, the Status line and the Boxes View.
    void restore_state(const EditState& state);

    // --- Copy and Paste (clipboard_commands.cpp) ---
    void copy_command();
    void paste_command();

    // --- Scale and view (view_geometry.cpp) ---
    void set_scale(std::int16_t n);
    // The Scale menu's command for scale N.
    template <std::int16_t N>
    void scale_command() {
        set_scale(N);
    }
    void zoom_in_at(std::int16_t px, std::int16_t py);
    // The largest scale that shows every live cell below the Status line, centred there
    // (fit_pattern.cpp).
    void fit_pattern_command();
    void zoom_out_at(std::int16_t px, std::int16_t py);
    // Moves the view by whole cells and repaints.
    void scroll_by(std::int32_t dx, std::int32_t dy);
    // The mouse point in client coordinates when it lies inside the client area, else the
    // window's centre point.
    POINT zoom_point() const;
    LONG on_size(WPARAM, LPARAM size);
    LONG on_right_button_down(WPARAM, LPARAM position);
    LONG on_mouse_wheel(WPARAM distance, LPARAM screen_position);
    LONG on_middle_button_down(WPARAM, LPARAM position);
    LONG on_middle_button_up(WPARAM, LPARAM position);
    // While the middle button is held: moves the plane along with the pointer.
    void pan_to(LPARAM position);

    // --- Mouse editing (mouse_editing.cpp) ---
    LONG on_left_button_down(WPARAM, LPARAM position);
    LONG on_mouse_move(WPARAM, LPARAM position);
    LONG on_left_button_up(WPARAM, LPARAM position);

    // --- Keyboard (keyboard.cpp) ---
    LONG on_key_down(WPARAM virtual_key, LPARAM);
    LONG on_char(WPARAM character, LPARAM);

    static const MessageMapEntry<MainWindow> message_map[];

    // -1 no drag, 1 drawing live cells, 0 erasing cells.
    std::int16_t drag_mode = -1;
    // Nonzero once a help call opened the help file, so that the end closes it.
    WORD help_used = 0;
    // The wheel's turn not yet taken as a notch (a fine wheel reports parts of one).
    int wheel_distance = 0;
    // The middle button is held, and the client point up to which the plane has followed it.
    bool panning = false;
    POINT pan_from{};
};

}  // namespace morvel
