#pragma once
// The window system's core: every window, class, menu, timer, surface, GDI object and the one
// message queue, in plain C++. The API functions (CreateWindow, GetMessage, Rectangle, ...) work
// on the core of the current session (platform::Session); backends and tests read its state and
// report input here.

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/backend.h"
#include "platform/core/surface.h"
#include "platform/core/window_state.h"
#include "platform/win_resources.h"

namespace platform {

struct CoreState;

enum class MouseAction { move, left_down, left_up, right_down, right_up, middle_down, middle_up };

// How a key was pressed, for Core::report_key_down and report_key_up.
struct KeyDetails {
    bool repeat = false;  // held down: the key-down repeats
    bool alt = false;     // Alt is down
};

class Core {
  public:
    Core(Backend& backend, const ResourceTable& resources);
    ~Core();
    Core(const Core&) = delete;
    Core& operator=(const Core&) = delete;

    Backend& backend();
    HINSTANCE instance() const;

    // --- State, for backends and tests ---
    const WindowState* window(HWND window) const;   // null for an invalid handle
    std::vector<HWND> windows() const;              // every window, oldest first
    std::vector<HWND> children(HWND parent) const;  // oldest first
    const MenuState* menu(HMENU menu) const;
    const Surface* surface(HWND window) const;  // the client surface
    // The pixels of a loaded icon (LoadIcon), row after row from the top; empty when invalid.
    struct IconImage {
        int width = 0;
        int height = 0;
        std::span<const COLORREF> pixels;
    };
    IconImage icon_image(HICON icon) const;
    HWND focus() const;
    HWND capture() const;
    HWND active_window() const;
    // The dialog or message box of the innermost modal loop that is running, 0 when none (a
    // message box, file dialog or colour chooser has no core window: see modal_token).
    HWND modal_dialog() const;
    // The token of the outside dialog the innermost modal loop waits for, if any.
    std::optional<ModalToken> modal_token() const;
    // The file dialogs (GetOpenFileName, GetSaveFileName) whose calls have not returned.
    std::size_t file_dialogs_running() const;
    // Posted messages not yet retrieved, oldest first.
    std::vector<MSG> queued_messages() const;
    // GDI objects (brushes, pens, bitmaps; stock objects included) and device contexts that
    // exist, so that a test can see a paint leave nothing behind.
    std::size_t gdi_object_count() const;
    std::size_t device_context_count() const;

    // --- Input, reported by the backend (or a test driver); queued as messages ---
    // The window under the mouse and the point in its client coordinates. While a window has the
    // capture the message goes there instead, in its coordinates. Input for a disabled window, or
    // for a window whose top-level window is disabled, is dropped.
    void report_mouse(HWND window, MouseAction action, POINT client_point, WPARAM key_state);
    // A wheel turned by `distance` (WHEEL_DELTA a notch, positive away from the user) with the
    // pointer at client_point of the window: WM_MOUSEWHEEL to that window, or to the capture.
    void report_wheel(HWND window, POINT client_point, int distance);
    // To the focus window (or the active window) at the time the key is retrieved, after the input
    // queued before it; dropped when that window takes no input. character is what the key types,
    // 0 for none. A key held down repeats its key-down with the repeat bit (30) set; keys with Alt
    // held (and Alt itself) come as WM_SYSKEYDOWN and WM_SYSKEYUP, with bit 29 set while Alt is
    // down.
    void report_key_down(WORD virtual_key, char character, KeyDetails details = {});
    void report_key_up(WORD virtual_key, KeyDetails details = {});
    // A menu item was chosen: WM_COMMAND (id, 0) is posted when the item exists and is enabled.
    void report_menu_command(HWND window, WORD id);
    // The user asked to close the window (close box, system menu): WM_SYSCOMMAND SC_CLOSE is
    // posted.
    void report_close_request(HWND window);
    // The user moved, sized, maximized or restored a top-level window; WM_SIZE is sent at once
    // when the client size changed.
    void report_geometry(HWND window, const RECT& window_rect, ShowState show_state);
    // The user changed an edit's text natively; the limit applies and EN_CHANGE is sent.
    void report_edit_text(HWND edit, std::string_view text);
    // The backend gives up (no display any more, a headless run that can never continue): WM_QUIT.
    void report_stop(int exit_code);

    // --- Answers of outside dialogs ---
    void complete_message_box(ModalToken token, int result);
    // No path: cancelled.
    void complete_file_dialog(ModalToken token, std::optional<std::string> path, int filter_index);
    // No colour: cancelled. The custom colours are written back in both cases.
    void complete_color_chooser(ModalToken token, std::optional<COLORREF> color,
                                const std::array<COLORREF, 16>& custom_colors);

    // --- Libraries for LoadLibrary ---
    struct LibraryExport {
        std::string name;
        FARPROC procedure;
    };
    void register_library(std::string name, std::vector<LibraryExport> exports);

    // The most timers that can exist at once (SetTimer fails beyond); 32 at start.
    void set_timer_limit(int limit);

    // For the implementation.
    CoreState& state() { return *state_; }

  private:
    std::unique_ptr<CoreState> state_;
};

// The core of the current session; a session must exist.
Core& core();
bool has_core();

}  // namespace platform
