// Windows: creation, destruction, the show state and activation, and the end of a session.

#include <algorithm>
#include <vector>

#include "platform/core/internal/core_state.h"
#include "platform/win_gdi.h"
#include "platform/win_user.h"

namespace platform {

namespace {

// Runs a window's life: CreateWindow builds the record and sends the creation messages, ShowWindow
// changes its show state, and DestroyWindow takes down the whole subtree. Each of them sends
// messages in the middle of its work, and a procedure may destroy the window at those points, so
// handles are looked up again before the record is used. The backend is told of a window once its
// rectangles and surface exist, and of its end once the record is gone.
bool is_default(int value) {
    return value == CW_USEDEFAULT || value == 0x8000;
}

// When the active top-level window is hidden, its owner (or else the newest other visible
// top-level window) becomes active and takes the focus.
void activate_another_than(HWND hidden) {
    CoreState& s = state();
    const WindowRecord* window = find_window(hidden);
    // Hiding a child, or a window that is not active, leaves activation alone.
    if (!window || is_child(*window) || s.active != hidden)
        return;
    HWND next;
    if (IsWindowVisible(window->state.owner)) {
        next = window->state.owner;
    } else {
        for (WORD other : s.windows.handles()) {
            const WindowRecord* candidate = s.windows.find(other);
            // Later matches overwrite earlier ones, so the last visible candidate in the table's
            // order wins.
            if (HWND(other) != hidden && !is_child(*candidate) && candidate->state.visible)
                next = HWND(other);
        }
    }
    if (!next)
        return;
    activate(next);
    // Focus already inside the next window stays on its control.
    if (!is_descendant(s.focus, next))
        SetFocus(next);
}

// Keeps the flag and the WS_VISIBLE bit in step, since both can be read separately.
void set_visible_flag(WindowRecord& window, bool visible) {
    window.state.visible = visible;
    if (visible) {
        window.state.style |= WS_VISIBLE;
    } else {
        window.state.style &= ~WS_VISIBLE;
    }
}

}  // namespace

void activate(HWND window) {
    CoreState& s = state();
    // Activation belongs to top-level windows, so a control activates the window around it.
    // Repeating it for the active window sends no notification.
    HWND top = top_level_of(window);
    if (s.active == top)
        return;
    s.active = top;
    notify(top, change_focus);
}

void notify(HWND window, WindowChanges changes) {
    state().backend.window_changed(window, changes);
}

FontSpec font_of(HWND handle) {
    const WindowRecord* window = find_window(handle);
    // Windows without a template font draw in the 10-point System font.
    if (!window || window->state.font_name.empty())
        return FontSpec{"System", 10};
    return FontSpec{window->state.font_name, window->state.font_size};
}

// Drops everything at once without sending WM_DESTROY, so no window procedure runs during the
// clearing. The class table is not touched here.
void discard_session() {
    CoreState& s = state();
    for (WORD handle : std::vector<WORD>(s.windows.handles()))
        s.backend.window_destroyed(HWND(handle));
    s.windows.clear();
    s.menus.clear();
    s.device_contexts.clear();
    s.gdi_objects.clear();
    drawing_targets_changed(s);
    s.icons.clear();
    s.queue.clear();
    s.timers.clear();
    s.modal_frames.clear();
}

}  // namespace platform

using namespace platform;

