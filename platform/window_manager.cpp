// Window classes and windows: creation, destruction, geometry, styles, text, show state,
// enabling, focus, capture and the cursor.

#include <algorithm>
#include <cctype>
#include <cstring>
#include <stdexcept>

#include "platform/core_state.h"
#include "platform/win_dialogs.h"
#include "platform/win_gdi.h"
#include "platform/win_user.h"

namespace platform {

namespace {

// Compares two names without regard to case, so "Button" matches "BUTTON". The length test comes
// first, which also keeps the index into b within its characters; a null b matches nothing.
bool same_name(const std::string& a, const char* b) {
    if (b == nullptr || a.size() != std::strlen(b))
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The cast to unsigned char is required: std::tolower is undefined for negative values,
        // which a plain char above 127 can give.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Either value asks for a default place or size. A real coordinate of 32768 is therefore taken as
// a request for the default too.
bool is_default(int value) {
    return value == CW_USEDEFAULT || value == 0x8000;
}

RECT offset(RECT rect, int dx, int dy) {
    return {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

// Visibility is held twice, as a flag and as the WS_VISIBLE style bit that GetWindowLong reports.
// Change it through here so that the two stay equal.
void set_visible_flag(Window& window, bool visible) {
    window.state.visible = visible;
    if (visible) {
        window.state.style |= WS_VISIBLE;
    } else {
        window.state.style &= ~WS_VISIBLE;
    }
}

// Makes the top-level window above the given one active, so passing a child activates its frame.
// It sends the windows no message itself; only the backend is told, and only when the active
// window really changes.
void activate(HWND window) {
    CoreState& s = state();
    HWND top = top_level_of(window);
    if (s.active == top)
        return;
    s.active = top;
    notify(top, change_focus);
}

}  // namespace

Window* find_window(HWND window) {
    return state().windows.find(window.value());
}

// For callers that hold a handle which must be valid. Code that has just sent a message should use
// find_window and test the result, because the window procedure may have destroyed the window.
Window& window_or_throw(HWND window) {
    Window* found = find_window(window);
    if (!found)
        throw std::logic_error("invalid window handle");
    return *found;
}

WindowClass& class_of(const Window& window) {
    return state().classes[window.class_index];
}

// Searches linearly and returns the first match. The result stays usable as Window::class_index
// because UnregisterClass blanks an entry instead of erasing it.
int find_class(const std::string& name) {
    const auto& classes = state().classes;
    for (std::size_t i = 0; i < classes.size(); ++i) {
        if (same_name(classes[i].name, name.c_str()))
            return static_cast<int>(i);
    }
    return -1;
}

bool is_child(const Window& window) {
    return (window.state.style & WS_CHILD) != 0;
}

// Climbs parent links while the window is a child with a living parent. A child whose parent is
// gone is returned itself, and an invalid handle gives a null handle. Owner links are not
// followed, so an owned popup is its own top level.
HWND top_level_of(HWND handle) {
    Window* window = find_window(handle);
    while (window && is_child(*window) && find_window(window->state.parent)) {
        handle = window->state.parent;
        window = find_window(handle);
    }
    return window ? handle : HWND();
}

// A window counts as its own descendant. The climb ends at the first non-child window, so a window
// owned by the ancestor is not a descendant of it.
bool is_descendant(HWND handle, HWND ancestor) {
    for (Window* window = find_window(handle); window; window = find_window(window->state.parent)) {
        if (handle == ancestor)
            return true;
        // This test must follow the comparison above, or a top-level window would not match
        // itself.
        if (!is_child(*window))
            return false;
        handle = window->state.parent;
    }
    return false;
}

// One disabled window anywhere on the way up to the top-level window blocks input to everything
// below it. An invalid handle, or a chain that ends at a missing parent, counts as accepting.
bool accepts_input(HWND handle) {
    for (Window* window = find_window(handle); window; window = find_window(window->state.parent)) {
        if (!window->state.enabled)
            return false;
        if (!is_child(*window))
            return true;
    }
    return true;
}

void notify(HWND window, WindowChanges changes) {
    state().backend.window_changed(window, changes);
}

// Derives the client rectangle, in screen coordinates, from the outer rectangle, the style bits
// and the menu. With outer {100, 100, 500, 400}, an inset of 4, a caption of 20 and a menu of 18,
// the client is {104, 142, 496, 396}. window_rect must be up to date before the call.
void update_client_rect(Window& window) {
    const SystemMetrics& m = state().metrics;
    const DWORD style = window.state.style;
    int inset = 0;
    // The order of the tests decides the frame: a thick frame wins over a dialog frame, and that
    // over a plain border. Just one inset is used, on all four sides.
    if (style & WS_THICKFRAME) {
        inset = m.frame_width;
    } else if ((window.state.control.kind == ControlKind::dialog && (style & DS_MODALFRAME)) ||
               ((style & WS_DLGFRAME) && !(style & WS_BORDER))) {
        inset = m.dialog_frame_width;
    } else if (style & WS_BORDER) {
        inset = m.border_width;
    }
    int top = inset;
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so both bits must be compared; a plain
    // nonzero test would give a caption to a window with only a border.
    if ((style & WS_CAPTION) == WS_CAPTION)
        top += m.caption_height;
    if (!is_child(window) && window.state.menu)
        top += m.menu_height;
    const RECT& outer = window.state.window_rect;
    RECT client{outer.left + inset, outer.top + top, outer.right - inset, outer.bottom - inset};
    // A window smaller than its frame would give a negative size; clamping makes the client area
    // empty instead.
    client.right = std::max(client.right, client.left);
    client.bottom = std::max(client.bottom, client.top);
    window.state.client_rect = client;
}

// Turns the stored position into screen rectangles for the window and everything below it. For a
// child, position is relative to the client origin of its parent: at {10, 10, 60, 30} in a parent
// whose client starts at (104, 142) it lands at {114, 152, 164, 172}.
void update_screen_rects(HWND handle) {
    Window* window = find_window(handle);
    if (!window)
        return;
    if (is_child(*window)) {
        const Window* parent = find_window(window->state.parent);
        const int dx = parent ? parent->state.client_rect.left : 0;
        const int dy = parent ? parent->state.client_rect.top : 0;
        window->state.window_rect = offset(window->position, dx, dy);
    } else {
        window->state.window_rect = window->position;
    }
    // The client rectangle must be settled before the recursion, since the children take their
    // origin from it.
    update_client_rect(*window);
    for (HWND child : window->children)
        update_screen_rects(child);
}

void resize_surface(Window& window) {
    const RECT& client = window.state.client_rect;
    window.surface.resize(client.right - client.left, client.bottom - client.top,
                          window.state.background);
}

// Call this after the rectangles have been recomputed. The surface still has the size of the last
// change handled, so comparing with it shows whether the client size differs; only then is the
// surface resized, the window invalidated and WM_SIZE sent. The procedure may destroy the window
// in WM_SIZE, so callers must look the handle up again.
void client_size_changed(HWND handle, WPARAM size_code) {
    Window* window = find_window(handle);
    if (!window)
        return;
    const RECT& client = window->state.client_rect;
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    for (HWND child : window->children)
        update_screen_rects(child);
    if (width == window->surface.width() && height == window->surface.height())
        return;
    // The surface is resized before WM_SIZE goes out, so a handler that draws already has the new
    // size, and a nested call for the same size stops at the test above.
    resize_surface(*window);
    InvalidateRect(handle, nullptr, TRUE);
    SendMessage(handle, WM_SIZE, size_code, MAKELPARAM(width, height));
}

// An unknown window, or one without a font name, falls back to the System font at size 10.
FontSpec font_of(HWND handle) {
    const Window* window = find_window(handle);
    if (!window || window->state.font_name.empty())
        return FontSpec{"System", 10};
    return FontSpec{window->state.font_name, window->state.font_size};
}

// Drops the session's objects without sending WM_DESTROY or any other message to the window
// procedures. Registered classes are kept.
void discard_session() {
    CoreState& s = state();
    // The backend is told while the windows still exist, and the loop runs over a copy of the
    // handle list, so a change to the table during the callback cannot disturb it.
    for (WORD handle : std::vector<WORD>(s.windows.handles()))
        s.backend.window_destroyed(HWND(handle));
    s.windows.clear();
    s.menus.clear();
    s.device_contexts.clear();
    s.gdi_objects.clear();
    s.icons.clear();
    s.queue.clear();
    s.timers.clear();
    s.modal_frames.clear();
}

}  // namespace platform

using namespace platform;

// Copies the description into a new entry at the end of the class list. The atom is 0xC000 plus
// the new count, so the first class gets 0xC001.
ATOM RegisterClass(const WNDCLASS* window_class) {
    if (!window_class || !window_class->lpfnWndProc || !window_class->lpszClassName)
        return 0;
    if (find_class(window_class->lpszClassName) >= 0)
        return 0;
    WindowClass entry;
    entry.name = window_class->lpszClassName;
    entry.style = window_class->style;
    entry.procedure = window_class->lpfnWndProc;
    // Rounds the byte count up to whole 4-byte slots: 4 bytes give 1 slot, 6 give 2. A negative
    // count gives none.
    entry.extra_slots = std::max(0, (window_class->cbWndExtra + 3) / 4);
    entry.instance = window_class->hInstance;
    entry.icon = window_class->hIcon;
    entry.cursor = window_class->hCursor;
    entry.background = window_class->hbrBackground;
    entry.menu_name = window_class->lpszMenuName;
    state().classes.push_back(std::move(entry));
    return static_cast<ATOM>(0xC000 + state().classes.size());
}

BOOL UnregisterClass(LPCSTR class_name, HINSTANCE) {
    if (!class_name)
        return FALSE;
    const int index = find_class(class_name);
    if (index < 0)
        return FALSE;
    CoreState& s = state();
    for (WORD handle : s.windows.handles()) {
        if (s.windows.find(handle)->class_index == static_cast<std::size_t>(index))
            return FALSE;
    }
    // Keep indices of other classes valid: the entry stays, under a name nobody can use.
    s.classes[static_cast<std::size_t>(index)].name.clear();
    return TRUE;
}

// Builds the window in three stages: fill in the state, enter it in the table and tell the
// backend, then send the creation messages. From the first message on the procedure may destroy
// the window, which is why the handle is looked up again after each step that matters.
HWND CreateWindow(LPCSTR class_name, LPCSTR window_name, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
    CoreState& s = state();
    if (!class_name)
        return HWND();
    const int class_index = find_class(class_name);
    if (class_index < 0)
        return HWND();
    const bool child = (style & WS_CHILD) != 0;
    Window* parent_window = find_window(parent);
    if (child && !parent_window)
        return HWND();

    auto window = std::make_unique<Window>();
    Window& w = *window;
    const WindowClass& window_class = s.classes[static_cast<std::size_t>(class_index)];
    w.class_index = static_cast<std::size_t>(class_index);
    w.procedure = window_class.procedure;
    w.extra.assign(static_cast<std::size_t>(window_class.extra_slots), 0);
    w.state.class_name = window_class.name;
    w.state.text = window_name ? window_name : "";
    // WS_VISIBLE is held back even when asked for, so that ShowWindow at the end sees a hidden
    // window becoming visible and sends WM_SHOWWINDOW and invalidates it.
    w.state.style = style & ~(WS_VISIBLE | WS_DISABLED);
    w.state.enabled = (style & WS_DISABLED) == 0;
    if (!w.state.enabled)
        w.state.style |= WS_DISABLED;
    w.state.background = brush_color(window_class.background, nullptr);
    // A class without a brush and one with a hollow brush both leave the window without a
    // background.
    bool hollow = false;
    brush_color(window_class.background, &hollow);
    w.state.has_background = window_class.background && !hollow;
    w.state.icon = window_class.icon;
    if (child) {
        w.state.parent = parent;
        // For a child the menu argument is a number, not a menu, so it must not be stored in
        // state.menu, which destroy_tree hands to destroy_menu_tree for other windows.
        w.state.control.id = static_cast<int>(menu.value());
        w.state.font_name = parent_window->state.font_name;
        w.state.font_size = parent_window->state.font_size;
    } else {
        // A child handle given as owner is replaced by its top-level window, so that owners are
        // top-level windows.
        w.state.owner = parent ? top_level_of(parent) : HWND();
        w.state.menu = menu;
    }
    if (child) {
        // A default x decides y as well, and a default width decides the height; y and height are
        // not tested on their own.
        if (is_default(x))
            x = y = 0;
        if (is_default(width))
            width = height = 0;
    } else {
        if (is_default(x)) {
            // New windows step down and right by 24 and start over after eight: the offsets run
            // 24, 48, up to 192, then 24 again.
            x = y = 24 + 24 * (s.default_position_count++ % 8);
        }
        if (is_default(width)) {
            width = s.metrics.screen_width * 3 / 4;
            height = s.metrics.screen_height * 3 / 4;
        }
    }
    w.position = {x, y, x + std::max(width, 0), y + std::max(height, 0)};
    w.state.normal_rect = w.position;
    w.state.show_state = ShowState::normal;
    // The kind must be known before update_screen_rects below, because the frame width of a dialog
    // depends on it.
    w.state.control.kind = control_kind_for(window_class.name, style);

    const WORD value = s.windows.add(std::move(window));
    if (value == 0)
        return HWND();
    const HWND handle(value);
    Window& created = *find_window(handle);
    created.state.handle = handle;
    // The parent lists the child before any message goes out, so a creation handler that moves or
    // destroys windows finds the tree complete.
    if (child)
        parent_window->children.push_back(handle);
    update_screen_rects(handle);
    // Gives the surface its first size directly. Nothing is reported here; WM_SIZE is sent by hand
    // once WM_CREATE has succeeded.
    resize_surface(created);
    s.backend.window_created(handle);

    CREATESTRUCT create;
    create.lpCreateParams = param;
    create.hInstance = instance;
    create.hMenu = menu;
    create.hwndParent = parent;
    create.cx = width;
    create.cy = height;
    create.x = x;
    create.y = y;
    create.style = style;
    create.lpszName = window_name;
    create.lpszClass = class_name;
    // The structure lives on this stack frame, so the pointer in lParam is good only while
    // WM_NCCREATE and WM_CREATE are being handled.
    const LPARAM create_param = reinterpret_cast<LPARAM>(&create);
    SendMessage(handle, WM_GETMINMAXINFO, 0, 0);
    // Evaluated left to right: each message is sent only if the window survived the one before. A
    // 0 from WM_NCCREATE or a -1 from WM_CREATE cancels the creation.
    if (!find_window(handle) || SendMessage(handle, WM_NCCREATE, 0, create_param) == 0 ||
        !find_window(handle) || SendMessage(handle, WM_CREATE, 0, create_param) == -1) {
        // A refused window is already in the table, its parent's list and the backend, so it goes
        // through the normal destruction and receives WM_DESTROY.
        if (find_window(handle))
            DestroyWindow(handle);
        return HWND();
    }
    if (!find_window(handle))
        return HWND();
    const RECT& client = find_window(handle)->state.client_rect;
    // Sent explicitly because the surface already matches the client area, so client_size_changed
    // would see no difference and stay silent.
    SendMessage(handle, WM_SIZE, SIZE_RESTORED,
                MAKELPARAM(client.right - client.left, client.bottom - client.top));
    SendMessage(handle, WM_MOVE, 0, MAKELPARAM(x, y));
    if ((style & WS_VISIBLE) && find_window(handle))
        ShowWindow(handle, SW_SHOW);
    return find_window(handle) ? handle : HWND();
}

namespace {

// Takes down owned windows first, then the window's own WM_DESTROY, its children, WM_NCDESTROY,
// and last the shared state that still names the handle. Handlers run in between, so the pointer
// is fetched again after them.
void destroy_tree(HWND handle) {
    CoreState& s = state();
    Window* target = find_window(handle);
    if (!target || target->destroying)
        return;
    // Set before any message goes out: a handler that calls DestroyWindow on the same window gets
    // FALSE instead of starting a second pass.
    target->destroying = true;
    // The owned windows are collected first, because destroying one changes the table being
    // walked.
    std::vector<HWND> owned;
    for (WORD other : s.windows.handles()) {
        const Window* window = s.windows.find(other);
        if (!is_child(*window) && window->state.owner == handle)
            owned.push_back(HWND(other));
    }
    for (HWND window : owned)
        destroy_tree(window);
    if (s.capture == handle)
        s.capture = HWND();
    SendMessage(handle, WM_DESTROY, 0, 0);
    Window* window = find_window(handle);
    if (!window)
        return;
    // Works on a copy, since each destroyed child erases itself from this very list.
    for (HWND child : std::vector<HWND>(window->children))
        destroy_tree(child);
    SendMessage(handle, WM_NCDESTROY, 0, 0);
    window = find_window(handle);
    if (!window)
        return;
    // Must run while the window is still in the table, because is_descendant climbs through it.
    if (is_descendant(s.focus, handle))
        s.focus = HWND();
    // Tested a second time because a handler may have taken the capture again during the messages
    // above.
    if (s.capture == handle)
        s.capture = HWND();
    if (s.active == handle)
        s.active = HWND();
    if (s.last_click_window == handle)
        s.last_click_valid = false;
    // Timers and queued messages are purged after the last message to the window, so those set or
    // posted by its own destruction handlers go too.
    std::erase_if(s.timers, [&](const Timer& timer) { return timer.window == handle; });
    std::erase_if(s.queue, [&](const MSG& msg) { return msg.hwnd == handle; });
    if (!is_child(*window) && window->state.menu)
        destroy_menu_tree(window->state.menu);
    if (Window* parent = find_window(window->state.parent); parent && is_child(*window)) {
        std::erase(parent->children, handle);
    }
    // Device contexts the program never released are removed with the window; the handle list is
    // copied because the loop removes from it.
    for (WORD dc : std::vector<WORD>(s.device_contexts.handles())) {
        if (s.device_contexts.find(dc)->window == handle)
            s.device_contexts.remove(dc);
    }
    s.windows.remove(handle.value());
    // The handle no longer resolves when the backend hears of it, unlike in discard_session, where
    // the window is still there.
    s.backend.window_destroyed(handle);
}

}  // namespace

BOOL DestroyWindow(HWND window) {
    if (!find_window(window) || find_window(window)->destroying)
        return FALSE;
    // Focus and owner are read before the window goes; afterwards neither could be worked out from
    // the handle.
    const bool had_focus = is_descendant(state().focus, window);
    const HWND owner = find_window(window)->state.owner;
    destroy_tree(window);
    CoreState& s = state();
    if (had_focus || !find_window(s.active)) {
        HWND next = find_window(owner) ? owner : HWND();
        if (next) {
            // Activation is done separately because SetFocus returns early, without activating,
            // when the owner already has the focus.
            activate(next);
            SetFocus(next);
        }
    }
    return TRUE;
}

// Updates show state and position first, then visibility, geometry and size, and activates last.
// Children only change visibility: the maximize, minimize and restore branches are skipped for
// them.
BOOL ShowWindow(HWND handle, int command) {
    Window* window = find_window(handle);
    if (!window)
        return FALSE;
    const BOOL was_visible = window->state.visible ? TRUE : FALSE;
    if (command == SW_HIDE) {
        if (!window->state.visible)
            return was_visible;
        set_visible_flag(*window, false);
        SendMessage(handle, WM_SHOWWINDOW, FALSE, 0);
        if (find_window(handle))
            notify(handle, change_visibility);
        return was_visible;
    }
    CoreState& s = state();
    const ShowState old_state = window->state.show_state;
    if (!is_child(*window)) {
        if (command == SW_SHOWMAXIMIZED) {
            // The restored rectangle is saved only when leaving the normal state; from the
            // maximized state it would be overwritten with the screen rectangle.
            if (old_state == ShowState::normal)
                window->state.normal_rect = window->position;
            window->state.show_state = ShowState::maximized;
            window->position = {0, 0, s.metrics.screen_width, s.metrics.screen_height};
        } else if (command == SW_SHOWMINIMIZED || command == SW_MINIMIZE ||
                   command == SW_SHOWMINNOACTIVE) {
            // Minimizing leaves position alone, so a window that was maximized still has the
            // screen rectangle when SW_RESTORE takes it back to maximized. SW_SHOWNORMAL goes to
            // the normal rectangle in either case.
            window->restore_to_maximized = old_state == ShowState::maximized;
            if (old_state == ShowState::normal)
                window->state.normal_rect = window->position;
            window->state.show_state = ShowState::minimized;
        } else if (command == SW_SHOWNORMAL || command == SW_RESTORE) {
            if (old_state == ShowState::minimized && window->restore_to_maximized &&
                command == SW_RESTORE) {
                window->state.show_state = ShowState::maximized;
            } else {
                window->state.show_state = ShowState::normal;
                window->position = window->state.normal_rect;
            }
        }
    }
    const bool became_visible = !window->state.visible;
    set_visible_flag(*window, true);
    if (became_visible)
        SendMessage(handle, WM_SHOWWINDOW, TRUE, 0);
    window = find_window(handle);
    if (!window)
        return was_visible;
    update_screen_rects(handle);
    notify(handle, change_visibility | change_geometry);
    const WPARAM size_code = window->state.show_state == ShowState::maximized   ? SIZE_MAXIMIZED
                             : window->state.show_state == ShowState::minimized ? SIZE_MINIMIZED
                                                                                : SIZE_RESTORED;
    // The code reaches the window only if the client size differs from the surface; showing a
    // window at its old size sends no WM_SIZE.
    client_size_changed(handle, size_code);
    if (became_visible)
        InvalidateRect(handle, nullptr, TRUE);
    const bool activates = command != SW_SHOWNA && command != SW_SHOWNOACTIVATE &&
                           command != SW_SHOWMINNOACTIVE && !is_child(*window);
    if (activates && find_window(handle)) {
        activate(handle);
        // Focus already on the window or one of its children is left there, so showing a dialog
        // again does not take it from a control.
        if (!is_descendant(s.focus, handle))
            SetFocus(handle);
    }
    return was_visible;
}

BOOL IsWindow(HWND window) {
    // has_core is asked first because find_window goes through the shared state.
    return has_core() && find_window(window) ? TRUE : FALSE;
}

// A child is visible only if every window up to its top level is visible too; a missing parent
// gives FALSE.
BOOL IsWindowVisible(HWND handle) {
    for (Window* window = find_window(handle); window; window = find_window(window->state.parent)) {
        if (!window->state.visible)
            return FALSE;
        if (!is_child(*window))
            return TRUE;
    }
    return FALSE;
}

BOOL IsWindowEnabled(HWND handle) {
    Window* window = find_window(handle);
    return window && window->state.enabled ? TRUE : FALSE;
}

HWND GetParent(HWND handle) {
    Window* window = find_window(handle);
    if (!window)
        return HWND();
    return is_child(*window) ? window->state.parent : window->state.owner;
}

LONG_PTR GetWindowLong(HWND handle, int index) {
    Window* window = find_window(handle);
    if (!window)
        return 0;
    // Non-negative indices address the extra slots by byte offset: 0 gives slot 0, 4 gives slot 1.
    // Reading past the last slot gives 0, and SetWindowLong ignores a write there.
    if (index >= 0) {
        const std::size_t slot = static_cast<std::size_t>(index / 4);
        return slot < window->extra.size() ? window->extra[slot] : 0;
    }
    switch (index) {
        case GWL_STYLE:
            return static_cast<LONG_PTR>(window->state.style);
        case GWL_EXSTYLE:
            return 0;
        case GWW_ID:
            return window->state.control.id;
        case GWW_HINSTANCE:
            return state().instance.value();
        case GWW_HWNDPARENT:
            return GetParent(handle).value();
        case GWL_WNDPROC:
            return reinterpret_cast<LONG_PTR>(window->procedure);
        default:
            return 0;
    }
}

LONG_PTR SetWindowLong(HWND handle, int index, LONG_PTR value) {
    Window* window = find_window(handle);
    if (!window)
        return 0;
    const LONG_PTR previous = GetWindowLong(handle, index);
    if (index >= 0) {
        const std::size_t slot = static_cast<std::size_t>(index / 4);
        if (slot < window->extra.size())
            window->extra[slot] = value;
        return previous;
    }
    switch (index) {
        // The visible and enabled flags are derived again from the new bits to stay in step with
        // them. The backend is told, but no WM_SHOWWINDOW or WM_ENABLE is sent.
        case GWL_STYLE: {
            const DWORD style = static_cast<DWORD>(value);
            window->state.style = style;
            window->state.visible = (style & WS_VISIBLE) != 0;
            window->state.enabled = (style & WS_DISABLED) == 0;
            notify(handle, change_style | change_visibility | change_enabled);
            break;
        }
        case GWW_ID:
            window->state.control.id = static_cast<int>(value);
            break;
        case GWL_WNDPROC:
            window->procedure = reinterpret_cast<WNDPROC>(value);
            break;
        default:
            break;
    }
    return previous;
}

WORD GetClassWord(HWND handle, int index) {
    Window* window = find_window(handle);
    if (!window)
        return 0;
    const WindowClass& window_class = class_of(*window);
    switch (index) {
        case GCW_HBRBACKGROUND:
            return window_class.background.value();
        case GCW_HICON:
            return window_class.icon.value();
        case GCW_HCURSOR:
            return window_class.cursor.value();
        case GCW_STYLE:
            return window_class.style;
        default:
            return 0;
    }
}

WORD SetClassWord(HWND handle, int index, WORD value) {
    Window* window = find_window(handle);
    if (!window)
        return 0;
    const WORD previous = GetClassWord(handle, index);
    WindowClass& window_class = class_of(*window);
    const std::size_t class_index = window->class_index;
    switch (index) {
        case GCW_HBRBACKGROUND:
            window_class.background = HBRUSH(value);
            break;
        case GCW_HICON:
            window_class.icon = HICON(value);
            break;
        case GCW_HCURSOR:
            window_class.cursor = HCURSOR(value);
            break;
        case GCW_STYLE:
            window_class.style = value;
            break;
        default:
            return 0;
    }
    CoreState& s = state();
    // Windows keep their own copy of the class background and icon, so each window of the class is
    // refreshed; otherwise the change would reach only windows created later.
    for (WORD other : s.windows.handles()) {
        Window* member = s.windows.find(other);
        if (member->class_index != class_index)
            continue;
        bool hollow = false;
        member->state.background = brush_color(window_class.background, &hollow);
        member->state.has_background = window_class.background && !hollow;
        member->state.icon = window_class.icon;
        notify(HWND(other), change_class);
    }
    return previous;
}

BOOL GetClientRect(HWND handle, RECT* rect) {
    Window* window = find_window(handle);
    if (!window || !rect)
        return FALSE;
    const RECT& client = window->state.client_rect;
    *rect = {0, 0, client.right - client.left, client.bottom - client.top};
    return TRUE;
}

BOOL GetWindowRect(HWND handle, RECT* rect) {
    Window* window = find_window(handle);
    if (!window || !rect)
        return FALSE;
    *rect = window->state.window_rect;
    return TRUE;
}

BOOL SetWindowPos(HWND handle, HWND, int x, int y, int width, int height, UINT flags) {
    Window* window = find_window(handle);
    if (!window)
        return FALSE;
    // The new rectangle is worked out in a copy, so that the old one can still be compared for the
    // move test.
    RECT position = window->position;
    // Shifts the whole rectangle, which keeps the size: {10, 10, 110, 60} moved to (30, 40)
    // becomes {30, 40, 130, 90}. Resizing then measures from the new corner.
    if (!(flags & SWP_NOMOVE))
        position = offset(position, x - position.left, y - position.top);
    if (!(flags & SWP_NOSIZE)) {
        position.right = position.left + std::max(width, 0);
        position.bottom = position.top + std::max(height, 0);
    }
    const bool moved =
        position.left != window->position.left || position.top != window->position.top;
    window->position = position;
    // While maximized or minimized the restored rectangle is kept, so SW_SHOWNORMAL still returns
    // to the old place.
    if (!is_child(*window) && window->state.show_state == ShowState::normal) {
        window->state.normal_rect = position;
    }
    update_screen_rects(handle);
    notify(handle, change_geometry | ((flags & SWP_FRAMECHANGED) ? change_style : 0u));
    client_size_changed(handle, SIZE_RESTORED);
    if (moved && find_window(handle)) {
        SendMessage(handle, WM_MOVE, 0, MAKELPARAM(position.left, position.top));
    }
    if ((flags & SWP_SHOWWINDOW) && find_window(handle))
        ShowWindow(handle, SW_SHOWNA);
    if ((flags & SWP_HIDEWINDOW) && find_window(handle))
        ShowWindow(handle, SW_HIDE);
    // A new frame needs a repaint even when the client size is unchanged, a case in which
    // client_size_changed does nothing.
    if ((flags & SWP_FRAMECHANGED) && find_window(handle))
        InvalidateRect(handle, nullptr, TRUE);
    return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
    const BOOL result = SetWindowPos(window, HWND(), x, y, width, height, SWP_NOZORDER);
    if (result && repaint)
        InvalidateRect(window, nullptr, TRUE);
    return result;
}

void SetWindowText(HWND window, LPCSTR text) {
    // Null text is sent as an empty string, so the WM_SETTEXT handler gets a real pointer.
    SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
}

int GetWindowText(HWND window, LPSTR buffer, int max_count) {
    if (!buffer || max_count <= 0)
        return 0;
    // Terminated up front, so the buffer holds an empty string even if the procedure does not
    // answer or the window is invalid.
    buffer[0] = '\0';
    return static_cast<int>(SendMessage(window, WM_GETTEXT,
                                        static_cast<WPARAM>(std::min(max_count, 0xFFFF)),
                                        reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND window) {
    return static_cast<int>(SendMessage(window, WM_GETTEXTLENGTH, 0, 0));
}

BOOL GetWindowPlacement(HWND handle, WINDOWPLACEMENT* placement) {
    Window* window = find_window(handle);
    if (!window || !placement)
        return FALSE;
    placement->flags =
        window->state.show_state == ShowState::minimized && window->restore_to_maximized
            ? WPF_RESTORETOMAXIMIZED
            : 0;
    switch (window->state.show_state) {
        case ShowState::maximized:
            placement->showCmd = SW_SHOWMAXIMIZED;
            break;
        case ShowState::minimized:
            placement->showCmd = SW_SHOWMINIMIZED;
            break;
        default:
            placement->showCmd = SW_SHOWNORMAL;
            break;
    }
    placement->ptMinPosition = {-1, -1};
    placement->ptMaxPosition = {-1, -1};
    // For a child the current position stands in for the restored rectangle, since ShowWindow
    // never moves a child between show states.
    placement->rcNormalPosition = is_child(*window) ? window->position : window->state.normal_rect;
    return TRUE;
}

BOOL SetWindowPlacement(HWND handle, const WINDOWPLACEMENT* placement) {
    Window* window = find_window(handle);
    if (!window || !placement)
        return FALSE;
    window->state.normal_rect = placement->rcNormalPosition;
    // A window in the normal state moves at once. This also matters for SW_SHOWMAXIMIZED, where
    // ShowWindow saves position as the restored rectangle and would otherwise bring back the old
    // one. A maximized or minimized window picks up normal_rect when it is shown normally.
    if (window->state.show_state == ShowState::normal)
        window->position = placement->rcNormalPosition;
    update_screen_rects(handle);
    client_size_changed(handle, SIZE_RESTORED);
    if (find_window(handle))
        ShowWindow(handle, placement->showCmd);
    return TRUE;
}

BOOL EnableWindow(HWND handle, BOOL enable) {
    Window* window = find_window(handle);
    if (!window)
        return FALSE;
    const BOOL was_disabled = window->state.enabled ? FALSE : TRUE;
    const bool enabled = enable != FALSE;
    // Asking for the current state sends no WM_ENABLE and does not notify the backend.
    if (window->state.enabled == enabled)
        return was_disabled;
    window->state.enabled = enabled;
    if (enabled) {
        window->state.style &= ~WS_DISABLED;
    } else {
        window->state.style |= WS_DISABLED;
    }
    CoreState& s = state();
    // The capture is dropped before WM_ENABLE if it lies in the disabled window or below it, so
    // mouse input does not keep going there.
    if (!enabled && is_descendant(s.capture, handle))
        s.capture = HWND();
    SendMessage(handle, WM_ENABLE, enabled ? TRUE : FALSE, 0);
    if (!find_window(handle))
        return was_disabled;
    notify(handle, change_enabled);
    // Focus inside a disabled child moves to its top-level window. When a top-level window is
    // disabled, the focus stays where it is.
    if (!enabled && is_child(*find_window(handle)) && is_descendant(s.focus, handle)) {
        SetFocus(top_level_of(handle));
    }
    return was_disabled;
}

// The old window gets WM_KILLFOCUS while GetFocus still names it; the new one is recorded and
// activated before its WM_SETFOCUS. A null handle clears the focus and leaves the active window as
// it is. An invalid handle changes nothing.
HWND SetFocus(HWND handle) {
    CoreState& s = state();
    const HWND previous = s.focus;
    if (handle && !find_window(handle))
        return previous;
    if (handle == previous)
        return previous;
    if (find_window(previous))
        SendMessage(previous, WM_KILLFOCUS, handle.value(), 0);
    s.focus = handle;
    // Looked up again because the WM_KILLFOCUS handler may have destroyed the new window.
    if (find_window(handle)) {
        activate(handle);
        SendMessage(handle, WM_SETFOCUS, previous.value(), 0);
        notify(handle, change_focus);
    }
    if (find_window(previous))
        notify(previous, change_focus);
    return previous;
}

HWND GetFocus() {
    return state().focus;
}
HWND GetActiveWindow() {
    return state().active;
}

HWND SetCapture(HWND handle) {
    CoreState& s = state();
    const HWND previous = s.capture;
    // An invalid or null handle releases the capture. No message is sent to the window that loses
    // it.
    s.capture = find_window(handle) ? handle : HWND();
    return previous;
}

void ReleaseCapture() {
    state().capture = HWND();
}
HWND GetCapture() {
    return state().capture;
}

BOOL GetCursorPos(POINT* point) {
    if (!point)
        return FALSE;
    *point = state().backend.cursor_position();
    return TRUE;
}

void ScreenToClient(HWND handle, POINT* point) {
    Window* window = find_window(handle);
    if (!window || !point)
        return;
    // client_rect is kept in screen coordinates, for children too, so one subtraction is enough:
    // with the client at left 104, screen x 150 becomes 46. ClientToScreen is the exact reverse.
    point->x -= window->state.client_rect.left;
    point->y -= window->state.client_rect.top;
}

void ClientToScreen(HWND handle, POINT* point) {
    Window* window = find_window(handle);
    if (!window || !point)
        return;
    point->x += window->state.client_rect.left;
    point->y += window->state.client_rect.top;
}

int GetSystemMetrics(int index) {
    const SystemMetrics& m = state().metrics;
    switch (index) {
        case SM_CXSCREEN:
        case SM_CXFULLSCREEN:
            return m.screen_width;
        case SM_CYSCREEN:
            return m.screen_height;
        case SM_CYFULLSCREEN:
            // The full-screen client height leaves out the caption; the width above is the whole
            // screen width.
            return m.screen_height - m.caption_height;
        case SM_CXVSCROLL:
        case SM_CYHSCROLL:
            return 16;
        case SM_CYCAPTION:
            return m.caption_height;
        case SM_CXBORDER:
        case SM_CYBORDER:
            return m.border_width;
        case SM_CXDLGFRAME:
        case SM_CYDLGFRAME:
            return m.dialog_frame_width;
        case SM_CXICON:
        case SM_CYICON:
            return m.icon_size;
        case SM_CYMENU:
            return m.menu_height;
        case SM_CXMIN:
            return 100;
        case SM_CYMIN:
            return m.caption_height + 2 * m.frame_width;
        case SM_CXFRAME:
        case SM_CYFRAME:
            return m.frame_width;
        case SM_CXDOUBLECLK:
        case SM_CYDOUBLECLK:
            return m.double_click_distance;
        default:
            return 0;
    }
}
