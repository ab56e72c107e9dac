/*
 * Runs a session without a screen or a live user. The program's waits drive it: each call of
 * wait_for_input does at most one thing, such as moving the clock, answering a dialog or running a
 * scripted action, and then returns so that the program can look at its messages again. Opening an
 * outside dialog only records the request and puts it in pending_; a later wait completes it
 * through the attached Core. Times are 32-bit milliseconds that may wrap, so most comparisons use
 * signed differences.
 */
#include "platform/headless/headless_backend.h"

#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/win_dialogs.h"
#include "platform/win_user.h"

namespace platform {

namespace {

constexpr int stalls_before_giving_up = 1000;

std::uint64_t steady_milliseconds() {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

// Sleeps until the steady clock reaches the given whole millisecond, that is until the real clock
// reads that millisecond. Sleeping for the difference of two whole-millisecond readings would
// wake up to a millisecond late: part of the current millisecond has already gone by.
void sleep_until_steady_millisecond(std::uint64_t millisecond) {
    using clock = std::chrono::steady_clock;
    std::this_thread::sleep_until(clock::time_point(std::chrono::milliseconds(millisecond)));
}

// Picks the first button of the box. The mask drops icon and default-button flags, so MB_YESNO |
// MB_ICONQUESTION still gives IDYES.
int default_message_box_answer(UINT type) {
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
}  // namespace

// The start time is subtracted in clock(), so the real clock reads about 0 at construction.
HeadlessBackend::HeadlessBackend(Clock clock)
    : clock_kind_(clock), real_clock_start_ms_(steady_milliseconds()) {}

// Code that needs the core goes through here, so use before attach or after detach throws instead
// of following a null pointer.
Core& HeadlessBackend::attached_core() const {
    if (!core_)
        throw std::logic_error("the headless backend is not attached to a session");
    return *core_;
}

DWORD HeadlessBackend::clock() const {
    if (clock_kind_ == Clock::manual)
        return manual_clock_;
    return static_cast<DWORD>(steady_milliseconds() - real_clock_start_ms_);
}

void HeadlessBackend::sleep_until_clock_reads(DWORD time) const {
    // One reading serves both the difference and the wake-up time, so no time is lost between two
    // readings.
    const std::uint64_t now_ms = steady_milliseconds();
    // The signed difference works across the wrap: from 0xFFFFFFFB to 5 is a wait of 10. A time
    // already past gives a negative wait and no sleep.
    const auto wait =
        static_cast<std::int32_t>(time - static_cast<DWORD>(now_ms - real_clock_start_ms_));
    if (wait > 0)
        sleep_until_steady_millisecond(now_ms + static_cast<std::uint64_t>(wait));
}

void HeadlessBackend::advance_clock(DWORD milliseconds) {
    manual_clock_ += milliseconds;
}

// The limit is compared with the deadline itself, not with the length of a wait.
void HeadlessBackend::set_idle_time_limit(DWORD absolute_milliseconds) {
    idle_time_limit_ = absolute_milliseconds;
}

void HeadlessBackend::then(Action action) {
    actions_.push_back(Step{std::move(action), std::nullopt});
}
void HeadlessBackend::then_wait(DWORD milliseconds) {
    // A step with a pause carries no action; wait_for_input tests the pause first.
    actions_.push_back(Step{nullptr, milliseconds});
}
void HeadlessBackend::set_poll_hook(Action hook) {
    poll_hook_ = std::move(hook);
}

void HeadlessBackend::answer_message_box(int result) {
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
    // Only the stall flag and open requests are cleared. Script, answers, records and the manual
    // clock stay, so steps queued before attach still run.
    core_ = &core;
    stalled_ = false;
    pending_.clear();
}

void HeadlessBackend::detach() {
    core_ = nullptr;
    pending_.clear();
}

SystemMetrics HeadlessBackend::system_metrics() const {
    return SystemMetrics{};
}

DWORD HeadlessBackend::now() {
    return clock();
}

void HeadlessBackend::wait_for_input(std::optional<DWORD> deadline) {
    // True when a is at or before b, equality included, and also across the wrap of the clock.
    const auto before = [](DWORD a, DWORD b) { return static_cast<std::int32_t>(a - b) <= 0; };
    // The program asks with a deadline already reached when a timer is always due (period 0).
    // The manual clock then goes on by a millisecond, as the program's work takes time, so that
    // pauses end and the idle time limit is reached as with any other timer.
    if (clock_kind_ == Clock::manual && deadline && before(*deadline, manual_clock_))
        deadline = manual_clock_ + 1;
    // Goes to the earlier of the next timer and the end of the pause. With a pause until 1000 and
    // a timer at 300, this wait moves the clock to 300 and keeps the pause; a later wait whose
    // deadline is 1200 moves it to 1000 and ends the pause.
    if (pause_until_) {
        const DWORD until =
            deadline && before(*deadline, *pause_until_) ? *deadline : *pause_until_;
        if (until == *pause_until_)
            pause_until_.reset();
        if (clock_kind_ == Clock::manual) {
            // The clock may already be past this time after advance_clock, and it must not go
            // back.
            if (!before(until, manual_clock_))
                manual_clock_ = until;
        } else {
            sleep_until_clock_reads(until);
        }
        consecutive_stalls_ = 0;
        return;
    }
    // A pause next in the script starts even while an outside dialog is open, so that a test can
    // let timers run behind a message box; otherwise open outside dialogs are answered before the
    // next action runs.
    if (!actions_.empty() && actions_.front().pause) {
        // The pause counts from the moment it reaches the front of the script, not from the call
        // of then_wait. The clock itself moves in the waits that follow.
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
        // The step leaves the queue before it runs, because the action may add steps or wait again
        // in a nested loop, which would otherwise find the same step in front.
        Step step = std::move(actions_.front());
        actions_.pop_front();
        consecutive_stalls_ = 0;
        if (step.action)
            step.action(*this);
        return;
    }
    if (deadline) {
        // The idle time limit does not apply to the real clock, which simply sleeps until the
        // timer is due.
        if (clock_kind_ == Clock::real) {
            sleep_until_clock_reads(*deadline);
            consecutive_stalls_ = 0;
            return;
        }
        const std::int32_t wait = static_cast<std::int32_t>(*deadline - clock());
        // With the limit at 60000, a timer at 59900 moves the clock there, while one at 60100 is
        // left alone and the run counts as stalled.
        if (*deadline <= idle_time_limit_ || wait <= 0) {
            if (wait > 0)
                manual_clock_ = *deadline;
            consecutive_stalls_ = 0;
            return;
        }
    }
    stalled_ = true;
    // Stalls 1 to 1000 in a row each report the stop again; the next one throws, which ends a loop
    // that ignores the quit. Any progress sets the count back to 0.
    if (++consecutive_stalls_ > stalls_before_giving_up) {
        consecutive_stalls_ = 0;
        throw std::runtime_error("headless program keeps waiting after WM_QUIT with nothing to do");
    }
    attached_core().report_stop(stall_exit_code);
}

std::string HeadlessBackend::script_fault() const {
    std::string fault;
    if (stalled_ && !stall_expected_)
        fault =
            "the run stalled with nothing left to do (expect_stall() if that is the test's end)";
    // A pause under way has already left actions_, so it is tested separately; the number below
    // counts only steps still queued.
    if (!actions_.empty() || pause_until_) {
        if (!fault.empty())
            fault += "; ";
        fault += std::to_string(actions_.size()) + " scripted step(s) never ran";
    }
    return fault;
}

void HeadlessBackend::poll_input() {
    // Calling an empty std::function would throw.
    if (poll_hook_)
        poll_hook_(*this);
}

FontMetrics HeadlessBackend::font_metrics(const FontSpec&) {
    return FontMetrics{6, 13};
}

SIZE HeadlessBackend::text_extent(const FontSpec&, std::string_view text) {
    // Agrees with font_metrics: "Fast" measures 24 by 13. Bytes are counted, whatever the font.
    return SIZE{6 * static_cast<int>(text.size()), 13};
}

void HeadlessBackend::draw_text(HWND window, Surface&, int x, int y, std::string_view text,
                                const FontSpec&, COLORREF color, const RECT&) {
    // Dropping the oldest entry before adding one keeps the log within its capacity.
    if (text_log_.size() == text_log_capacity)
        text_log_.pop_front();
    text_log_.push_back(TextRecord{window, x, y, std::string(text), color});
}

void HeadlessBackend::begin_message_box(ModalToken token, const MessageBoxRequest& request) {
    // The record goes in first, since the request refers to it by index. An index stays valid when
    // the vector grows because another dialog opens before this one is answered.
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
    // The request goes without being completed and uses up no queued answer; its record stays.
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
    // Copied and removed before it is completed, since code run from here may open or cancel
    // requests and so change pending_.
    const PendingRequest request = pending_.back();
    pending_.pop_back();
    Core& core = attached_core();
    switch (request.kind) {
        case PendingRequest::Kind::message_box: {
            // The default holds only if no answer is queued.
            int answer = default_message_box_answer(message_boxes_[request.record].request.type);
            if (!message_box_answers_.empty()) {
                answer = message_box_answers_.front();
                message_box_answers_.pop_front();
            }
            message_boxes_[request.record].answer = answer;
            core.complete_message_box(request.token, answer);
            break;
        }
        case PendingRequest::Kind::file_dialog: {
            if (file_answers_.empty()) {
                core.complete_file_dialog(request.token, std::nullopt, 1);
                break;
            }
            // Taken off the queue before before_answer runs, so that the callback can queue
            // further answers without disturbing this one.
            const FileAnswer answer = std::move(file_answers_.front());
            file_answers_.pop_front();
            if (answer.before_answer)
                answer.before_answer(*this, file_dialogs_[request.record].dialog);
            core.complete_file_dialog(request.token, answer.path, answer.filter_index);
            break;
        }
        case PendingRequest::Kind::color_chooser: {
            // Left as it is, this means Cancel, as it holds no colour.
            ColorAnswer answer;
            if (!color_answers_.empty()) {
                answer = color_answers_.front();
                color_answers_.pop_front();
            }
            const ColorChooserRequest& shown = color_choosers_[request.record];
            // Without custom colours in the answer, those of the request go back unchanged.
            core.complete_color_chooser(request.token, answer.color,
                                        answer.custom_colors.value_or(shown.custom_colors));
            break;
        }
    }
    return true;
}

}  // namespace platform