HWND CreateWindow(LPCSTR class_name, LPCSTR window_name, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
    CoreState& s = state();
    if (!class_name)
        return HWND();
    const int class_index = find_class(class_name);
    if (class_index < 0)
        return HWND();
    const bool child = (style & WS_CHILD) != 0;
    WindowRecord* parent_window = find_window(parent);
    // A child needs a live parent, while a top-level window may be created without one.
    if (child && !parent_window)
        return HWND();

    auto window = std::make_unique<WindowRecord>();
    WindowRecord& w = *window;
    const WindowClass& window_class = s.classes[static_cast<std::size_t>(class_index)];
    w.class_index = static_cast<std::size_t>(class_index);
    w.procedure = window_class.procedure;
    w.extra.assign(static_cast<std::size_t>(window_class.extra_slots), 0);
    w.state.class_name = window_class.name;
    w.state.text = window_name ? window_name : "";
    // The window starts hidden whatever the caller asked for. ShowWindow at the end sets the bit
    // again, and only then does it see a change and send WM_SHOWWINDOW.
    w.state.style = style & ~(WS_VISIBLE | WS_DISABLED);
    w.state.enabled = (style & WS_DISABLED) == 0;
    if (!w.state.enabled)
        w.state.style |= WS_DISABLED;
    w.state.background = brush_color(window_class.background, nullptr);
    bool hollow = false;
    brush_color(window_class.background, &hollow);
    w.state.has_background = window_class.background && !hollow;
    w.state.icon = window_class.icon;
    if (child) {
        w.state.parent = parent;
        // For a child window the menu argument carries the control's id.
        w.state.control.id = static_cast<int>(menu.value());
        w.state.font_name = parent_window->state.font_name;
        w.state.font_size = parent_window->state.font_size;
    } else {
        // Owners are top-level windows, so naming a control as the parent makes its outer window
        // the owner.
        w.state.owner = parent ? top_level_of(parent) : HWND();
        w.state.menu = menu;
    }
    if (child) {
        if (is_default(x))
            x = y = 0;
        if (is_default(width))
            width = height = 0;
    } else {
        if (is_default(x)) {
            // Default positions step down the screen in a cascade: 24, 48 and so on up to 192,
            // then 24 again. A default x also replaces y.
            x = y = 24 + 24 * (s.default_position_count++ % 8);
        }
        if (is_default(width)) {
            // On a 640 by 480 screen the default size is 480 by 360.
            width = s.metrics.screen_width * 3 / 4;
            height = s.metrics.screen_height * 3 / 4;
        }
    }
    const SIZE size = bounded_window_size(style, std::max(width, 0), std::max(height, 0));
    width = size.cx;
    height = size.cy;
    w.position = {x, y, x + width, y + height};
    w.state.normal_rect = w.position;
    w.state.show_state = ShowState::normal;
    w.state.control.kind = control_kind_for(window_class.name, style);

    const WORD value = s.windows.add(std::move(window));
    // A value of 0 means that the table gave out no handle.
    if (value == 0)
        return HWND();
    const HWND handle(value);
    WindowRecord& created = *find_window(handle);
    created.state.handle = handle;
    // The child is linked first, so changes to the parent reach it even while its creation
    // messages run.
    if (child)
        parent_window->children.push_back(handle);
    // The surface takes its size from the client rectangle, so the rectangles come first. Both are
    // ready before WM_CREATE, whose handler may already draw.
    update_screen_rects(handle);
    resize_surface(created);
    s.backend.window_created(handle);

    // The structure holds the resolved position and size, not the default markers. It lives on the
    // stack, so the pointer is good only while these messages are handled.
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
    const LPARAM create_param = reinterpret_cast<LPARAM>(&create);
    SendMessage(handle, WM_GETMINMAXINFO, 0, 0);
    // Creation fails if WM_NCCREATE answers 0 or WM_CREATE answers -1. The lookups between them
    // stop the sequence as soon as a handler has destroyed the window.
    if (!find_window(handle) || SendMessage(handle, WM_NCCREATE, 0, create_param) == 0 ||
        !find_window(handle) || SendMessage(handle, WM_CREATE, 0, create_param) == -1) {
        if (find_window(handle))
            DestroyWindow(handle);
        return HWND();
    }
    if (!find_window(handle))
        return HWND();
    const RECT& client = find_window(handle)->state.client_rect;
    // Sent directly because the surface already has its final size, so client_size_changed would
    // find no difference and send nothing.
    SendMessage(handle, WM_SIZE, SIZE_RESTORED,
                MAKELPARAM(client.right - client.left, client.bottom - client.top));
    SendMessage(handle, WM_MOVE, 0, MAKELPARAM(x, y));
    if ((style & WS_VISIBLE) && find_window(handle))
        ShowWindow(handle, SW_SHOW);
    // A window destroyed by its own handlers is reported as a failed creation.
    return find_window(handle) ? handle : HWND();
}

namespace {

void destroy_tree(HWND handle) {
    CoreState& s = state();
    WindowRecord* target = find_window(handle);
    if (!target || target->destroying)
        return;
    // Set before any message goes out, so a handler that calls DestroyWindow on the same window
    // does not start a second teardown.
    target->destroying = true;
    std::vector<HWND> owned;
    // Owned windows are collected first, because destroying them changes the table being walked.
    // They go before their owner hears WM_DESTROY, its children afterwards.
    for (WORD other : s.windows.handles()) {
        const WindowRecord* window = s.windows.find(other);
        if (!is_child(*window) && window->state.owner == handle)
            owned.push_back(HWND(other));
    }
    for (HWND window : owned)
        destroy_tree(window);
    if (s.capture == handle)
        s.capture = HWND();
    SendMessage(handle, WM_DESTROY, 0, 0);
    WindowRecord* window = find_window(handle);
    if (!window)
        return;
    // Each child removes itself from this list as it goes, so the loop runs over a copy.
    for (HWND child : std::vector<HWND>(window->children))
        destroy_tree(child);
    SendMessage(handle, WM_NCDESTROY, 0, 0);
    window = find_window(handle);
    if (!window)
        return;
    // This test walks the parent links, so it has to run while the record is still in the table.
    if (is_descendant(s.focus, handle))
        s.focus = HWND();
    // Checked a second time, since a handler may have taken the capture during the messages above.
    if (s.capture == handle)
        s.capture = HWND();
    if (s.active == handle)
        s.active = HWND();
    if (s.last_click_window == handle)
        s.last_click_valid = false;
    // Timers and queued messages name the window by handle and would otherwise be delivered to one
    // that is gone.
    std::erase_if(s.timers, [&](const Timer& timer) { return timer.window == handle; });
    std::erase_if(s.queue, [&](const MSG& msg) { return msg.hwnd == handle; });
    if (!is_child(*window) && window->state.menu)
        destroy_menu_tree(window->state.menu);
    if (WindowRecord* parent = find_window(window->state.parent); parent && is_child(*window)) {
        std::erase(parent->children, handle);
    }
    for (WORD dc : std::vector<WORD>(s.device_contexts.handles())) {
        if (s.device_contexts.find(dc)->window == handle)
            s.device_contexts.remove(dc);
    }
    // The record ends here, so the remaining steps use only the handle.
    s.windows.remove(handle.value());
    drawing_targets_changed(s);
    s.backend.window_destroyed(handle);
}

}  // namespace

