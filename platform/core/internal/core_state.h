#pragma once
// The core's internal state, shared by the files that implement the API. Not for program code.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/backend.h"
#include "platform/core/core.h"
#include "platform/core/internal/handle_table.h"
#include "platform/core/surface.h"
#include "platform/core/window_state.h"
#include "platform/win_resources.h"
#include "platform/win_user.h"

namespace platform {

struct WindowClass {
    std::string name;
    UINT style = 0;
    WNDPROC procedure = nullptr;
    int extra_slots = 0;
    HINSTANCE instance;
    HICON icon;
    HCURSOR cursor;
    HBRUSH background;
    ResourceName menu_name;
};

// A dialog's base units: the pixels of 4 horizontal dialog units, in 64ths of a pixel so that a
// unit widened to fit the template's texts need not grow by whole pixels, and of 8 vertical ones.
struct DialogBaseUnits {
    int width_64ths = 6 * 64;
    int height = 13;
};

struct DialogInfo {
    DLGPROC procedure = nullptr;
    DialogBaseUnits base_units;
    int default_id = IDOK;
    bool ended = false;
    int result = 0;
};

// The core's record of one window: what backends see (state) and what only the core keeps. Not
// to be confused with the framework's Window, the program's object bound to a window.
// An edit's one step of undo: the text and selection before its last change. Characters typed
// one after another make one change, as do characters deleted one after another; moving the
// caret ends it. Undoing swaps the two, so that a second undo gives the change back.
enum class EditChange { none, typing, deleting, replacing };
struct EditUndo {
    bool can_undo = false;
    EditChange last = EditChange::none;  // what the change under way is, none once it has ended
    std::string text;
    int selection_start = 0;
    int selection_end = 0;
};

struct WindowRecord {
    WindowState state;
    EditUndo undo;  // edits only
    std::size_t class_index = 0;
    WNDPROC procedure = nullptr;
    std::vector<LONG_PTR> extra;
    Surface surface;
    RECT position;  // window rectangle in the parent's client coordinates (screen for top level)
    bool has_update = false;
    bool erase_pending = false;
    RECT update;  // client coordinates
    std::vector<HWND> children;
    std::unique_ptr<DialogInfo> dialog;
    bool restore_to_maximized = false;
    bool destroying = false;  // DestroyWindow is under way; a second call does nothing
};

enum class GdiObjectType { brush, pen, bitmap };

struct GdiObject {
    GdiObjectType kind = GdiObjectType::brush;
    bool stock = false;
    bool hollow = false;  // null brush, null pen
    COLORREF color = 0;
    Surface bitmap;
};

struct DeviceContext {
    HWND window;  // 0 for a memory device context
    bool memory = false;
    bool from_paint = false;
    HBRUSH brush;
    HPEN pen;
    HBITMAP bitmap;  // memory device contexts
    COLORREF text_color = RGB(0, 0, 0);
    COLORREF background_color = RGB(255, 255, 255);
    int background_mode = 2;   // OPAQUE
    std::optional<RECT> clip;  // none: the whole surface
    FontSpec font;
    bool dirty = false;
    RECT dirty_rect;
};

// What a drawing call draws on: the device context, the surface behind it and the part of the
// surface it may draw in.
struct DrawTarget {
    DeviceContext* context = nullptr;
    Surface* surface = nullptr;
    RECT clip{};
};

struct Timer {
    HWND window;
    UINT id = 0;
    UINT period = 0;
    DWORD due = 0;
    TIMERPROC procedure = nullptr;
};

struct Icon {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;
};

// One running modal loop: a dialog box, or an outside dialog waiting for its answer.
struct ModalFrame {
    HWND dialog;
    std::optional<ModalToken> token;
    bool answered = false;
    int message_box_result = 0;
    std::optional<std::string> file_path;
    int filter_index = 1;
    std::optional<COLORREF> color;
    std::array<COLORREF, 16> custom_colors{};
};

// The file dialogs under way (defined with the file dialog code).
struct FileDialogContext;

struct Library {
    std::string name;
    std::vector<Core::LibraryExport> exports;
};

struct CoreState {
    CoreState(Backend& backend_in, const ResourceTable& resources_in)
        : backend(backend_in), resources(resources_in) {}

    Backend& backend;
    ResourceTable resources;
    HINSTANCE instance{0x0100};
    SystemMetrics metrics;

    std::vector<WindowClass> classes;
    // The program's own registrations as they were made, for a second copy of the program.
    std::vector<WindowClass> program_classes;
    bool system_classes_registered = false;
    HandleTable<WindowRecord> windows;
    HandleTable<MenuState> menus;
    HandleTable<GdiObject> gdi_objects{0x0010};  // a WM_CTLCOLOR answer of 1 is no brush
    HandleTable<DeviceContext> device_contexts;
    // Counts the changes that can alter what a device context draws on or where it may draw:
    // device contexts made or released, a bitmap selected, a paint's clip set, a surface resized
    // or a window destroyed (drawing_targets_changed). A drawing call keeps the last device
    // context it resolved, with the count it was resolved at, and resolves again only when
    // either differs.
    std::uint64_t drawing_epoch = 1;
    WORD resolved_dc = 0;
    std::uint64_t resolved_epoch = 0;
    DrawTarget resolved_target;
    HandleTable<Icon> icons;
    HGDIOBJ stock_objects[9];
    HBITMAP default_bitmap;

