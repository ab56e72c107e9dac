/*
 * Runs a program without a display by deciding, at every wait of the core, what happens next: a
 * scripted pause or action, an answer to an open outside dialog, or a jump or sleep to the next
 * deadline. Dialog requests are recorded for later inspection and stay pending until a wait
 * answers them. The driver functions play the user through the core's report functions, usually
 * from within scripted actions. When nothing is left that could wake the program, the wait reports
 * a stop to the core, so that a test ends instead of hanging.
 */
#include "platform/headless_backend.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <thread>

#include "platform/surface.h"
#include "platform/win_dialogs.h"
#include "platform/win_gdi.h"
#include "platform/win_user.h"

namespace platform {

namespace {

// The limit for stalls in a row: the first 1000 report a stop, the next one throws.
constexpr int stalls_before_giving_up = 1000;

// The steady clock does not jump when the system time is set. Its epoch is arbitrary, so just
// differences between two readings mean something.
std::uint64_t steady_milliseconds() {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

int default_message_box_answer(UINT type) {
    // The mask drops the icon and default-button bits: MB_YESNO | MB_ICONQUESTION is treated as
    // MB_YESNO and gives IDYES. MB_OK and MB_OKCANCEL reach the default case and give IDOK.
    switch (type & MB_TYPEMASK) {
        case MB_ABORTRETRYIGNORE:
            return IDABORT;
        case MB_YESNOCANCEL:
        case MB_YESNO:
            return IDYES;
        case MB_RETRYCANCEL:
            return IDRETRY;
        default:
            return IDOK;
    }
}

// The key that types a character on a US keyboard.
WORD key_of(char character) {
    // A plain char may be negative, for which std::isalpha and std::isdigit are undefined.
    const unsigned char c = static_cast<unsigned char>(character);
    if (std::isalpha(c))
        return static_cast<WORD>(std::toupper(c));
    if (std::isdigit(c))
        return c;
    switch (character) {
        case ' ':
            return VK_SPACE;
        case '\r':
        case '\n':
            return VK_RETURN;
        case '\b':
            return VK_BACK;
        case '\t':
            return VK_TAB;
        case 27:
            return VK_ESCAPE;
        case '!':
            return '1';
        case '@':
            return '2';
        case '#':
            return '3';
        case '$':
            return '4';
        case '%':
            return '5';
        case '^':
            return '6';
        case '&':
            return '7';
        case '*':
            return '8';
        case '(':
            return '9';
        case ')':
            return '0';
        case '-':
        case '_':
            return 0xBD;
        case '=':
        case '+':
            return 0xBB;
        case ',':
        case '<':
            return 0xBC;
        case '.':
        case '>':
            return 0xBE;
        case '/':
        case '?':
            return 0xBF;
        case ';':
        case ':':
            return 0xBA;
        // Brackets, quotes, the backslash and other unlisted characters share this one key code;
        // the character that press_key passes along tells them apart.
        default:
            return 0xDE;
    }
}

}  // namespace

// The start time is taken here so that the real clock counts from about 0, as milliseconds since
// construction.
HeadlessBackend::HeadlessBackend(Clock clock)
    : clock_kind_(clock), real_clock_start_ms_(steady_milliseconds()) {}

Core& HeadlessBackend::attached_core() const {
    // Null before attach() and again after detach(), so driver calls outside a session end in this
    // exception.
    if (!core_)
        throw std::logic_error("the headless backend is not attached to a session");
    return *core_;
}

DWORD HeadlessBackend::clock() const {
    if (clock_kind_ == Clock::manual)
        return manual_clock_;
    // The cast keeps the low 32 bits, so the reading wraps to 0 after about 49.7 days.
    return static_cast<DWORD>(steady_milliseconds() - real_clock_start_ms_);
}

void HeadlessBackend::advance_clock(DWORD milliseconds) {
    // Has no effect on a backend with the real clock, because clock() does not read this counter
    // there.
    manual_clock_ += milliseconds;
}

// The limit is a reading of the clock, not a duration. An idle program on the manual clock is
// carried forward to deadlines up to this time; a future deadline beyond it counts as a stall.
void HeadlessBackend::set_idle_time_limit(DWORD absolute_milliseconds) {
    idle_time_limit_ = absolute_milliseconds;
}

void HeadlessBackend::then(Action action) {
    // A step holds either an action or a pause; the empty optional marks it as an action.
    actions_.push_back(Step{std::move(action), std::nullopt});
}
void HeadlessBackend::then_wait(DWORD milliseconds) {
    actions_.push_back(Step{nullptr, milliseconds});
}
void HeadlessBackend::set_poll_hook(Action hook) {
    // Replaces the previous hook. Unlike a scripted step it is not used up, but runs at every
    // poll.
    poll_hook_ = std::move(hook);
}

void HeadlessBackend::answer_message_box(int result) {
    // Answers are used in the order they were queued, one for each message box answered; after the
    // last one the default answers apply again.
    message_box_answers_.push_back(result);
}
void HeadlessBackend::answer_file_dialog(FileAnswer answer) {
    file_answers_.push_back(std::move(answer));
}
void HeadlessBackend::answer_color_chooser(ColorAnswer answer) {
    color_answers_.push_back(std::move(answer));
}

// --- Backend ---

void HeadlessBackend::attach(Core& core) {
    // Scripted steps, queued answers and the clock are left alone, so a test can prepare them
    // before it opens the session.
    core_ = &core;
    stalled_ = false;
    pending_.clear();
}

void HeadlessBackend::detach() {
    core_ = nullptr;
    // The tokens belong to the core that is going away and must not be completed on the next one.
    pending_.clear();
}

SystemMetrics HeadlessBackend::system_metrics() const {
    return SystemMetrics{};
}

DWORD HeadlessBackend::now() {
    return clock();
}

void HeadlessBackend::wait_for_input(std::optional<DWORD> deadline) {
    // The signed difference keeps the order right across the wrap of the clock: 0xFFFFFFF0 is
    // before 0x10, as the difference is -32. Equal times count as before.
    const auto before = [](DWORD a, DWORD b) { return static_cast<std::int32_t>(a - b) <= 0; };
    // A running pause comes first: while it lasts, no dialog is answered and no action runs, but
    // deadlines inside it are still met.
    if (pause_until_) {
        const DWORD until =
            deadline && before(*deadline, *pause_until_) ? *deadline : *pause_until_;
        // The pause ends just when this wait reaches its end. With a pause until 1500 and a
        // deadline at 1200, this wait stops at 1200 and a later one goes on with the rest.
        if (until == *pause_until_)
            pause_until_.reset();
        if (clock_kind_ == Clock::manual) {
            // Moves the manual clock forward but not back, in case the deadline has already
            // passed.
            if (!before(until, manual_clock_))
                manual_clock_ = until;
        } else if (const std::int32_t wait = static_cast<std::int32_t>(until - clock()); wait > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(wait));
        }
        consecutive_stalls_ = 0;
        return;
    }
    // A pause next in the script starts even while an outside dialog is open, so that a test can
    // let timers run behind a message box; otherwise open outside dialogs are answered before the
    // next action runs.
    if (!actions_.empty() && actions_.front().pause) {
        // Counted from the moment the script reaches the pause, not from the then_wait() call.
        // This wait just notes the end time; the following waits let the time pass.
        pause_until_ = clock() + *actions_.front().pause;
        actions_.pop_front();
        consecutive_stalls_ = 0;
        return;
    }
    if (answer_pending_request()) {
        consecutive_stalls_ = 0;
        return;
    }
    if (!actions_.empty()) {
        // The step leaves the queue before it runs, because the action gets the backend and may
        // add steps or bring about a nested wait, which must not find the same step again.
        Step step = std::move(actions_.front());
        actions_.pop_front();
        consecutive_stalls_ = 0;
        if (step.action)
            step.action(*this);
        return;
    }
    if (deadline) {
        // Signed, so that a deadline already passed gives a negative wait instead of a huge one.
        const std::int32_t wait = static_cast<std::int32_t>(*deadline - clock());
        // Real time is slept through whatever the idle limit says, so on this clock just a wait
        // without a deadline can stall.
        if (clock_kind_ == Clock::real) {
            if (wait > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(wait));
            consecutive_stalls_ = 0;
            return;
        }
        // With a limit of 5000 and the clock at 1000, a deadline at 1500 sets the clock to 1500,
        // while one at 6000 falls through to the stall below. A deadline already due returns at
        // once, even beyond the limit.
        if (*deadline <= idle_time_limit_ || wait <= 0) {
            if (wait > 0)
                manual_clock_ = *deadline;
            consecutive_stalls_ = 0;
            return;
        }
    }
    // Reached when there is no pause, open dialog or scripted step, and no deadline that may be
    // waited for.
    stalled_ = true;
    // Waits that achieve something reset the count, so it measures an unbroken run of stalls, as
    // from a loop that ignores the stop.
    if (++consecutive_stalls_ > stalls_before_giving_up) {
        consecutive_stalls_ = 0;
        throw std::runtime_error("headless program keeps waiting after WM_QUIT with nothing to do");
    }
    attached_core().report_stop(stall_exit_code);
}

void HeadlessBackend::poll_input() {
    if (poll_hook_)
        poll_hook_(*this);
}

FontMetrics HeadlessBackend::font_metrics(const FontSpec&) {
    return FontMetrics{6, 13};
}

// Every byte is 6 wide and the height is 13 whatever the font, so layouts do not depend on
// installed fonts: "abc" measures 18 x 13, an empty text 0 x 13.
SIZE HeadlessBackend::text_extent(const FontSpec&, std::string_view text) {
    return SIZE{6 * static_cast<int>(text.size()), 13};
}

void HeadlessBackend::begin_message_box(ModalToken token, const MessageBoxRequest& request) {
    // The record keeps answer 0 until the box is answered. The pending request refers to it by
    // index, which stays right as more records are appended.
    message_boxes_.push_back(ShownMessageBox{request, 0});
    pending_.push_back(
        PendingRequest{PendingRequest::Kind::message_box, token, message_boxes_.size() - 1});
}

void HeadlessBackend::begin_file_dialog(ModalToken token, const FileDialogRequest& request) {
    file_dialogs_.push_back(request);
    pending_.push_back(
        PendingRequest{PendingRequest::Kind::file_dialog, token, file_dialogs_.size() - 1});
}

void HeadlessBackend::begin_color_chooser(ModalToken token, const ColorChooserRequest& request) {
    color_choosers_.push_back(request);
    pending_.push_back(
        PendingRequest{PendingRequest::Kind::color_chooser, token, color_choosers_.size() - 1});
}

void HeadlessBackend::cancel_modal(ModalToken token) {
    // Without this a later wait would complete a request that has been withdrawn. The record of
    // the dialog stays.
    std::erase_if(pending_, [&](const PendingRequest& request) { return request.token == token; });
}

BOOL HeadlessBackend::show_help(const HelpRequest& request) {
    help_requests_.push_back(request);
    return help_result_;
}

// Answers the newest open request (the one the innermost modal loop waits for).
bool HeadlessBackend::answer_pending_request() {
    if (pending_.empty())
        return false;
    // Copied and removed before it is completed, since a scripted callback below may change the
    // pending list.
    const PendingRequest request = pending_.back();
    pending_.pop_back();
    Core& core = attached_core();
    switch (request.kind) {
        case PendingRequest::Kind::message_box: {
            int answer = default_message_box_answer(message_boxes_[request.record].request.type);
            if (!message_box_answers_.empty()) {
                answer = message_box_answers_.front();
                message_box_answers_.pop_front();
            }
            // Recorded before the core is told, so that the record is complete by the time the
            // program continues.
            message_boxes_[request.record].answer = answer;
            core.complete_message_box(request.token, answer);
            break;
        }
        case PendingRequest::Kind::file_dialog: {
            if (file_answers_.empty()) {
                // With no scripted answer the dialog completes without a path.
                core.complete_file_dialog(request.token, std::nullopt, 1);
                break;
            }
            const FileAnswer answer = std::move(file_answers_.front());
            file_answers_.pop_front();
            // Runs while the request is still uncompleted, so a test can work the controls of the
            // dialog window before the answer closes the matter. The answer has already left the
            // queue, so the callback may queue further ones.
            if (answer.before_answer)
                answer.before_answer(*this, file_dialogs_[request.record].dialog);
            core.complete_file_dialog(request.token, answer.path, answer.filter_index);
            break;
        }
        case PendingRequest::Kind::color_chooser: {
            ColorAnswer answer;
            if (!color_answers_.empty()) {
                answer = color_answers_.front();
                color_answers_.pop_front();
            }
            const ColorChooserRequest& shown = color_choosers_[request.record];
            // An answer that names no custom colors hands back those the program passed in.
            core.complete_color_chooser(request.token, answer.color,
                                        answer.custom_colors.value_or(shown.custom_colors));
            break;
        }
    }
    return true;
}

// --- Driver ---

void HeadlessBackend::mouse_move(HWND window, POINT client_point, WPARAM key_state) {
    POINT screen = client_point;
    ClientToScreen(window, &screen);
    // Kept in screen coordinates and set before the report, so that the position is current when
    // the core handles the action.
    cursor_ = screen;
    attached_core().report_mouse(window, MouseAction::move, client_point, key_state);
}

void HeadlessBackend::mouse_down(HWND window, POINT client_point, MouseAction action) {
    POINT screen = client_point;
    ClientToScreen(window, &screen);
    cursor_ = screen;
    attached_core().report_mouse(window, action, client_point, 0);
}

void HeadlessBackend::mouse_up(HWND window, POINT client_point, MouseAction action) {
    POINT screen = client_point;
    ClientToScreen(window, &screen);
    cursor_ = screen;
    attached_core().report_mouse(window, action, client_point, 0);
}

void HeadlessBackend::click(HWND window, POINT client_point) {
    mouse_down(window, client_point, MouseAction::left_down);
    mouse_up(window, client_point, MouseAction::left_up);
}

void HeadlessBackend::right_click(HWND window, POINT client_point) {
    mouse_down(window, client_point, MouseAction::right_down);
    mouse_up(window, client_point, MouseAction::right_up);
}

void HeadlessBackend::press_key(WORD virtual_key, char character) {
    // The character goes with the key-down report; the key-up names the key alone.
    attached_core().report_key_down(virtual_key, character);
    attached_core().report_key_up(virtual_key);
}

void HeadlessBackend::type_char(char character) {
    press_key(key_of(character), character);
}

void HeadlessBackend::type_text(std::string_view text) {
    for (char character : text)
        type_char(character);
}

void HeadlessBackend::press_keypad(int digit, bool num_lock) {
    // Digits outside the keypad do nothing, and the table below is not indexed out of range.
    if (digit < 0 || digit > 9)
        return;
    if (num_lock) {
        press_key(static_cast<WORD>(VK_NUMPAD0 + digit), static_cast<char>('0' + digit));
        return;
    }
    constexpr WORD navigation[10] = {VK_INSERT, VK_END,   VK_DOWN, VK_NEXT, VK_LEFT,
                                     VK_CLEAR,  VK_RIGHT, VK_HOME, VK_UP,   VK_PRIOR};
    press_key(navigation[digit], 0);
}

void HeadlessBackend::choose_menu_item(HWND window, WORD id) {
    attached_core().report_menu_command(window, id);
}

void HeadlessBackend::request_close(HWND window) {
    attached_core().report_close_request(window);
}

void HeadlessBackend::resize_client(HWND window, int width, int height) {
    const WindowState* shown = attached_core().window(window);
    if (!shown)
        return;
    const RECT& outer = shown->window_rect;
    const RECT& client = shown->client_rect;
    // Keeps the top left corner and the frame: an outer height of 300 around a client height of
    // 260 leaves 40, so a wanted height of 480 gives an outer height of 520.
    const RECT resized{
        outer.left, outer.top,
        outer.left + width + (outer.right - outer.left) - (client.right - client.left),
        outer.top + height + (outer.bottom - outer.top) - (client.bottom - client.top)};
    attached_core().report_geometry(window, resized, ShowState::normal);
}

void HeadlessBackend::maximize(HWND window) {
    const SystemMetrics metrics = system_metrics();
    // The outer rectangle, frame included, covers the screen of system_metrics() from its origin.
    attached_core().report_geometry(window, RECT{0, 0, metrics.screen_width, metrics.screen_height},
                                    ShowState::maximized);
}

HWND HeadlessBackend::dialog() const {
    Core& core = attached_core();
    // A running modal loop decides first; the search through the visible dialogs serves modeless
    // ones.
    if (HWND modal = core.modal_dialog())
        return modal;
    HWND newest;
    for (HWND window : core.windows()) {
        const WindowState* shown = core.window(window);
        if (shown->control.kind == ControlKind::dialog && shown->visible)
            newest = window;
    }
    return newest;
}

HWND HeadlessBackend::control(HWND dialog_window, int id) const {
    // Makes a call without a session throw before GetDlgItem is reached.
    attached_core();
    return GetDlgItem(dialog_window, id);
}

void HeadlessBackend::set_control_text(HWND dialog_window, int id, std::string_view text) {
    attached_core().report_edit_text(control(dialog_window, id), text);
}

std::string HeadlessBackend::control_text(HWND dialog_window, int id) const {
    const WindowState* shown = attached_core().window(control(dialog_window, id));
    return shown ? shown->text : std::string();
}

bool HeadlessBackend::control_checked(HWND dialog_window, int id) const {
    const WindowState* shown = attached_core().window(control(dialog_window, id));
    return shown && shown->control.check == BST_CHECKED;
}

bool HeadlessBackend::control_enabled(HWND dialog_window, int id) const {
    // Reads the control's own flag; whether its dialog is enabled is not considered.
    const WindowState* shown = attached_core().window(control(dialog_window, id));
    return shown && shown->enabled;
}

void HeadlessBackend::click_control(HWND dialog_window, int id) {
    const HWND target = control(dialog_window, id);
    const WindowState* shown = attached_core().window(target);
    // An unknown control id is passed over without a click or an exception.
    if (!shown)
        return;
    const POINT centre{(shown->client_rect.right - shown->client_rect.left) / 2,
                       (shown->client_rect.bottom - shown->client_rect.top) / 2};
    click(target, centre);
}

COLORREF HeadlessBackend::pixel(HWND window, int x, int y) const {
    const Surface* shown = attached_core().surface(window);
    return shown ? shown->pixel(x, y) : CLR_INVALID;
}

const Surface& HeadlessBackend::surface(HWND window) const {
    const Surface* shown = attached_core().surface(window);
    // Throws because the caller gets a reference to the core's surface, and there is none to give.
    if (!shown)
        throw std::logic_error("invalid window handle");
    return *shown;
}

bool HeadlessBackend::dump_image(HWND window, const std::string& path) const {
    const Surface* shown = attached_core().surface(window);
    if (!shown)
        return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    std::fprintf(file, "P6\n%d %d\n255\n", shown->width(), shown->height());
    for (int y = 0; y < shown->height(); ++y) {
        for (int x = 0; x < shown->width(); ++x) {
            const COLORREF color = shown->pixel(x, y);
            // PPM wants red, green, blue, so the bytes are picked out one by one instead of
            // writing the COLORREF as it lies in memory.
            const unsigned char rgb[3] = {GetRValue(color), GetGValue(color), GetBValue(color)};
            std::fwrite(rgb, 1, 3, file);
        }
    }
    return std::fclose(file) == 0;
}

}  // namespace platform
