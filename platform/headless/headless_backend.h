#pragma once
// The backend with no display, for tests: deterministic, with a fixed 1024x768 screen, fixed font
// metrics (6 pixels per average character, 13 per line, whatever the font), and a clock that tests
// step (or, on request, the real clock).
//
// Implements: waiting (runs scripted actions, answers outside dialogs, moves the manual clock to
// the next timer), presentation (glyphs are not drawn; the newest texts drawn are kept in a
// bounded log), message boxes, file and colour choosers and help
// (answered from scripted queues and recorded), cursor position (set by tests).
//
// When the program waits with nothing to do, the backend, in this order: goes on with a pause
// (then_wait) that is under way or next in the script; answers the open outside dialog (message
// box, file or colour chooser) from the answer queues; runs the next scripted action (then);
// moves the manual clock to the next timer, up to the idle time limit. When none of these
// applies, the run is stalled: WM_QUIT with stall_exit_code is posted, so that a test cannot hang.
//
// It is also the user of its session (UserDriver): clicks and keys become queued messages through
// the core's report functions, exactly as the Qt backend reports them.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/backend.h"
#include "platform/core/core.h"
#include "platform/headless/user_driver.h"

namespace platform {

class HeadlessBackend : public Backend, public UserDriver {
  public:
    enum class Clock { manual, real };
    static constexpr int stall_exit_code = 0x7E57;

    explicit HeadlessBackend(Clock clock = Clock::manual);

    // --- Clock ---
    DWORD clock() const;
    // Moves the manual clock forward (timers become due; nothing is dispatched here).
    void advance_clock(DWORD milliseconds);
    // While idle, the manual clock jumps to the next timer only up to this time (default 60000).
    void set_idle_time_limit(DWORD absolute_milliseconds);
    bool stalled() const { return stalled_; }
    // A stall ends a run that was not meant to end there (a step that failed to close a dialog
    // returns IDCANCEL just as a cancelled one does), so a test whose run stalls fails unless it
    // says that it means to stall.
    void expect_stall() { stall_expected_ = true; }
    // What went wrong with the script, empty when nothing did: a stall that was not expected,
    // steps or pauses that never ran. Test fixtures report it as a failure.
    std::string script_fault() const;

    // --- Script ---
    using Action = std::function<void(HeadlessBackend&)>;
    // Runs the action the next time the program waits with nothing to do (in order, one per wait),
    // for instance inside a modal dialog's loop.
    void then(Action action);
    // Lets the program run for that long before the next action: timers fire one by one at their
    // times (the manual clock moves from each to the next), then the clock stands at the end.
    void then_wait(DWORD milliseconds);
    // Called at every poll (PeekMessage), for input that must arrive while the program is busy.
    void set_poll_hook(Action hook);
    std::size_t pending_actions() const { return actions_.size(); }

    // --- Answers of outside dialogs (taken in order; when the queue is empty the defaults apply:
    // the first button of a message box, Cancel for file and colour choosers) ---
    void answer_message_box(int result);
    struct FileAnswer {
        std::optional<std::string> path;  // none: cancel
        int filter_index = 1;
        // Runs before the answer, with the dialog holding the template's controls.
        std::function<void(HeadlessBackend&, HWND dialog)> before_answer;
    };
    void answer_file_dialog(FileAnswer answer);
    struct ColorAnswer {
        std::optional<COLORREF> color;                          // none: cancel
        std::optional<std::array<COLORREF, 16>> custom_colors;  // none: unchanged
    };
    void answer_color_chooser(ColorAnswer answer);
    void set_help_result(BOOL result) { help_result_ = result; }