    std::deque<MSG> queue;
    std::vector<Timer> timers;
    int timer_limit = 32;
    UINT next_thread_timer_id = 0x7000;

    // Which keys are down, as of the key messages retrieved so far (GetKeyState).
    std::array<bool, 256> keys_down{};

    HWND focus;
    HWND capture;
    HWND active;
    std::vector<ModalFrame> modal_frames;
    ModalToken next_token = 1;

    HWND last_click_window;
    UINT last_click_message = 0;  // WM_LBUTTONDOWN or WM_RBUTTONDOWN
    DWORD last_click_time = 0;
    POINT last_click_point;
    bool last_click_valid = false;

    std::vector<Library> libraries;
    std::map<WORD, std::size_t> loaded_libraries;  // handle value -> library index
    WORD next_library_handle = 0x2000;
    UINT error_mode = 0;
    DWORD common_dialog_error = 0;
    // Each running file dialog's context, found by its dialog window; the one being created is
    // pending until its dialog's first message names the window. The contexts live on the stack
    // of the calls that run them, so the list belongs to the session and ends with it.
    std::vector<FileDialogContext*> file_dialogs;
    FileDialogContext* pending_file_dialog = nullptr;
    int default_position_count = 0;

    // The clipboard: open between OpenClipboard and CloseClipboard, by clipboard_opener; the
    // text read while it is open stays valid until it closes.
    bool clipboard_open = false;
    HWND clipboard_opener;
    std::optional<std::string> clipboard_read;
};

// --- Shared helpers of the implementation ---
CoreState& state();
WindowRecord* find_window(HWND window);
WindowRecord& window_or_throw(HWND window);
WindowClass& class_of(const WindowRecord& window);
int find_class(const std::string& name);
bool is_child(const WindowRecord& window);
HWND top_level_of(HWND window);
bool is_descendant(HWND window, HWND ancestor);
bool accepts_input(HWND window);  // the window and its ancestors are enabled
// Makes the window's top-level window the active one.
void activate(HWND window);
// The size of an overlapped or sizable window bounded by the screen with its sizing frame (as
// the largest size a user can drag it to); other windows keep theirs.
SIZE bounded_window_size(DWORD style, int width, int height);
// Recomputes the client rectangle from the window rectangle, the style and the menu.
void update_client_rect(WindowRecord& window);
// Rectangles of the window and its children in screen coordinates, from their positions.
void update_screen_rects(HWND window);
void notify(HWND window, WindowChanges changes);
void post(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The same with the screen position the message was made at (input reports give their own).
void post_at(HWND window, UINT message, WPARAM wParam, LPARAM lParam, POINT screen);
void resize_surface(WindowRecord& window);
COLORREF brush_color(HBRUSH brush, bool* hollow = nullptr);
// Counts one more change in drawing_epoch and empties SetPixel's shortcut.
void drawing_targets_changed(CoreState& s);
void flush_device_context(HDC dc);
void flush_all_device_contexts();
// Sends WM_SIZE (and invalidates) when the client size differs from the surface's.
void client_size_changed(HWND window, WPARAM size_code);
void destroy_menu_tree(HMENU menu);
HMENU load_menu_template(std::span<const MenuItemTemplate> items);
const DialogTemplate* find_dialog_template(ResourceName name);
DWORD now();
void wake_modal_loop();
ControlKind control_kind_for(const std::string& class_name, DWORD style);
FontSpec font_of(HWND window);
void discard_session();
// Registers, in this session, the classes that the program of the last session registered, as a
// second copy of a program finds the classes of the first.
void register_classes_of_previous_program();
// The classes of the built-in controls and of dialogs.
void register_system_classes();
inline constexpr const char* dialog_class_name = "#32770";
LRESULT dialog_window_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The focused push button of a dialog looks default (and Enter presses it); when the focus is on
// no push button, the dialog's default button does.
void show_default_button(HWND dialog, HWND focus);
// Sends WM_CTLCOLOR for the control to its parent and records the colours it answers.
void ask_control_colors(HWND control, WORD kind);
bool is_brush(LRESULT handle);
// Creates a dialog and its controls from a template, sends WM_INITDIALOG, and shows it when asked.
HWND create_dialog(const DialogTemplate& dialog, HWND owner, DLGPROC procedure, LPARAM init_param,
                   bool show);
// The modal loop of a dialog box: runs until EndDialog, then destroys the dialog.
int run_dialog_loop(HWND dialog);
// Opens an outside dialog with begin(token) and runs a modal loop until the backend answers it.
// The frame tells the answer; answered is false when WM_QUIT ended the loop.
ModalFrame run_outside_modal(HWND owner, const std::function<void(ModalToken)>& begin);

}  // namespace platform
