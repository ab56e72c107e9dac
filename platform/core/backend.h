#pragma once
// What the core needs from the outside world. One implementation presents everything through
// Qt 6 (platform/qt/), the other (HeadlessBackend) runs with no display for tests.
//
// The core calls the backend on the program's one thread. The backend reports input and the
// answers of outside dialogs back through the Core's report_* and complete_* functions, and only
// from inside wait_for_input or poll_input, so that the core is never entered from elsewhere.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win_types.h"

namespace platform {

class Core;
class Surface;

struct SystemMetrics {
    int screen_width = 1024;
    int screen_height = 768;
    int caption_height = 20;     // SM_CYCAPTION
    int border_width = 1;        // SM_CXBORDER, SM_CYBORDER
    int frame_width = 4;         // SM_CXFRAME, SM_CYFRAME: sizing frames
    int dialog_frame_width = 4;  // SM_CXDLGFRAME, SM_CYDLGFRAME: dialog frames
    int menu_height = 18;        // SM_CYMENU: one line of menu bar
    int icon_size = 32;          // SM_CXICON, SM_CYICON
    int double_click_ms = 500;
    // SM_CXDOUBLECLK, SM_CYDOUBLECLK: the side of the square, centred on a first press, that
    // a second press must hit to make a double click.
    int double_click_distance = 4;
};

struct FontSpec {
    std::string name = "MS Sans Serif";
    int point_size = 8;
};

struct FontMetrics {
    int average_char_width = 6;
    int height = 13;
};

// What changed about a window, for window_changed.
enum WindowChange : unsigned {
    change_text = 1u << 0,
    change_style = 1u << 1,
    change_geometry = 1u << 2,  // window or client rectangle, show state
    change_visibility = 1u << 3,
    change_enabled = 1u << 4,
    change_menu = 1u << 5,     // another menu, or an item's state
    change_control = 1u << 6,  // check, selection, limit, pressed state
    change_focus = 1u << 7,
    change_class = 1u << 8,  // class icon or background brush
};
using WindowChanges = unsigned;

using ModalToken = std::uint32_t;

struct MessageBoxRequest {
    HWND owner;
    std::string text;
    std::string caption;
    UINT type = 0;  // MB_* buttons and icon
};

struct FileFilter {
    std::string description;
    std::string pattern;  // "*.lif", "*.*"; several separated by ';'
};

enum class FileDialogKind { open, save };

struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::open;
    HWND owner;
    // The core dialog built from the program's template: created hidden, it holds the template's
    // controls (the program's own ones included) with their state; the backend presents those
    // controls inside its chooser and reports their input like any other. Edit 1152 holds the
    // file name.
    HWND dialog;
    std::string title;
    std::string initial_directory;  // empty: the working directory
    std::string file_name;          // initial contents of the name field
    std::vector<FileFilter> filters;
    int filter_index = 1;  // 1-based
    DWORD flags = 0;       // OFN_*
};

struct ColorChooserRequest {
    HWND owner;
    std::optional<COLORREF> initial;
    std::array<COLORREF, 16> custom_colors{};
    DWORD flags = 0;
};

struct HelpRequest {
    HWND owner;
    std::string file;
    UINT command = 0;  // HELP_INDEX, HELP_HELPONHELP, HELP_QUIT, HELP_CONTEXT
    DWORD data = 0;
};

class Backend {
  public:
    virtual ~Backend() = default;

    // A session starts (the core exists and is empty) and ends (after every window is gone).
    virtual void attach(Core& core) = 0;
    virtual void detach() = 0;

    virtual SystemMetrics system_metrics() const = 0;
    // Milliseconds, for timers and timeGetTime; may wrap.
    virtual DWORD now() = 0;
    // Called when the core has nothing to do. Report pending input, then block until input has been
    // reported, a request has completed, or now() has reached the deadline (no deadline: until
    // input). Returning early is allowed; the core asks again.
    virtual void wait_for_input(std::optional<DWORD> deadline) = 0;
    // Report pending input without blocking.
    virtual void poll_input() = 0;
    // Screen coordinates.
    virtual POINT cursor_position() = 0;
    // The position stamped on every message: the last one the backend knows, where asking the
    // display for it each time would cost a round trip per message.
    virtual POINT known_cursor_position() { return cursor_position(); }

    // Presentation. Read the state through Core::window, Core::menu and Core::surface.
    virtual void window_created(HWND window) = 0;
    virtual void window_destroyed(HWND window) = 0;
    virtual void window_changed(HWND window, WindowChanges changes) = 0;
    // Pixels of the window's client surface changed inside the rectangle (client coordinates).
    virtual void surface_changed(HWND window, const RECT& rect) = 0;

    // Text: metrics for dialog units and GetTextExtent, and glyphs drawn into a surface: the
    // client surface of the window, or a memory bitmap (window 0). The core keeps no record of
    // the texts drawn.
    virtual FontMetrics font_metrics(const FontSpec& font) = 0;
    virtual SIZE text_extent(const FontSpec& font, std::string_view text) = 0;
    // The width and height of a control's text (a static text's label), which a backend may
    // draw in another font than TextOut's.
    virtual SIZE control_text_extent(const FontSpec& font, std::string_view text) {
        return text_extent(font, text);
    }
    virtual void draw_text(HWND window, Surface& surface, int x, int y, std::string_view text,
                           const FontSpec& font, COLORREF color, const RECT& clip) = 0;

    // Outside modal dialogs: open without blocking; later report the answer with the matching
    // Core::complete_* call. cancel_modal closes one the core no longer waits for (no answer).
    virtual void begin_message_box(ModalToken token, const MessageBoxRequest& request) = 0;
    virtual void begin_file_dialog(ModalToken token, const FileDialogRequest& request) = 0;
    virtual void begin_color_chooser(ModalToken token, const ColorChooserRequest& request) = 0;
    virtual void cancel_modal(ModalToken token) = 0;

    // The help viewer; FALSE when it cannot be started.
    virtual BOOL show_help(const HelpRequest& request) = 0;
    virtual void beep(UINT type) = 0;
    // The desktop's clipboard: the text it offers, nothing when it holds none or cannot be
    // read; and the text the program puts there.
    virtual std::optional<std::string> clipboard_text() = 0;
    virtual void set_clipboard_text(const std::string& text) = 0;
};

}  // namespace platform