    // --- What was shown ---
    struct ShownMessageBox {
        MessageBoxRequest request;
        int answer = 0;
    };
    const std::vector<ShownMessageBox>& message_boxes() const { return message_boxes_; }
    const std::vector<FileDialogRequest>& file_dialogs() const { return file_dialogs_; }
    const std::vector<ColorChooserRequest>& color_choosers() const { return color_choosers_; }
    const std::vector<HelpRequest>& help_requests() const { return help_requests_; }
    const std::vector<UINT>& beeps() const { return beeps_; }
    // The desktop's clipboard as the program last left it, or as a test puts it there: nothing
    // when it holds no text.
    const std::optional<std::string>& clipboard() const { return clipboard_; }
    void put_on_clipboard(std::optional<std::string> text) { clipboard_ = std::move(text); }
    // The texts drawn (TextOut), oldest first: the newest text_log_capacity of them, so that a
    // long run that repaints its status every generation keeps a bounded record.
    struct TextRecord {
        HWND window;  // 0 for a memory device context
        int x = 0;
        int y = 0;
        std::string text;
        COLORREF color = 0;
    };
    static constexpr std::size_t text_log_capacity = 4096;
    const std::deque<TextRecord>& text_log() const { return text_log_; }
    void clear_text_log() { text_log_.clear(); }

    // Where the mouse pointer is (the driver's mouse actions move it too).
    void set_cursor_position(POINT screen_point) { cursor_ = screen_point; }

    // --- Backend ---
    void attach(Core& core) override;
    void detach() override;
    SystemMetrics system_metrics() const override;
    DWORD now() override;
    void wait_for_input(std::optional<DWORD> deadline) override;
    void poll_input() override;
    POINT cursor_position() override { return cursor_; }
    void window_created(HWND) override {}
    void window_destroyed(HWND) override {}
    void window_changed(HWND, WindowChanges) override {}
    void surface_changed(HWND, const RECT&) override {}
    FontMetrics font_metrics(const FontSpec& font) override;
    SIZE text_extent(const FontSpec& font, std::string_view text) override;
    void draw_text(HWND window, Surface&, int x, int y, std::string_view text, const FontSpec&,
                   COLORREF color, const RECT&) override;
    void begin_message_box(ModalToken token, const MessageBoxRequest& request) override;
    void begin_file_dialog(ModalToken token, const FileDialogRequest& request) override;
    void begin_color_chooser(ModalToken token, const ColorChooserRequest& request) override;
    void cancel_modal(ModalToken token) override;
    BOOL show_help(const HelpRequest& request) override;
    void beep(UINT type) override { beeps_.push_back(type); }
    std::optional<std::string> clipboard_text() override { return clipboard_; }
    void set_clipboard_text(const std::string& text) override { clipboard_ = text; }

  private:
    struct PendingRequest {
        enum class Kind { message_box, file_dialog, color_chooser } kind;
        ModalToken token;
        std::size_t record;  // index into the matching record list
    };
    bool answer_pending_request();
    // The real clock only: returns once clock() reads at least `time` (at once if it does).
    void sleep_until_clock_reads(DWORD time) const;
    Core& attached_core() const;
    Core& driven_core() const override { return attached_core(); }
    void pointer_moved(POINT screen_point) override { cursor_ = screen_point; }

    Core* core_ = nullptr;
    Clock clock_kind_;
    DWORD manual_clock_ = 0;
    DWORD idle_time_limit_ = 60000;
    std::uint64_t real_clock_start_ms_ = 0;
    bool stalled_ = false;
    bool stall_expected_ = false;
    int consecutive_stalls_ = 0;
    POINT cursor_{};
    BOOL help_result_ = TRUE;
    struct Step {
        Action action;
        std::optional<DWORD> pause;
    };
    std::deque<Step> actions_;
    std::optional<DWORD> pause_until_;
    Action poll_hook_;
    std::deque<int> message_box_answers_;
    std::deque<FileAnswer> file_answers_;
    std::deque<ColorAnswer> color_answers_;
    std::vector<PendingRequest> pending_;
    std::vector<ShownMessageBox> message_boxes_;
    std::vector<FileDialogRequest> file_dialogs_;
    std::vector<ColorChooserRequest> color_choosers_;
    std::vector<HelpRequest> help_requests_;
    std::vector<UINT> beeps_;
    std::optional<std::string> clipboard_;
    std::deque<TextRecord> text_log_;
};

}  // namespace platform
