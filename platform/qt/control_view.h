#pragma once
// A dialog control shown as a native Qt widget: push buttons, check boxes, radio buttons, group
// boxes, edits (one line or several), static texts, frames, list and combo boxes.
//
// The widget shows the core's state (text, check, pressed, enabled, focus, selection, limit) and
// does not act on its own: clicks and keys on buttons are reported to the core, whose button
// control checks, presses and notifies the dialog, and the widget follows. Edits edit natively,
// as users expect, and report each new text; Enter, Escape and Tab go to the core, which applies
// the dialog's keyboard rules.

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
    // Set while the core takes a text that this edit reported. The widget may already hold newer
    // text, typed since: it keeps its text and caret unless the core took something else.
    void set_reporting(const std::string* reported) { reported_ = reported; }

  private:
    QWidget* make_widget(const WindowState& state, QWidget* parent);
    void apply_text(const WindowState& state);
    void apply_control(const WindowState& state, bool own_text);
    void text_edited(const QString& text);
    QRect label_rect(QRect rect) const;

    QPointer<QWidget> widget_;
    ControlKind kind_ = ControlKind::none;
    bool wraps_ = false;     // a static text that may wrap its words
    bool updating_ = false;  // the widget is being set from the core's state
    const std::string* reported_ = nullptr;
};

}  // namespace platform::qt
