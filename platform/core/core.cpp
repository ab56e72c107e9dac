// The Core object: construction of a session's state and the queries backends and tests use.
// Its input reports are in input_reports.cpp, the answers of dialogs in dialog_answers.cpp.

#include "platform/core/core.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "platform/core/internal/core_state.h"
#include "platform/platform_state.h"
#include "platform/program.h"
#include "platform/win_dialogs.h"
#include "platform/win_gdi.h"
#include "platform/win_profile.h"
#include "platform/win_user.h"

namespace platform {

namespace {
// The one open session, or null. Core's constructor sets it and its destructor clears it; state()
// and core() throw while it is null.
Core* current_core = nullptr;

// Outlives every Core: the destructor stores the program's classes here,
// register_classes_of_previous_program puts them into a later session, and reset_platform_globals
// empties it.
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
    // The position in this table is the stock object's number, from WHITE_BRUSH at 0 through
    // NULL_BRUSH at 5 to NULL_PEN at 8, so the rows must keep their order.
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

// Classes whose name is already registered are skipped, so the current session's own win. Those
// added also go into program_classes, which the destructor saves, and so they carry on into the
// session after this one.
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
    // Throwing here leaves the open session untouched: the destructor does not run for an object
    // whose constructor failed, so current_core still points to the first Core.
    if (current_core != nullptr)
        throw std::logic_error("a window system session is already open");
    // Must come before the steps below that reach the session through state(), which throws until
    // this is set.
    current_core = this;
    pixel_shortcut = PixelShortcut{};
    state_->metrics = backend.system_metrics();
    add_stock_objects(*state_);
    register_system_classes();
    state_->system_classes_registered = true;
    // Attached last, so the backend receives a core that already has its metrics, stock objects
    // and system classes.
    backend.attach(*this);
}

// Forgets what outlasts a session, the saved classes and the profile directory, so that the next
// one starts fresh. Allowed only between sessions.
void reset_platform_globals() {
    if (current_core != nullptr)
        throw std::logic_error("a window system session is still open");
    classes_of_last_program().clear();
    set_profile_directory({});
}

Core::~Core() {
    // Copied before the session is discarded, while the list is still whole.
    classes_of_last_program() = state_->program_classes;
    discard_session();
    state_->backend.detach();
    pixel_shortcut = PixelShortcut{};
    // Cleared last, so that whatever runs while the session is discarded and the backend detaches
    // can still reach it through state().
    current_core = nullptr;
}

Backend& Core::backend() {
    return state_->backend;
}
HINSTANCE Core::instance() const {
    return state_->instance;
}

// Null for an unknown handle. The pointer leads into the core's record, so look it up again after
// anything that may destroy the window.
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
    // An icon with fewer pixels than its size calls for gives an empty image, so callers never get
    // a size the pixels do not fill: 32 x 32 needs 1024. The factors are widened before
    // multiplying so that the product cannot overflow an int.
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

// Searches from the innermost modal frame outwards. A frame with a token waits for an outside
// dialog, so the answer is no window even if that frame also has a dialog; frames with neither are
// passed over.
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

// Looks only at the innermost frame, so the result is also empty when that frame has no token,
// whatever the frames around it wait for.
std::optional<ModalToken> Core::modal_token() const {
    if (state_->modal_frames.empty())
        return std::nullopt;
    return state_->modal_frames.back().token;
}

// A copy in queue order; looking at it removes nothing.
std::vector<MSG> Core::queued_messages() const {
    return std::vector<MSG>(state_->queue.begin(), state_->queue.end());
}

std::size_t Core::gdi_object_count() const {
    return state_->gdi_objects.size();
}

std::size_t Core::device_context_count() const {
    return state_->device_contexts.size();
}

// Negative limits are stored as 0.
void Core::set_timer_limit(int limit) {
    state_->timer_limit = std::max(limit, 0);
}

void Core::register_library(std::string name, std::vector<LibraryExport> exports) {
    state_->libraries.push_back(Library{std::move(name), std::move(exports)});
}

}  // namespace platform