BOOL DestroyWindow(HWND window) {
    if (!find_window(window) || find_window(window)->destroying)
        return FALSE;
    // Focus and owner are read beforehand, because the teardown clears the one and removes the
    // record holding the other.
    const bool had_focus = is_descendant(state().focus, window);
    const HWND owner = find_window(window)->state.owner;
    destroy_tree(window);
    CoreState& s = state();
    if (had_focus || !find_window(s.active)) {
        // Only an owner inherits activation and focus. Destroying a focused child has no owner to
        // turn to and leaves the focus empty.
        HWND next = find_window(owner) ? owner : HWND();
        if (next) {
            activate(next);
            SetFocus(next);
        }
    }
    return TRUE;
}

// The result tells whether the window was visible before the call, not whether the command worked.
BOOL ShowWindow(HWND handle, int command) {
    WindowRecord* window = find_window(handle);
    if (!window)
        return FALSE;
    const BOOL was_visible = window->state.visible ? TRUE : FALSE;
    if (command == SW_HIDE) {
        if (!window->state.visible)
            return was_visible;
        set_visible_flag(*window, false);
        SendMessage(handle, WM_SHOWWINDOW, FALSE, 0);
        if (find_window(handle)) {
            notify(handle, change_visibility);
            activate_another_than(handle);
        }
        return was_visible;
    }
    CoreState& s = state();
    const ShowState old_state = window->state.show_state;
    // For child windows the command affects visibility alone; their position and show state stay
    // as they are.
    if (!is_child(*window)) {
        if (command == SW_SHOWMAXIMIZED) {
            // The restored rectangle is saved only when leaving the normal state. Maximizing twice
            // would otherwise save the full-screen rectangle over it.
            if (old_state == ShowState::normal)
                window->state.normal_rect = window->position;
            window->state.show_state = ShowState::maximized;
            window->position = {0, 0, s.metrics.screen_width, s.metrics.screen_height};
        } else if (command == SW_SHOWMINIMIZED || command == SW_MINIMIZE ||
                   command == SW_SHOWMINNOACTIVE) {
            window->restore_to_maximized = old_state == ShowState::maximized;
            if (old_state == ShowState::normal)
                window->state.normal_rect = window->position;
            window->state.show_state = ShowState::minimized;
        } else if (command == SW_SHOWNORMAL || command == SW_RESTORE) {
            if (old_state == ShowState::minimized && window->restore_to_maximized &&
                command == SW_RESTORE) {
                // Minimizing leaves the position untouched, so it still covers the screen and need
                // not be set again. SW_SHOWNORMAL skips this branch and goes to the normal
                // rectangle.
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
    // WM_SHOWWINDOW may have moved the window, so the rectangles are derived afterwards from the
    // position now stored.
    update_screen_rects(handle);
    notify(handle, change_visibility | change_geometry);
    const WPARAM size_code = window->state.show_state == ShowState::maximized   ? SIZE_MAXIMIZED
                             : window->state.show_state == ShowState::minimized ? SIZE_MINIMIZED
                                                                                : SIZE_RESTORED;
    client_size_changed(handle, size_code);
    if (became_visible)
        InvalidateRect(handle, nullptr, TRUE);
    // The commands that show without activating leave focus and the active window alone, as does
    // showing a child.
    const bool activates = command != SW_SHOWNA && command != SW_SHOWNOACTIVATE &&
                           command != SW_SHOWMINNOACTIVE && !is_child(*window);
    if (activates && find_window(handle)) {
        activate(handle);
        // Focus is moved only from outside; a control of this window that has it keeps it.
        if (!is_descendant(s.focus, handle))
            SetFocus(handle);
    }
    return was_visible;
}
