#include "platform/qt/qt_backend.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <clocale>

#include "platform/qt/control_view.h"
#include "platform/qt/cursor_tracker.h"
#include "platform/qt/file_dialog_presenter.h"
#include "platform/qt/help_viewer.h"
#include "platform/qt/key_mapping.h"
#include "platform/qt/modal_presenter.h"
#include "platform/qt/start_up_watch.h"
#include "platform/qt/text_renderer.h"
#include "platform/qt/window_view.h"
#include "platform/win_keys.h"
#include "platform/win_styles.h"
#include "platform/windows_api.h"

namespace platform::qt {

namespace {

// Qt keeps references to these for the application's lifetime.
int application_argc = 1;
char application_name[] = "morvel";
char* application_argv[] = {application_name, nullptr};

// While the program computes and polls (the Benchmark loop polls twice a generation), Qt's
// events are processed at most this often; reports already made are taken at every poll.
constexpr qint64 poll_interval_ns = 2'000'000;
// About the refresh interval of a screen.
constexpr qint64 show_interval_ns = 16'000'000;
// A wait at least this long shows what was drawn before it.
constexpr std::int32_t long_wait_ms = 16;

FontSpec dialog_font() {
    return FontSpec{"MS Sans Serif", 8};
}

}  // namespace

QtBackend::QtBackend() {
    // An application that already runs is used as it is; own_application_ then stays empty and the
    // destructor leaves that application alone.
    if (!QApplication::instance()) {
        own_application_ = std::make_unique<QApplication>(application_argc, application_argv);
    }
    // QApplication sets the C library's locale from the environment; the program formats and
    // reads numbers with printf and scanf, which must keep the decimal point of the C locale.
    std::setlocale(LC_NUMERIC, "C");
    // Set before the menu bar below is measured, because its height depends on the font.
    QApplication::setFont(font_for(dialog_font()));
    // The core decides when the program ends, so closing the last window must not make Qt quit.
    QApplication::setQuitOnLastWindowClosed(false);
    clock_.start();
    since_events_.start();
    since_shown_.start();
    cursor_tracker_ = std::make_unique<CursorTracker>(QApplication::instance());
    // Nothing is connected to this timer. It only has to fire, which wakes the event loop when a
    // deadline is due.
    wake_timer_.setSingleShot(true);
    wake_timer_.setTimerType(Qt::PreciseTimer);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        metrics_.screen_width = screen->geometry().width();
        metrics_.screen_height = screen->geometry().height();
    }
    const QStyle* style = QApplication::style();
    metrics_.caption_height = std::max(18, style->pixelMetric(QStyle::PM_TitleBarHeight));
    // Never shown: it is only asked for its height, and needs an entry to have that of a real menu
    // bar.
    QMenuBar probe;
    probe.addMenu(QStringLiteral("&File"));
    metrics_.menu_height = probe.sizeHint().height();
    metrics_.icon_size = std::max(16, style->pixelMetric(QStyle::PM_LargeIconSize));
    metrics_.double_click_ms = QApplication::doubleClickInterval();
    // Half of Qt's drag distance but at least 2: a distance of 10 gives 5, one of 3 gives 2.
    metrics_.double_click_distance = std::max(2, QApplication::startDragDistance() / 2);
}

// Widgets must go while the application still exists. A view's window may take a dialog parented
// to it along; the presenters hold their dialogs by QPointer and notice.
QtBackend::~QtBackend() {
    views_.clear();
    modals_.clear();
    staying_modals_.clear();
    finished_modals_.clear();
    help_viewer_.reset();
}

// Valid only between attach() and detach(), as there is no check for null.
Core& QtBackend::core() const {
    return *core_;
}

WindowView* QtBackend::view(HWND window) const {
    const auto found = views_.find(window.value());
    return found == views_.end() ? nullptr : found->second.get();
}

QWidget* QtBackend::widget_of(HWND window) const {
    const WindowView* shown = view(window);
    return shown ? shown->widget() : nullptr;
}

QWidget* QtBackend::owner_widget(HWND owner) const {
    for (HWND window = owner; core_ && core_->window(window);) {
        const WindowState* state = core_->window(window);
        if (const auto stand_in = stand_ins_.find(window.value());
            stand_in != stand_ins_.end() && stand_in->second && stand_in->second->isVisible()) {
            return stand_in->second;
        }
        QWidget* widget = widget_of(window);
        if (widget && widget->window()->isVisible())
            return widget->window();
        window = (state->style & WS_CHILD) ? state->parent : state->owner;
    }
    return nullptr;
}

