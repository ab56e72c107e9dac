/*
 * Keeps Qt widgets in step with the core's windows. A factory gives each core window a framed
 * top-level view, a bare child surface or a control's view; the views look the window's state up
 * in the core when they need it, and change bits tell apply which parts to carry over to Qt. In
 * the other direction, reconcile_geometry reads what happened to the frame and either reports it
 * to the core or restores the core's geometry. A view finds its Qt parent through the backend
 * while it is constructed, so the parent's or owner's view has to exist first.
 */
#include "platform/qt/window_view.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QMenuBar>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/core/core.h"
#include "platform/qt/control_view.h"
#include "platform/qt/menu_builder.h"
#include "platform/qt/qt_backend.h"
#include "platform/qt/surface_widget.h"
#include "platform/qt/text_renderer.h"
#include "platform/qt/top_level_frame.h"
#include "platform/qt/window_manager_hints.h"
#include "platform/win_dialogs.h"

namespace platform::qt {

namespace {

// A RECT's right and bottom lie just outside it, while QRect::right() is the last pixel inside:
// left 5 and right 15 give width 10 and right() 14. The + 1 and - 1 terms further down come from
// this.
QRect to_qrect(const RECT& rect) {
    return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

bool operator_equal(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool is_dialog(const WindowState& state) {
    return state.control.kind == ControlKind::dialog || (state.style & DS_MODALFRAME) != 0;
}

// An owned window is a Qt dialog whatever its style, since Qt makes only dialogs (and tools and
// pop-ups) transient for their owner; the window manager is told its real type apart.
Qt::WindowFlags flags_for(const WindowState& state) {
    const DWORD style = state.style;
    const bool dialog = is_dialog(state);
    Qt::WindowFlags flags =
        (dialog || state.owner ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint;
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME together, so the whole mask is compared; a
    // window with a border alone has no caption.
    const bool caption = (style & WS_CAPTION) == WS_CAPTION;
    if (caption) {
        flags |= Qt::WindowTitleHint;
        if (style & WS_SYSMENU)
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (style & WS_MINIMIZEBOX)
            flags |= Qt::WindowMinimizeButtonHint;
        if (style & WS_MAXIMIZEBOX)
            flags |= Qt::WindowMaximizeButtonHint;
    }
    const bool framed = caption || (style & (WS_BORDER | WS_DLGFRAME | WS_THICKFRAME)) != 0 ||
                        (dialog && (style & DS_MODALFRAME) != 0);
    if (!framed)
        flags |= Qt::FramelessWindowHint;
    return flags;
}

}  // namespace

// --- WindowView ---

std::unique_ptr<WindowView> WindowView::create(QtBackend& backend, HWND window) {
    // A handle the core does not know gives no view, so callers must expect null.
    const WindowState* state = backend.core().window(window);
    if (!state)
        return nullptr;
    if ((state->style & WS_CHILD) == 0)
        return std::make_unique<TopLevelView>(backend, window);
    // These three kinds get a plain surface; every other kind of child is shown through a
    // ControlView.
    switch (state->control.kind) {
        case ControlKind::none:
        case ControlKind::dialog:
        case ControlKind::owner_drawn_button:
            return std::make_unique<ChildView>(backend, window);
        default:
            return std::make_unique<ControlView>(backend, window);
    }
}

const WindowState* WindowView::state() const {
    return backend_.core().window(window_);
}

// Qt places a child relative to its parent, so the origin of the parent's client area is taken
// off: left 130 in a parent whose client starts at 100 becomes 30, plus the placement offset.
// Without a parent the rectangle is only shifted by that offset.
QRect WindowView::rect_in_parent(const RECT& screen_rect) const {
    const WindowState* own = state();
    const WindowState* parent = own ? backend_.core().window(own->parent) : nullptr;
    const int dx = parent ? parent->client_rect.left : 0;
    const int dy = parent ? parent->client_rect.top : 0;
    return to_qrect(screen_rect).translated(placement_offset_.x() - dx, placement_offset_.y() - dy);
}

// The offset is stored before apply, because rect_in_parent reads it. setParent hides a widget, so
// visibility is applied again along with the geometry.
void WindowView::move_into(QWidget* container, QPoint offset) {
    placement_offset_ = offset;
    in_outside_dialog_ = true;
    widget()->setParent(container);
    apply(change_geometry | change_visibility);
}

void WindowView::move_home() {
    placement_offset_ = QPoint();
    in_outside_dialog_ = false;
    widget()->setParent(parent_content());
    apply(change_geometry | change_visibility);
}

QWidget* WindowView::parent_content() const {
    const WindowState* own = state();
    if (!own)
        return nullptr;
    // A child goes into its parent's content area, but a top-level window takes its owner's whole
    // Qt window, so an owner that is itself a child still leads to a frame.
    WindowView* parent = backend_.view((own->style & WS_CHILD) ? own->parent : own->owner);
    if (!parent)
        return nullptr;
    return (own->style & WS_CHILD) ? parent->content() : parent->widget()->window();
}

// --- TopLevelView ---

TopLevelView::TopLevelView(QtBackend& backend, HWND window) : WindowView(backend, window) {
    frame_ = new TopLevelFrame(backend, window, parent_content());
    auto* layout = new QVBoxLayout(frame_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    menu_bar_ = new QMenuBar(frame_);
    // A native menu bar could leave the window, while content_rect counts on its height above the
    // client.
    menu_bar_->setNativeMenuBar(false);
    menu_bar_->hide();
    layout->setMenuBar(menu_bar_);
    client_ = new SurfaceWidget(backend, window, frame_);
    layout->addWidget(client_);
    // All bits set: the first apply carries over the complete state.
    apply(~0u);
}

TopLevelView::~TopLevelView() {
    // The menu bar and the client are Qt children of the frame and are deleted with it.
    delete frame_.data();
}

QWidget* TopLevelView::widget() const {
    return frame_;
}
QWidget* TopLevelView::content() const {
    return client_;
}

void TopLevelView::apply(WindowChanges changes) {
    const WindowState* s = state();
    if (!s || !frame_)
        return;
    if (changes & change_text)
        frame_->setWindowTitle(to_qt(s->text));
    // The menu comes before the geometry, since the menu bar's height is part of the frame's size.
    if (changes & change_menu)
        apply_menu();
    // A disabled window (its modal dialog is open) takes no menu choice either.
    if (changes & (change_enabled | change_menu))
        menu_bar_->setEnabled(s->enabled);
    if (changes & change_class) {
        apply_icon();
        client_->update();
    }
    if (changes & (change_style | change_geometry | change_visibility | change_menu)) {
        // Flags go first: changing them hides the window, and apply_geometry then shows it again
        // in the core's state.
        apply_flags();
        apply_geometry();
    }
    if ((changes & change_focus) && frame_->isVisible()) {
        // The frame is activated only if the core holds this window active and Qt does not yet, so
        // moving the focus within an active window leaves the stacking order alone.
        if (backend_.core().active_window() == window_ && !frame_->isActiveWindow()) {
            if (QGuiApplication::platformName() != QStringLiteral("offscreen"))
                frame_->raise();
            frame_->activateWindow();
        }
        if (backend_.core().focus() == window_)
            client_->setFocus(Qt::OtherFocusReason);
    }
}

void TopLevelView::apply_flags() {
    const WindowState* s = state();
    // The last style applied is remembered, so that geometry or visibility changes alone do not
    // rewrite flags and hints.
    if (s->style == shown_style_)
        return;
    shown_style_ = s->style;
    const Qt::WindowFlags flags = flags_for(*s);
    if (flags != frame_->windowFlags())
        frame_->setWindowFlags(flags);  // hides the window
    const FrameButtons buttons = frame_buttons_of(s->style);
    const bool caption = (s->style & WS_CAPTION) == WS_CAPTION;
    // Has to follow setWindowFlags, with which Qt writes hints of its own that these replace.
    tell_window_manager(*frame_, is_dialog(*s) ? FrameKind::dialog : FrameKind::normal,
                        caption ? &buttons : nullptr);
}

void TopLevelView::apply_menu() {
    const WindowState* s = state();
    // The callback keeps the backend's address and the window handle, not this view, so choosing
    // an item does not depend on the view object.
    update_menu_bar(*menu_bar_, backend_.core(), s->menu,
                    [backend = &backend_, window = window_](WORD id) {
                        backend->report_menu_command(window, id);
                    });
    menu_bar_->setVisible(static_cast<bool>(s->menu));
    shown_menu_ = s->menu;
}

void TopLevelView::apply_icon() {
    const WindowState* s = state();
    if (s->icon == shown_icon_)
        return;
    shown_icon_ = s->icon;
    const Core::IconImage icon = backend_.core().icon_image(s->icon);
    if (icon.width <= 0 || icon.height <= 0) {
        frame_->setWindowIcon(QIcon());
        return;
    }
    QImage image(icon.width, icon.height, QImage::Format_RGB32);
    for (int y = 0; y < icon.height; ++y) {
        for (int x = 0; x < icon.width; ++x) {
            // Pixels are stored row by row: in an icon 32 wide, x 5 and y 2 is index 69. A
            // COLORREF has red in its low byte and QRgb has blue there, so the channels are taken
            // apart and packed anew.
            const COLORREF pixel = icon.pixels[static_cast<std::size_t>(y * icon.width + x)];
            image.setPixel(x, y, qRgb(GetRValue(pixel), GetGValue(pixel), GetBValue(pixel)));
        }
    }
    frame_->setWindowIcon(QIcon(QPixmap::fromImage(image)));
}

int TopLevelView::menu_bar_height(int width) const {
    if (!state()->menu)
        return 0;
    // The height depends on the width because a narrow menu bar wraps onto more lines. If the bar
    // gives no height for the width, its size hint stands in.
    const int height = menu_bar_->heightForWidth(width);
    return height > 0 ? height : menu_bar_->sizeHint().height();
}

// The Qt window's own area for a client area: the menu bar above it, and the client.
QRect TopLevelView::content_rect(const QRect& client) const {
    // With a 20-pixel menu bar, a client 300 high at top 100 gives a Qt window 320 high at top 80,
    // so the client stays where the core has it.
    const int menu_height = menu_bar_height(client.width());
    return QRect(client.left(), client.top() - menu_height, client.width(),
                 client.height() + menu_height);
}

// The client area of the restored window: the normal rectangle less the frame the core has now.
QRect TopLevelView::normal_client_rect() const {
    const WindowState* s = state();
    const RECT& normal = s->normal_rect;
    // This QRect constructor takes the last pixel inside, hence the - 1. With a normal right edge
    // of 300 and a frame 4 wide on that side, the client's last column is 295.
    return QRect(QPoint(normal.left + (s->client_rect.left - s->window_rect.left),
                        normal.top + (s->client_rect.top - s->window_rect.top)),
                 QPoint(normal.right - (s->window_rect.right - s->client_rect.right) - 1,
                        normal.bottom - (s->window_rect.bottom - s->client_rect.bottom) - 1));
}

void TopLevelView::apply_geometry() {
    const WindowState* s = state();
    if (!s->visible) {
        frame_->hide();
        return;
    }
    switch (s->show_state) {
        case ShowState::maximized:
            // A window shown maximized first gets the size it is restored to.
            if (!frame_->isVisible())
                frame_->setGeometry(content_rect(normal_client_rect()));
            frame_->show_maximized();
            return;
        case ShowState::minimized:
            if (!frame_->isMinimized() || !frame_->isVisible()) {
                frame_->forget_filled_screen();
                frame_->showMinimized();
            }
            return;
        default:
            break;
    }
    const QRect content = content_rect(to_qrect(s->client_rect));
    // Opening the maximum again undoes a setFixedSize from an earlier style; without it a window
    // that became sizable would stay locked to its old size.
    if (s->style & WS_THICKFRAME) {
        frame_->setMinimumSize(minimum_size());
        frame_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        frame_->setFixedSize(content.size());
    }
    // The frame's own maximized mark is cleared and Qt's state set to normal before the geometry,
    // so that the rectangle applies to a restored window.
    frame_->forget_filled_screen();
    if (frame_->isMaximized() || frame_->isMinimized())
        frame_->showNormal();
    if (frame_->geometry() != content)
        frame_->setGeometry(content);
    if (!frame_->isVisible())
        frame_->show();
}

// A sizable window keeps room for the menu bar's first item and one line of client area, so
// that the program never sees an empty or negative client size.
QSize TopLevelView::minimum_size() const {
    // If the first menu item ends at pixel 39 and the bar is 20 high, the minimum is 40 by 21.
    int width = 1;
    if (state()->menu && !menu_bar_->actions().isEmpty())
        width =
            std::max(width, menu_bar_->actionGeometry(menu_bar_->actions().first()).right() + 1);
    return QSize(width, menu_bar_height(width) + 1);
}

void TopLevelView::reconcile_geometry() {
    const WindowState* s = state();
    if (!s || !frame_ || !frame_->isVisible() || !s->visible)
        return;
    ShowState show = ShowState::normal;
    // Minimized is tested first, because a window can be minimized and still carry the maximized
    // state it will return to.
    if (frame_->isMinimized()) {
        show = ShowState::minimized;
    } else if (frame_->maximized()) {
        show = ShowState::maximized;
    }
    // A disabled window (its modal dialog is open) takes no move, size or state from the window
    // manager, and no window takes a state its style has no box for (a window manager may offer
    // the boxes anyway, or iconify a dialog with its owner): it goes back to the core's.
    const bool state_allowed = show == s->show_state || show == ShowState::normal ||
                               (show == ShowState::minimized && (s->style & WS_MINIMIZEBOX)) ||
                               (show == ShowState::maximized && (s->style & WS_MAXIMIZEBOX));
    if (!s->enabled || !state_allowed) {
        // Nothing is reported here, so the core's state stands and is pushed back onto the frame.
        apply_geometry();
        return;
    }
    RECT window_rect = s->window_rect;
    // A minimized frame has no useful client area, so the core's last rectangle is kept and only
    // the state changes.
    if (show != ShowState::minimized) {
        // geometry() leaves out the window manager's frame, and the client's position inside it
        // skips the menu bar: a frame at top 80 with the client at 20 puts the client at 100 on
        // the screen.
        const QRect client(frame_->geometry().topLeft() + client_->pos(), client_->size());
        // The core's own frame around the client area, whatever the window manager draws.
        window_rect = RECT{client.left() - (s->client_rect.left - s->window_rect.left),
                           client.top() - (s->client_rect.top - s->window_rect.top),
                           client.right() + 1 + (s->window_rect.right - s->client_rect.right),
                           client.bottom() + 1 + (s->window_rect.bottom - s->client_rect.bottom)};
    }
    // Qt also sends move and size events for changes that apply_geometry made; stopping here keeps
    // them from being reported to the core as the user's.
    if (operator_equal(window_rect, s->window_rect) && show == s->show_state)
        return;
    backend_.core().report_geometry(window_, window_rect, show);
}

void TopLevelView::surface_changed(const RECT& rect) {
    // The rectangle is passed on unshifted, so it has to be in client coordinates. update() only
    // queues a repaint, and Qt merges several into one.
    client_->update(to_qrect(rect));
}

// --- ChildView ---

ChildView::ChildView(QtBackend& backend, HWND window) : WindowView(backend, window) {
    surface_ = new SurfaceWidget(backend, window, parent_content());
    apply(~0u);
}

ChildView::~ChildView() {
    delete surface_.data();
}

QWidget* ChildView::widget() const {
    return surface_;
}

void ChildView::apply(WindowChanges changes) {
    const WindowState* s = state();
    if (!s || !surface_)
        return;
    if (changes & (change_geometry | change_style | change_visibility)) {
        // The position is worked out afresh from the core's rectangles, so it also fits after the
        // child was moved into another container.
        const QRect rect = rect_in_parent(s->client_rect);
        if (surface_->geometry() != rect)
            surface_->setGeometry(rect);
        surface_->setVisible(s->visible);
    }
    if (changes & change_class)
        surface_->update();
    if ((changes & change_focus) && backend_.core().focus() == window_) {
        surface_->setFocus(Qt::OtherFocusReason);
    }
}

void ChildView::surface_changed(const RECT& rect) {
    surface_->update(to_qrect(rect));
}

}  // namespace platform::qt
