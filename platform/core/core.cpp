// The Core object: construction of a session's state, the queries backends and tests use, and
// the input reports that turn into queued messages.

#include "platform/core/core.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "platform/core/internal/core_state.h"
#include "platform/program.h"
#include "platform/win_dialogs.h"
#include "platform/win_gdi.h"
#include "platform/win_profile.h"
#include "platform/win_user.h"

namespace platform {

namespace {
Core* current_core = nullptr;

std::vector<WindowClass>& classes_of_last_program() {
    static std::vector<WindowClass> classes;
    return classes;
}

void add_stock_objects(CoreState& s) {
    struct Stock {
        GdiObjectType kind;
        COLORREF color;
        bool hollow;
    };
    const Stock stock[9] = {
        {GdiObjectType::brush, RGB(255, 255, 255), false},
        {GdiObjectType::brush, RGB(192, 192, 192), false},
        {GdiObjectType::brush, RGB(128, 128, 128), false},
        {GdiObjectType::brush, RGB(64, 64, 64), false},
        {GdiObjectType::brush, RGB(0, 0, 0), false},
        {GdiObjectType::brush, 0, true},
        {GdiObjectType::pen, RGB(255, 255, 255), false},
        {GdiObjectType::pen, RGB(0, 0, 0), false},
        {GdiObjectType::pen, 0, true},
    };
    for (int i = 0; i < 9; ++i) {
        auto object = std::make_unique<GdiObject>();
        object->kind = stock[i].kind;
        object->color = stock[i].color;
        object->hollow = stock[i].hollow;
        object->stock = true;
        s.stock_objects[i] = HGDIOBJ(s.gdi_objects.add(std::move(object)));
    }
    auto bitmap = std::make_unique<GdiObject>();
    bitmap->kind = GdiObjectType::bitmap;
    bitmap->stock = true;
    bitmap->bitmap = Surface(1, 1, RGB(0, 0, 0));
    s.default_bitmap = HBITMAP(s.gdi_objects.add(std::move(bitmap)));
}
}  // namespace

CoreState& state() {
    if (current_core == nullptr)
        throw std::logic_error("no window system session is open");
    return current_core->state();
}

Core& core() {
    if (current_core == nullptr)
        throw std::logic_error("no window system session is open");
    return *current_core;
}

bool has_core() {
    return current_core != nullptr;
}

void register_classes_of_previous_program() {
    CoreState& s = state();
    for (const WindowClass& window_class : classes_of_last_program()) {
        if (find_class(window_class.name) >= 0)
            continue;
        s.classes.push_back(window_class);
        s.program_classes.push_back(window_class);
    }
}

Core::Core(Backend& backend, const ResourceTable& resources)
    : state_(std::make_unique<CoreState>(backend, resources)) {
    if (current_core != nullptr)
        throw std::logic_error("a window system session is already open");
    current_core = this;
    pixel_shortcut = PixelShortcut{};
    state_->metrics = backend.system_metrics();
    add_stock_objects(*state_);
    register_system_classes();
    state_->system_classes_registered = true;
    backend.attach(*this);
}

void reset_platform_globals() {
    if (current_core != nullptr)
        throw std::logic_error("a window system session is still open");
    classes_of_last_program().clear();
    set_profile_directory({});
}

Core::~Core() {
    classes_of_last_program() = state_->program_classes;
    discard_session();
    state_->backend.detach();
    pixel_shortcut = PixelShortcut{};
    current_core = nullptr;
}

Backend& Core::backend() {
    return state_->backend;
}
HINSTANCE Core::instance() const {
    return state_->instance;
}

const WindowState* Core::window(HWND handle) const {
    const WindowRecord* window = state_->windows.find(handle.value());
    return window ? &window->state : nullptr;
}

std::vector<HWND> Core::windows() const {
    std::vector<HWND> result;
    for (WORD handle : state_->windows.handles())
        result.push_back(HWND(handle));
    return result;
}

std::vector<HWND> Core::children(HWND parent) const {
    const WindowRecord* window = state_->windows.find(parent.value());
    return window ? window->children : std::vector<HWND>{};
}

const MenuState* Core::menu(HMENU handle) const {
    return state_->menus.find(handle.value());
}

const Surface* Core::surface(HWND handle) const {
    const WindowRecord* window = state_->windows.find(handle.value());
    return window ? &window->surface : nullptr;
}

Core::IconImage Core::icon_image(HICON handle) const {
    const Icon* icon = state_->icons.find(handle.value());
    if (!icon || icon->pixels.size() < static_cast<std::size_t>(icon->width) *
                                           static_cast<std::size_t>(icon->height)) {
        return IconImage{};
    }
    return IconImage{icon->width, icon->height, icon->pixels};
}

HWND Core::focus() const {
    return state_->focus;
}
HWND Core::capture() const {
    return state_->capture;
}
HWND Core::active_window() const {
    return state_->active;
}

HWND Core::modal_dialog() const {
    for (auto frame = state_->modal_frames.rbegin(); frame != state_->modal_frames.rend();
         ++frame) {
        if (frame->dialog && !frame->token)
            return frame->dialog;
        if (frame->token)
            return HWND();
    }
    return HWND();
}

std::optional<ModalToken> Core::modal_token() const {
    if (state_->modal_frames.empty())
        return std::nullopt;
    return state_->modal_frames.back().token;
}

std::vector<MSG> Core::queued_messages() const {
    return std::vector<MSG>(state_->queue.begin(), state_->queue.end());
}

std::size_t Core::gdi_object_count() const {
    return state_->gdi_objects.size();
}

std::size_t Core::device_context_count() const {
    return state_->device_contexts.size();
}

void Core::set_timer_limit(int limit) {
    state_->timer_limit = std::max(limit, 0);
}

void Core::register_library(std::string name, std::vector<LibraryExport> exports) {
    state_->libraries.push_back(Library{std::move(name), std::move(exports)});
}

// --- Input ---

void Core::report_mouse(HWND window, MouseAction action, POINT client_point, WPARAM key_state) {
    CoreState& s = *state_;
    WindowRecord* source = find_window(window);
    if (!source)
        return;
    POINT screen{client_point.x + source->state.client_rect.left,
                 client_point.y + source->state.client_rect.top};
    HWND target = window;
    if (WindowRecord* capture = find_window(s.capture)) {
        target = s.capture;
        client_point = {screen.x - capture->state.client_rect.left,
                        screen.y - capture->state.client_rect.top};
    }
    if (!accepts_input(target)) {
        if (action == MouseAction::left_down || action == MouseAction::right_down) {
            s.backend.beep(0);
        }
        return;
    }
    UINT message = WM_MOUSEMOVE;
    switch (action) {
        case MouseAction::move:
            message = WM_MOUSEMOVE;
            break;
        case MouseAction::left_down:
            message = WM_LBUTTONDOWN;
            key_state |= MK_LBUTTON;
            break;
        case MouseAction::left_up:
            message = WM_LBUTTONUP;
            break;
        case MouseAction::right_down:
            message = WM_RBUTTONDOWN;
            key_state |= MK_RBUTTON;
            break;
        case MouseAction::right_up:
            message = WM_RBUTTONUP;
            break;
        case MouseAction::middle_down:
            message = WM_MBUTTONDOWN;
            key_state |= MK_MBUTTON;
            break;
        case MouseAction::middle_up:
            message = WM_MBUTTONUP;
            break;
    }
    if (action == MouseAction::left_down || action == MouseAction::right_down) {
        const DWORD time = now();
        const WindowRecord& target_window = *find_window(target);
        // The second press must fall in the double-click rectangle, SM_CXDOUBLECLK by
        // SM_CYDOUBLECLK pixels centred on the first: a press on the neighbouring cell of a
        // small scale is a press of its own.
        const int side = s.metrics.double_click_distance;
        const int left = s.last_click_point.x - side / 2;
        const int top = s.last_click_point.y - side / 2;
        const bool double_click =
            (class_of(target_window).style & CS_DBLCLKS) != 0 && s.last_click_valid &&
            s.last_click_window == target && s.last_click_message == message &&
            time - s.last_click_time <= DWORD(s.metrics.double_click_ms) && screen.x >= left &&
            screen.x < left + side && screen.y >= top && screen.y < top + side;
        if (double_click) {
            message = action == MouseAction::left_down ? WM_LBUTTONDBLCLK : WM_RBUTTONDBLCLK;
            s.last_click_valid = false;
        } else {
            s.last_click_valid = true;
            s.last_click_window = target;
            s.last_click_message = message;
            s.last_click_time = time;
            s.last_click_point = screen;
        }
    }
    post_at(target, message, key_state, MAKELPARAM(client_point.x, client_point.y), screen);
}

void Core::report_wheel(HWND window, POINT client_point, int distance) {
    CoreState& s = *state_;
    WindowRecord* source = find_window(window);
    if (!source || distance == 0)
        return;
    const POINT screen{client_point.x + source->state.client_rect.left,
                       client_point.y + source->state.client_rect.top};
    const HWND target = find_window(s.capture) ? s.capture : window;
    if (!accepts_input(target))
        return;
    const auto clamped = static_cast<short>(std::clamp(distance, -32768, 32767));
    post_at(target, WM_MOUSEWHEEL, static_cast<WPARAM>(clamped), MAKELPARAM(screen.x, screen.y),
            screen);
}

// Queued without a window: the focus window at the time the key comes up takes it.
void Core::report_key_down(WORD virtual_key, char character, KeyDetails details) {
    LPARAM lParam = 1 | (static_cast<LPARAM>(static_cast<BYTE>(character)) << 16);
    if (details.alt)
        lParam |= LPARAM(1) << 29;
    if (details.repeat)
        lParam |= LPARAM(1) << 30;
    post_at(HWND(), details.alt ? WM_SYSKEYDOWN : WM_KEYDOWN, virtual_key, lParam,
            state_->backend.known_cursor_position());
}

void Core::report_key_up(WORD virtual_key, KeyDetails details) {
    LPARAM lParam = 1 | (LPARAM(3) << 30);
    if (details.alt)
        lParam |= LPARAM(1) << 29;
    post_at(HWND(), details.alt ? WM_SYSKEYUP : WM_KEYUP, virtual_key, lParam,
            state_->backend.known_cursor_position());
}

void Core::report_menu_command(HWND window, WORD id) {
    WindowRecord* target = find_window(window);
    if (!target || !accepts_input(window) || !target->state.menu)
        return;
    const UINT item_state = GetMenuState(target->state.menu, id, MF_BYCOMMAND);
    if (item_state == 0xFFFF || (item_state & (MF_GRAYED | MF_DISABLED | MF_POPUP)) != 0)
        return;
    post_at(window, WM_COMMAND, id, 0, state_->backend.known_cursor_position());
}

void Core::report_close_request(HWND window) {
    if (!find_window(window) || !accepts_input(window))
        return;
    post_at(window, WM_SYSCOMMAND, SC_CLOSE, 0, state_->backend.known_cursor_position());
}

void Core::report_geometry(HWND handle, const RECT& window_rect, ShowState show_state) {
    WindowRecord* window = find_window(handle);
    if (!window || is_child(*window))
        return;
    window->state.show_state = show_state;
    window->position = window_rect;
    if (show_state == ShowState::normal)
        window->state.normal_rect = window_rect;
    update_screen_rects(handle);
    update_client_rect(*window);
    notify(handle, change_geometry);
    client_size_changed(handle, show_state == ShowState::maximized   ? SIZE_MAXIMIZED
                                : show_state == ShowState::minimized ? SIZE_MINIMIZED
                                                                     : SIZE_RESTORED);
}

void Core::report_edit_text(HWND edit, std::string_view text) {
    WindowRecord* window = find_window(edit);
    if (!window || window->state.control.kind != ControlKind::edit || !accepts_input(edit))
        return;
    if ((window->state.style & ES_READONLY) != 0)
        return;
    std::string new_text(
        text.substr(0, static_cast<std::size_t>(window->state.control.text_limit)));
    if (new_text == window->state.text)
        return;
    window->state.text = std::move(new_text);
    const int length = static_cast<int>(window->state.text.size());
    window->state.control.selection_start = length;
    window->state.control.selection_end = length;
    window->state.control.caret_at_start = false;
    notify(edit, change_text | change_control);
    if (HWND parent = window->state.parent) {
        SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(window->state.control.id),
                    MAKELPARAM(edit.value(), EN_CHANGE));
    }
}