void QtBackend::set_stand_in(HWND dialog, QWidget* chooser) {
    // Held by QPointer, so the entry reads as null once the chooser is deleted and owner_widget()
    // passes over it.
    stand_ins_[dialog.value()] = chooser;
}

// --- Reports ---

void QtBackend::report(std::function<void(Core&)> action) {
    reports_.push_back(std::move(action));
}

void QtBackend::report_answer(std::function<void(Core&)> action) {
    answers_.push_back(std::move(action));
}

void QtBackend::report_mouse(HWND window, MouseAction action, POINT client_point,
                             WPARAM key_state) {
    // Captured by value, as in the other reports: the Qt event is gone by the time the core takes
    // this.
    report([=](Core& core) { core.report_mouse(window, action, client_point, key_state); });
}

// Shift and Control as the core last heard of them: a modifier pressed or let go while another
// program had the keyboard reaches the core before the next key, so that GetKeyState (Shift+Tab,
// Shift+arrows) is right.
void QtBackend::follow_modifiers(const QKeyEvent& event) {
    struct Modifier {
        Qt::KeyboardModifier flag;
        int qt_key;
        WORD code;
    };
    static constexpr Modifier modifiers[] = {{Qt::ShiftModifier, Qt::Key_Shift, VK_SHIFT},
                                             {Qt::ControlModifier, Qt::Key_Control, VK_CONTROL}};
    for (std::size_t i = 0; i < std::size(modifiers); ++i) {
        const Modifier& modifier = modifiers[i];
        bool& reported = modifiers_down_[i];
        // The modifier's own key event is reported by report_key(), so it is only noted here;
        // otherwise the core would get it twice.
        if (event.key() == modifier.qt_key) {
            reported = event.type() == QEvent::KeyPress;
            continue;
        }
        // Example: Shift went down in another program and Tab is pressed here. The flag is set but
        // reported is false, so a key-down of VK_SHIFT is queued ahead of the Tab.
        const bool down = event.modifiers().testFlag(modifier.flag);
        if (down == reported)
            continue;
        reported = down;
        report([down, code = modifier.code](Core& core) {
            if (down)
                core.report_key_down(code, 0);
            else
                core.report_key_up(code);
        });
    }
}

void QtBackend::report_key(const QKeyEvent& event) {
    // Must come first, so that a changed modifier is queued before the key it applies to.
    follow_modifiers(event);
    const VirtualKey key = map_key(event);
    if (key.code == 0 && key.character == 0)
        return;
    KeyDetails details;
    // The event of the Alt key itself may not carry the Alt flag, so the key is compared too.
    details.alt = event.modifiers().testFlag(Qt::AltModifier) || event.key() == Qt::Key_Alt;
    if (event.type() == QEvent::KeyRelease) {
        if (event.isAutoRepeat() || key.code == 0)
            return;  // a held key repeats its key-down only
        report([code = key.code, details](Core& core) { core.report_key_up(code, details); });
        return;
    }
    details.repeat = event.isAutoRepeat();
    report([key, details](Core& core) { core.report_key_down(key.code, key.character, details); });
}

void QtBackend::report_menu_command(HWND window, WORD id) {
    report([=](Core& core) { core.report_menu_command(window, id); });
}

void QtBackend::report_close_request(HWND window) {
    report([=](Core& core) { core.report_close_request(window); });
}

// Press and release share one report, so no other report can come between them. A character
// without a virtual key has no release.
void QtBackend::report_typed_key(WORD virtual_key, char character) {
    report([=](Core& core) {
        core.report_key_down(virtual_key, character);
        if (virtual_key != 0)
            core.report_key_up(virtual_key);
    });
}

// Queued as WM_NEXTDLGCTL to the control's dialog, so that keys typed before go where the focus
// was when they were typed.
void QtBackend::report_focus(HWND control, std::optional<std::pair<int, int>> anchor_and_caret) {
    // The focus the core will have once it has taken the queued reports. If the focus goes from A
    // to B and back to A before that, comparing with the core's focus, still A, would drop the
    // second change and leave the core on B.
    const HWND expected = focus_reported_ ? focus_reported_ : (core_ ? core_->focus() : HWND());
    if (control == expected)
        return;
    focus_reported_ = control;
    report([=](Core& core) {
        // The control may have been destroyed since the report was queued.
        const HWND dialog = GetParent(control);
        if (!core.window(control) || !dialog)
            return;
        PostMessage(dialog, WM_NEXTDLGCTL, control.value(), TRUE);
        // Posted after WM_NEXTDLGCTL, so that it replaces the selection the dialog makes when it
        // moves the focus. The anchor goes in the low word and the caret in the high word: 2 and 5
        // give 0x00050002.
        if (anchor_and_caret) {
            PostMessage(control, EM_SETSEL, 0,
                        MAKELPARAM(static_cast<WORD>(anchor_and_caret->first),
                                   static_cast<WORD>(anchor_and_caret->second)));
        }
    });
}

