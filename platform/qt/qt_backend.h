#pragma once
// The window system presented through Qt 6 Widgets.
//
// Implements every part of platform::Backend:
// - windows: top-level windows with caption, frame and system menu from the style, a menu bar
//   from the core's menu, the class icon and the arrow cursor; child windows; dialog controls as
//   native widgets (window_view.h, control_view.h);
// - painting: each client surface is shown as it is drawn (at most every 16 ms while the program
//   computes, at once before it waits), only the changed rectangle is repainted, and a covered
//   window keeps its picture (surface_widget.h);
// - input: mouse, keys (virtual keys, keypad with NumLock on and off, characters), menu choices,
//   close requests and the user's moves and resizes, all reported to the core, which queues them
//   as messages;
// - waiting: GetMessage sleeps in Qt's event loop until input, a completed dialog or the next
//   timer is due;
// - text: fonts for dialog units, and TextOut drawn into surfaces from glyphs that Qt rasterises
//   once per font and character (text_renderer.h);
// - outside dialogs: message boxes, the Open and Save choosers with the template's own controls,
//   the colour chooser, all opened without blocking so that the core's modal loop keeps timers
//   ticking; and a help viewer for WinHelp.
//
// Qt events never enter the core directly: each is turned into a report that runs when the
// core next asks for input (wait_for_input, poll_input), so the core sees them in the order the
// user made them and is never entered from inside a Qt event handler.
//
// QT_QPA_PLATFORM chooses the display as usual (offscreen for tests, xcb on a desktop).

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "platform/core/backend.h"
#include "platform/core/core.h"
#include "platform/qt/text_renderer.h"

class QApplication;
class QKeyEvent;
class QWidget;

namespace platform::qt {

class CursorTracker;
class WindowView;
class ModalPresenter;
class HelpViewer;

class QtBackend : public Backend {
  public:
    // Uses the running QApplication, or makes one for the backend's lifetime.
    QtBackend();
    ~QtBackend() override;
    QtBackend(const QtBackend&) = delete;
    QtBackend& operator=(const QtBackend&) = delete;

    // --- For the views and presenters ---
    Core& core() const;
    WindowView* view(HWND window) const;
    // The Qt window that shows a core window (its frame for a top-level window), or null.
    QWidget* widget_of(HWND window) const;
    // The Qt window that a dialog owned by the window should stay above: the nearest visible
    // top-level window at or above it.
    QWidget* owner_widget(HWND owner) const;
    // An outside chooser shows a hidden core dialog (the file dialogs' template): boxes owned by
    // that dialog go above the chooser.
    void set_stand_in(HWND dialog, QWidget* chooser);

    void report_mouse(HWND window, MouseAction action, POINT client_point, WPARAM key_state);
    void report_key(const QKeyEvent& event);
    void report_menu_command(HWND window, WORD id);
    void report_close_request(HWND window);
    // A key typed for the program without a key event of its own (a pasted character).
    void report_typed_key(WORD virtual_key, char character);
    // Qt gave a control the keyboard focus by itself: the control's dialog gives it the focus
    // (an edit's text selected, or the widget's selection when given).
    void report_focus(HWND control, std::optional<std::pair<int, int>> anchor_and_caret);
    // The user placed an edit's caret (and the other end of its selection) natively.
    void report_edit_selection(HWND edit, int anchor, int caret);
    void geometry_changed(HWND window);
    // The window manager activated the window; a disabled one gives way to the active window.
    void window_activated(HWND window);
    // The views are being set from the core's state: what Qt does meanwhile is no user input.
    bool applying() const { return applying_ > 0; }
    // Reports and answers made that the core has not taken yet.
    bool has_pending_reports() const;
    // Any other report.
    void report(std::function<void(Core&)> action);
    // The answer of an outside dialog. It is given when the core next waits with nothing queued,
    // so that everything the user did in the dialog before answering has been dispatched first.
    void report_answer(std::function<void(Core&)> action);

    // --- Backend ---
    void attach(Core& core) override;
    void detach() override;
    SystemMetrics system_metrics() const override;
    DWORD now() override;
    void wait_for_input(std::optional<DWORD> deadline) override;
    void poll_input() override;
    POINT cursor_position() override;
    POINT known_cursor_position() override;
    void window_created(HWND window) override;
    void window_destroyed(HWND window) override;
    void window_changed(HWND window, WindowChanges changes) override;
    void surface_changed(HWND window, const RECT& rect) override;
    FontMetrics font_metrics(const FontSpec& font) override;
    SIZE text_extent(const FontSpec& font, std::string_view text) override;
    SIZE control_text_extent(const FontSpec& font, std::string_view text) override;
    void draw_text(HWND window, Surface& surface, int x, int y, std::string_view text,
                   const FontSpec& font, COLORREF color, const RECT& clip) override;
    void begin_message_box(ModalToken token, const MessageBoxRequest& request) override;
    void begin_file_dialog(ModalToken token, const FileDialogRequest& request) override;
    void begin_color_chooser(ModalToken token, const ColorChooserRequest& request) override;
    void cancel_modal(ModalToken token) override;
    BOOL show_help(const HelpRequest& request) override;
    void beep(UINT type) override;
    std::optional<std::string> clipboard_text() override;
    void set_clipboard_text(const std::string& text) override;
    void report_wheel(HWND window, POINT client_point, int distance);

    // An outside dialog has answered and can go.
    void modal_finished(ModalToken token);

  private:
    void follow_modifiers(const QKeyEvent& event);
    bool run_reports();
    bool run_answers();
    void process_qt_events(bool wait);
    void show_changes();
    // Milliseconds until pending drawing is due to be shown, rounded up.
    std::int32_t until_show_ms() const;

    // Drawing that Qt has not been asked to show yet: the bounding rectangle of each window's
    // changes. While the program runs at full speed it draws thousands of generations a second,
    // far more than a screen shows; handing each to Qt made it copy the whole picture hundreds of
    // times a second. The changes are shown at most every `show_interval_ns` while the program
    // computes, and at once before it waits.
    std::map<WORD, RECT> unshown_;
    QElapsedTimer since_shown_;

    std::unique_ptr<QApplication> own_application_;
    Core* core_ = nullptr;
    SystemMetrics metrics_;
    QElapsedTimer clock_;
    QElapsedTimer since_events_;
    QTimer wake_timer_;
    std::unique_ptr<CursorTracker> cursor_tracker_;
    std::map<WORD, std::unique_ptr<WindowView>> views_;
    std::deque<std::function<void(Core&)>> reports_;
    std::deque<std::function<void(Core&)>> answers_;
    std::set<WORD> geometry_to_check_;
    std::map<WORD, QPointer<QWidget>> stand_ins_;
    // Answered file choosers that stay up while the core checks the choice, by core dialog.
    std::map<WORD, std::unique_ptr<ModalPresenter>> staying_modals_;
    std::map<ModalToken, std::unique_ptr<ModalPresenter>> modals_;
    std::vector<std::unique_ptr<ModalPresenter>> finished_modals_;
    std::unique_ptr<HelpViewer> help_viewer_;
    TextRenderer text_;
    int applying_ = 0;
    bool modifiers_down_[2] = {false, false};  // Shift, Control
    // The control that a focus report not yet taken by the core goes to.
    HWND focus_reported_;
};

}  // namespace platform::qt