void Core::report_stop(int exit_code) {
    PostQuitMessage(exit_code);
}

// --- Answers of outside dialogs ---

namespace {
ModalFrame* frame_for(CoreState& s, ModalToken token) {
    for (ModalFrame& frame : s.modal_frames) {
        if (frame.token && *frame.token == token && !frame.answered)
            return &frame;
    }
    return nullptr;
}
}  // namespace

void Core::complete_message_box(ModalToken token, int result) {
    if (ModalFrame* frame = frame_for(*state_, token)) {
        frame->answered = true;
        frame->message_box_result = result;
        wake_modal_loop();
    }
}

void Core::complete_file_dialog(ModalToken token, std::optional<std::string> path,
                                int filter_index) {
    if (ModalFrame* frame = frame_for(*state_, token)) {
        frame->answered = true;
        frame->file_path = std::move(path);
        frame->filter_index = filter_index;
        wake_modal_loop();
    }
}

void Core::complete_color_chooser(ModalToken token, std::optional<COLORREF> color,
                                  const std::array<COLORREF, 16>& custom_colors) {
    if (ModalFrame* frame = frame_for(*state_, token)) {
        frame->answered = true;
        frame->color = color;
        frame->custom_colors = custom_colors;
        wake_modal_loop();
    }
}

void wake_modal_loop() {
    post(HWND(), WM_NULL, 0, 0);
}

}  // namespace platform