// Queued as EM_SETSEL, so that keys typed before the click still land where they were typed.
void QtBackend::report_edit_selection(HWND edit, int anchor, int caret) {
    report([=](Core&) {
        PostMessage(edit, EM_SETSEL, 0,
                    MAKELPARAM(static_cast<WORD>(anchor), static_cast<WORD>(caret)));
    });
}

bool QtBackend::has_pending_reports() const {
    return !reports_.empty() || !answers_.empty() || !geometry_to_check_.empty();
}

void QtBackend::window_activated(HWND window) {
    const WindowState* state = core_ ? core_->window(window) : nullptr;
    if (!state || state->enabled)
        return;
    // Put off until Qt is done with the activation it is reporting. The active window is looked up
    // only then, as it may have changed. The timer serves merely as context: the call is dropped
    // if the backend is destroyed first.
    QTimer::singleShot(0, &wake_timer_, [this] {
        if (!core_)
            return;
        QWidget* active = widget_of(core_->active_window());
        if (active && active->window()->isVisible() &&
            core_->window(core_->active_window())->enabled) {
            active->window()->raise();
            active->window()->activateWindow();
        }
    });
}

void QtBackend::geometry_changed(HWND window) {
    // A set, so the many move and resize events of one drag lead to a single check per window.
    geometry_to_check_.insert(window.value());
}

void QtBackend::modal_finished(ModalToken token) {
    // A token no longer in modals_ was cancelled or has already finished, and is ignored.
    const auto found = modals_.find(token);
    if (found == modals_.end())
        return;
    // Deleted at the next wait, not inside the dialog's own signal, unless it stays up.
    if (const HWND dialog = found->second->stays_with()) {
        staying_modals_[dialog.value()] = std::move(found->second);
    } else {
        finished_modals_.push_back(std::move(found->second));
    }
    modals_.erase(found);
}

// Runs the geometry checks and the reports made since the last call, in order. True when
// anything was reported.
bool QtBackend::run_reports() {
    if (!core_)
        return false;
    bool reported = false;
    // A report may queue more reports or geometry checks, so this goes on until both are empty.
    // Pending checks run before each report, so that it finds the core's geometry up to date.
    while (!geometry_to_check_.empty() || !reports_.empty()) {
        while (!geometry_to_check_.empty()) {
            const WORD window = *geometry_to_check_.begin();
            // Removed before the check, so that a change noted while it runs is kept for another
            // round.
            geometry_to_check_.erase(geometry_to_check_.begin());
            if (WindowView* shown = view(HWND(window)))
                shown->reconcile_geometry();
            reported = true;
        }
        if (!reports_.empty()) {
            // Taken off the queue before it runs, because the action may add reports or come back
            // here through the core.
            std::function<void(Core&)> action = std::move(reports_.front());
            reports_.pop_front();
            action(*core_);
            reported = true;
        }
    }
    return reported;
}

bool QtBackend::run_answers() {
    if (!core_ || answers_.empty())
        return false;
    // Only one answer per call, so the core can act on it before it gets the next.
    std::function<void(Core&)> action = std::move(answers_.front());
    answers_.pop_front();
    action(*core_);
    return true;
}

void QtBackend::show_changes() {
    // A window destroyed since it was drawn has no view any more and is skipped.
    for (const auto& [window, rect] : unshown_) {
        if (WindowView* shown = view(HWND(window)))
            shown->surface_changed(rect);
    }
    unshown_.clear();
    since_shown_.restart();
}

