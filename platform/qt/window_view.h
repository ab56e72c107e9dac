#pragma once
// The presentation of one core window: a top-level window (frame, menu bar, client surface), a
// child window (a surface inside its parent), or a dialog control (a native widget).
//
// A view reads the window's state from the core when told what changed and never changes that
// state itself; whatever the user does to it is reported through the backend.

#include <QPointer>
#include <QWidget>
#include <memory>

#include "platform/core/backend.h"
#include "platform/core/window_state.h"

class QMenuBar;

namespace platform::qt {

class QtBackend;
class SurfaceWidget;

class WindowView {
  public:
    WindowView(QtBackend& backend, HWND window) : backend_(backend), window_(window) {}
    virtual ~WindowView() = default;
    WindowView(const WindowView&) = delete;
    WindowView& operator=(const WindowView&) = delete;

    // The view that fits the window: its kind, style and class.
    static std::unique_ptr<WindowView> create(QtBackend& backend, HWND window);

    HWND window() const { return window_; }
    virtual void apply(WindowChanges changes) = 0;
    virtual void surface_changed(const RECT&) {}
    // The outermost widget, and the widget that holds the widgets of child windows.
    virtual QWidget* widget() const = 0;
    virtual QWidget* content() const { return widget(); }
    // Top-level windows: reports the geometry Qt has when it differs from the core's.
    virtual void reconcile_geometry() {}

    // Child windows: shows the widget inside CONTAINER, a part of a dialog that Qt draws (a
    // file chooser), shifted there by OFFSET from its place in its parent; the core's state
    // still decides its size, visibility and everything else. move_home puts it back.
    void move_into(QWidget* container, QPoint offset);
    void move_home();
    bool in_outside_dialog() const { return in_outside_dialog_; }

  protected:
    const WindowState* state() const;
    // The window's rectangle (client or whole) where the widget shows it: relative to its
    // parent's client area, or to the container it was moved into.
    QRect rect_in_parent(const RECT& screen_rect) const;
    QWidget* parent_content() const;

    QtBackend& backend_;
    HWND window_;

  private:
    QPoint placement_offset_;
    bool in_outside_dialog_ = false;
};

class TopLevelFrame;

// An overlapped or pop-up window. The window manager draws caption and frame from the Qt window
// flags made from the style; the menu bar is a QMenuBar above the client surface. The client
// area is the truth that both sides share: the Qt client widget sits exactly at the core's client
// rectangle, and the frame around it is the window manager's.
class TopLevelView : public WindowView {
  public:
    TopLevelView(QtBackend& backend, HWND window);
    ~TopLevelView() override;

    void apply(WindowChanges changes) override;
    void surface_changed(const RECT& rect) override;
    QWidget* widget() const override;
    QWidget* content() const override;
    void reconcile_geometry() override;

    QMenuBar* menu_bar() const { return menu_bar_; }

  private:
    void apply_flags();
    void apply_menu();
    void apply_icon();
    void apply_geometry();
    int menu_bar_height(int width) const;
    QSize minimum_size() const;
    QRect content_rect(const QRect& client) const;
    QRect normal_client_rect() const;

    QPointer<TopLevelFrame> frame_;
    QMenuBar* menu_bar_ = nullptr;
    SurfaceWidget* client_ = nullptr;
    HMENU shown_menu_;
    HICON shown_icon_;
    DWORD shown_style_ = 0xFFFFFFFF;
};

// A child window of a registered class, or an owner-drawn button: its surface inside its parent.
class ChildView : public WindowView {
  public:
    ChildView(QtBackend& backend, HWND window);
    ~ChildView() override;

    void apply(WindowChanges changes) override;
    void surface_changed(const RECT& rect) override;
    QWidget* widget() const override;

  private:
    QPointer<SurfaceWidget> surface_;
};

}  // namespace platform::qt
