#pragma once
// A dialog control shown as a native Qt widget: push buttons, check boxes, radio buttons, group
// boxes, edits (one line or several), static texts, frames, list and combo boxes.
//
// The widget shows the core's state (text, check, pressed, enabled, focus, selection, limit) and
// does not act on its own: clicks and keys are reported to the core, whose controls check,
// press, type and notify the dialog, and the widget follows. Keys typed into an edit are queued
// with all other input, so that type-ahead keeps its order; the widget shows the core's text,
// caret and selection. A click or drag in an edit places the caret natively and reports it, and
// the clipboard keys copy from the widget and paste as typed characters.

#include <QPointer>
#include <QWidget>
#include <string>

#include "platform/qt/window_view.h"

namespace platform::qt {

class ControlView : public WindowView {
  public:
    ControlView(QtBackend& backend, HWND window);
    ~ControlView() override;

    void apply(WindowChanges changes) override;
    QWidget* widget() const override;

    ControlKind kind() const { return kind_; }
    // An edit's caret and selection as the core has them (the selection only while the edit has
    // the keyboard focus, or always with ES_NOHIDESEL).
    void show_core_selection();

  private:
    QWidget* make_widget(const WindowState& state, QWidget* parent);
    void apply_text(const WindowState& state);
    void apply_control(const WindowState& state);
    void apply_selection(const WindowState& state);
    void caret_moved();
    QRect label_rect(QRect rect) const;

    QPointer<QWidget> widget_;
    ControlKind kind_ = ControlKind::none;
    bool wraps_ = false;     // a static text that may wrap its words
    bool updating_ = false;  // the widget is being set from the core's state
    bool read_only_ = false;
    bool mouse_editing_ = false;  // a click or drag is placing the caret natively
    bool moved_apart_ = false;    // the selection was changed natively, not by the user
};

}  // namespace platform::qt