std::int32_t QtBackend::until_show_ms() const {
    const qint64 left_ns = show_interval_ns - since_shown_.nsecsElapsed();
    return left_ns <= 0 ? 0 : static_cast<std::int32_t>((left_ns + 999'999) / 1'000'000);
}

void QtBackend::process_qt_events(bool wait) {
    // Done before Qt's events are processed, so that the repaints it asks for can happen in this
    // same round.
    if (since_shown_.nsecsElapsed() >= show_interval_ns)
        show_changes();
    // Presenters are destroyed here and not in modal_finished(), which is called from within their
    // own answer().
    finished_modals_.clear();
    // processEvents() alone does not carry out deleteLater() when no event loop is running, so
    // those deletions are sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(wait ? QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents
                                         : QEventLoop::AllEvents);
    since_events_.restart();
}

// --- Backend: session, clock, waiting ---

void QtBackend::attach(Core& core) {
    core_ = &core;
}

void QtBackend::detach() {
    modals_.clear();
    finished_modals_.clear();
    views_.clear();
    if (help_viewer_)
        help_viewer_.reset();
    // Cleared after the views and dialogs, so that anything they report while being destroyed is
    // dropped too. core_ goes last, as they may still ask for it.
    reports_.clear();
    answers_.clear();
    stand_ins_.clear();
    staying_modals_.clear();
    geometry_to_check_.clear();
    core_ = nullptr;
}

SystemMetrics QtBackend::system_metrics() const {
    return metrics_;
}

DWORD QtBackend::now() {
    // Milliseconds since the backend was made, cut to 32 bits, so the value wraps after about 49.7
    // days. Compare times by their signed difference, not directly.
    return static_cast<DWORD>(clock_.elapsed());
}

void QtBackend::wait_for_input(std::optional<DWORD> deadline) {
    StartUpWatch::presentation_running();
    if (run_reports() || run_answers())
        return;
    // A deadline already reached (a timer of period 0): Qt's events are taken without waiting,
    // no more often than while the program polls, so that a run at full speed does not hand
    // every generation to Qt's painting.
    if (deadline && static_cast<std::int32_t>(*deadline - now()) <= 0) {
        poll_input();
        return;
    }
    for (;;) {
        bool long_wait = true;
        if (deadline) {
            const auto remaining = static_cast<std::int32_t>(*deadline - now());
            if (remaining <= 0) {
                process_qt_events(false);
                run_reports();
                return;
            }
            long_wait = remaining >= long_wait_ms;
            // Short waits between the ticks of a run would otherwise show only the drawing of
            // the ticks that come after a whole interval: at a period of 8 to 16 ms that is
            // every other generation, so a blinker would look still. Pending drawing is shown
            // once its interval is over, even while the program waits for its next tick.
            const std::int32_t until_shown = unshown_.empty() ? remaining : until_show_ms();
            wake_timer_.start(std::max(0, std::min(remaining, until_shown)));
        }
        if (long_wait)
            show_changes();
        process_qt_events(true);
        wake_timer_.stop();
        if (run_reports() || run_answers())
            return;
        if (deadline && static_cast<std::int32_t>(*deadline - now()) <= 0)
            return;
    }
}

void QtBackend::poll_input() {
    // Answers are left alone here: only wait_for_input() gives them to the core.
    if (since_events_.nsecsElapsed() >= poll_interval_ns)
        process_qt_events(false);
    run_reports();
}

POINT QtBackend::cursor_position() {
    // Asks Qt for the position now, while known_cursor_position() gives the one the tracker holds.
    // Both are in screen coordinates.
    const QPoint point = QCursor::pos();
    return POINT{point.x(), point.y()};
}

POINT QtBackend::known_cursor_position() {
    const QPoint point = cursor_tracker_->position();
    return POINT{point.x(), point.y()};
}

// --- Backend: presentation ---

namespace {
// A counter and not a flag, because one change can lead to another inside it; applying() stays
// true until the outermost ends. The destructor lowers it on every way out.
struct Applying {
    explicit Applying(int& depth) : depth_(depth) { ++depth_; }
    ~Applying() { --depth_; }
    Applying(const Applying&) = delete;
    Applying& operator=(const Applying&) = delete;
    int& depth_;
};
}  // namespace

void QtBackend::window_created(HWND window) {
    if (!core_)
        return;
    const Applying applying(applying_);
    // No view is stored when create() returns null, and view() then gives null for that window.
    if (std::unique_ptr<WindowView> created = WindowView::create(*this, window)) {
        views_[window.value()] = std::move(created);
    }
}

void QtBackend::window_destroyed(HWND window) {
    const Applying applying(applying_);
    if (window == focus_reported_)
        focus_reported_ = HWND();
    // These maps are keyed by the handle's value, so old entries must not be left for a later
    // window with the same value. The view goes while applying_ is raised, so focus changes that
    // Qt makes as the widget disappears are not taken for the user's.
    geometry_to_check_.erase(window.value());
    stand_ins_.erase(window.value());
    staying_modals_.erase(window.value());
    views_.erase(window.value());
}

void QtBackend::window_changed(HWND window, WindowChanges changes) {
    const Applying applying(applying_);
    // The core has caught up with the reported focus, so report_focus() compares with the core's
    // own focus again.
    if ((changes & change_focus) && core_ && core_->focus() == focus_reported_)
        focus_reported_ = HWND();
    if (WindowView* shown = view(window))
        shown->apply(changes);
    // A window that Qt shows gets a focus widget of Qt's choosing (the first in its chain): the
    // core's focus window takes the focus back.
    if ((changes & change_visibility) && core_ && core_->focus() != window) {
        if (WindowView* focused = view(core_->focus()))
            focused->apply(change_focus);
    }
}

void QtBackend::surface_changed(HWND window, const RECT& rect) {
    // A first change is stored as it is, later ones widen it to the rectangle around both: (0, 0,
    // 10, 10) and (20, 5, 30, 15) become (0, 0, 30, 15).
    const auto [entry, first] = unshown_.try_emplace(window.value(), rect);
    if (!first) {
        RECT& unshown = entry->second;
        unshown = RECT{std::min(unshown.left, rect.left), std::min(unshown.top, rect.top),
                       std::max(unshown.right, rect.right), std::max(unshown.bottom, rect.bottom)};
    }
}

// --- Backend: text ---

FontMetrics QtBackend::font_metrics(const FontSpec& font) {
    return metrics_for(font);
}

SIZE QtBackend::text_extent(const FontSpec& font, std::string_view text) {
    return text_.extent(font, text);
}

// Controls draw their texts antialiased, in font_for's font.
SIZE QtBackend::control_text_extent(const FontSpec& font, std::string_view text) {
    const QFontMetrics metrics(font_for(font));
    return SIZE{metrics.horizontalAdvance(to_qt(text)), metrics.height()};
}

void QtBackend::draw_text(HWND, Surface& surface, int x, int y, std::string_view text,
                          const FontSpec& font, COLORREF color, const RECT& clip) {
    text_.draw(surface, x, y, text, font, color, clip);
}

// --- Backend: outside dialogs and help ---

void QtBackend::begin_message_box(ModalToken token, const MessageBoxRequest& request) {
    modals_[token] = std::make_unique<MessageBoxPresenter>(*this, token, request);
}

void QtBackend::begin_file_dialog(ModalToken token, const FileDialogRequest& request) {
    // The core asks again for a dialog whose chooser is still on screen: the same chooser goes on
    // under the new token, and moves back to modals_ so that its next answer is found. The cast
    // relies on only file choosers naming a dialog in stays_with().
    if (const auto staying = staying_modals_.find(request.dialog.value());
        staying != staying_modals_.end()) {
        static_cast<FileDialogPresenter&>(*staying->second).restart(token);
        modals_[token] = std::move(staying->second);
        staying_modals_.erase(staying);
        return;
    }
    modals_[token] = std::make_unique<FileDialogPresenter>(*this, token, request);
}

void QtBackend::begin_color_chooser(ModalToken token, const ColorChooserRequest& request) {
    modals_[token] = std::make_unique<ColorChooserPresenter>(*this, token, request);
}

void QtBackend::cancel_modal(ModalToken token) {
    const auto found = modals_.find(token);
    if (found == modals_.end())
        return;
    // Hidden at once, but destroyed only in the next round of Qt events, like a dialog that has
    // answered.
    found->second->cancel();
    finished_modals_.push_back(std::move(found->second));
    modals_.erase(found);
}

BOOL QtBackend::show_help(const HelpRequest& request) {
    // Made at the first request and kept for later ones until detach().
    if (!help_viewer_)
        help_viewer_ = std::make_unique<HelpViewer>();
    return help_viewer_->show(request, owner_widget(request.owner));
}

std::optional<std::string> QtBackend::clipboard_text() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return std::nullopt;
    const QMimeData* data = clipboard->mimeData(QClipboard::Clipboard);
    if (!data || !data->hasText())
        return std::nullopt;
    return data->text().toStdString();
}

void QtBackend::set_clipboard_text(const std::string& text) {
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(QString::fromStdString(text), QClipboard::Clipboard);
}

void QtBackend::report_wheel(HWND window, POINT client_point, int distance) {
    report([=](Core& core) { core.report_wheel(window, client_point, distance); });
}

// Qt has a single beep, so the type makes no difference.
void QtBackend::beep(UINT) {
    QApplication::beep();
}

}  // namespace platform::qt
