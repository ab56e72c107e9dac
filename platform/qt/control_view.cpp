#include "platform/qt/control_view.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <algorithm>
#include <optional>
#include <utility>

#include "platform/qt/key_mapping.h"
#include "platform/qt/qt_backend.h"
#include "platform/qt/surface_widget.h"
#include "platform/qt/text_renderer.h"
#include "platform/win_dialogs.h"
#include "platform/win_keys.h"
#include "platform/win_messages.h"
#include "platform/windows_api.h"

namespace platform::qt {

namespace {

bool is_button(ControlKind kind) {
    return kind == ControlKind::push_button || kind == ControlKind::default_push_button ||
           kind == ControlKind::check_box || kind == ControlKind::radio_button;
}

// Black, grey and white frames and rectangles, drawn as the static control draws them.
class FrameWidget : public QWidget {
  public:
    FrameWidget(DWORD type, QWidget* parent) : QWidget(parent), type_(type) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QColor color(0, 0, 0);
        if (type_ == SS_GRAYFRAME || type_ == SS_GRAYRECT)
            color = QColor(128, 128, 128);
        if (type_ == SS_WHITEFRAME || type_ == SS_WHITERECT)
            color = QColor(255, 255, 255);
        QPainter painter(this);
        if (type_ == SS_BLACKRECT || type_ == SS_GRAYRECT || type_ == SS_WHITERECT) {
            painter.fillRect(rect(), color);
        } else {
            painter.setPen(color);
            painter.drawRect(rect().adjusted(0, 0, -1, -1));
        }
    }

  private:
    DWORD type_;
};

// A static text's '&' underlines the next character ("&&" is one '&') unless SS_NOPREFIX.
QString label_html(const QString& text) {
    QString html;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
            if (text[i] == '&') {
                html += QStringLiteral("&amp;");
            } else {
                html += QStringLiteral("<u>") + QString(text[i]).toHtmlEscaped() +
                        QStringLiteral("</u>");
            }
            continue;
        }
        html += text[i] == '\n' ? QStringLiteral("<br>") : QString(text[i]).toHtmlEscaped();
    }
    return html;
}

QString edit_text_for_widget(const std::string& text) {
    return to_qt(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Positions in the core count CR LF as two characters; the widget holds one line feed.
int widget_position(const std::string& text, int position) {
    const std::string before = text.substr(
        0, static_cast<std::size_t>(std::clamp(position, 0, static_cast<int>(text.size()))));
    return static_cast<int>(edit_text_for_widget(before).size());
}
int core_position(const QString& shown, int position) {
    return position + static_cast<int>(shown.left(position).count(QLatin1Char('\n')));
}

// Where a widget's caret and the other end of its selection are.
struct WidgetSelection {
    int anchor = 0;
    int caret = 0;
};
WidgetSelection selection_of(const QWidget* widget) {
    if (const auto* line = qobject_cast<const QLineEdit*>(widget)) {
        const int caret = line->cursorPosition();
        if (!line->hasSelectedText())
            return {caret, caret};
        const int start = line->selectionStart();
        const int end = line->selectionEnd();
        return {caret == start ? end : start, caret};
    }
    if (const auto* area = qobject_cast<const QPlainTextEdit*>(widget)) {
        const QTextCursor cursor = area->textCursor();
        const QString shown = area->toPlainText();
        return {core_position(shown, cursor.anchor()), core_position(shown, cursor.position())};
    }
    return {};
}

// Reports a control's mouse and keys to the core; eats what the widget must not act on itself.
class ControlInput : public QObject {
  public:
    ControlInput(QtBackend& backend, HWND window, ControlKind kind, bool* mouse_editing,
                 bool* moved_apart, QObject* parent)
        : QObject(parent),
          backend_(backend),
          window_(window),
          kind_(kind),
          mouse_editing_(mouse_editing),
          moved_apart_(moved_apart) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool edit = kind_ == ControlKind::edit;
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseMove: {
                auto* mouse = static_cast<QMouseEvent*>(event);
                // The middle button would paste natively, behind the core's back.
                if (mouse->button() == Qt::MiddleButton)
                    return true;
                report_mouse(*mouse);
                if (!edit)
                    return true;
                // An edit places its caret and selection natively, and reports what it did.
                *mouse_editing_ = true;
                watched->removeEventFilter(this);
                QCoreApplication::sendEvent(watched, event);
                watched->installEventFilter(this);
                *mouse_editing_ = false;
                return true;
            }
            case QEvent::KeyPress:
            case QEvent::KeyRelease: {
                auto* key = static_cast<QKeyEvent*>(event);
                if (chooser_key(*key))
                    return false;
                if (event->type() == QEvent::KeyPress) {
                    follow_qt_focus();
                    if (edit)
                        follow_settled_selection();
                }
                if (edit && clipboard_key(*key))
                    return true;
                backend_.report_key(*key);
                return true;
            }
            case QEvent::ShortcutOverride:
                event->accept();
                return true;
            case QEvent::InputMethod:
            case QEvent::ContextMenu:
                return edit;
            case QEvent::FocusOut:
                if (edit)
                    show_selection_later();
                // A button that loses the focus lets itself up natively; it shows the core's
                // pressed state again.
                if (is_button(kind_)) {
                    QTimer::singleShot(0, this, [this] {
                        if (WindowView* view = backend_.view(window_))
                            view->apply(change_control);
                    });
                }
                return false;
            case QEvent::FocusIn: {
                // A click places the caret itself.
                if (edit && static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason)
                    show_selection_later();
                // Qt moved the focus itself (Tab among an outside chooser's own widgets, a tool
                // that drives the program): the core follows. Focus that the core gave comes
                // back when the window is activated or a menu closes; a click gives the focus in
                // the core as it comes up.
                const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
                if (!backend_.applying() && reason != Qt::PopupFocusReason &&
                    reason != Qt::MouseFocusReason && reason != Qt::ActiveWindowFocusReason) {
                    report_focus(reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason);
                }
                return false;
            }
            case QEvent::Shortcut:  // mnemonics would click the button natively
            case QEvent::Wheel:
                return !edit;
            default:
                return false;
        }
    }

  private:
    // In a chooser that Qt draws (a file dialog with the template's controls), Tab moves among
    // the chooser's fields, Return takes the choice and Escape cancels, as the dialog manager
    // does in the dialogs the core draws. The core's dialog stands hidden behind the chooser and
    // has no part in them, so these keys are the chooser's; Return stays with an edit that
    // takes it as a new line.
    bool chooser_key(const QKeyEvent& key) const {
        const WindowView* view = backend_.view(window_);
        if (!view || !view->in_outside_dialog())
            return false;
        switch (key.key()) {
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
            case Qt::Key_Escape:
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter: {
                const WindowState* s = backend_.core().window(window_);
                return !(s && s->control.kind == ControlKind::edit && s->control.multiline &&
                         s->control.want_return);
            }
            default:
                return false;
        }
    }

    // An edit shows the core's selection once Qt has done with the focus change (which may
    // select or deselect natively), as it shows it with or without the focus.
    void show_selection_later() {
        QTimer::singleShot(0, this, [this] {
            if (auto* view = dynamic_cast<ControlView*>(backend_.view(window_)))
                view->show_core_selection();
        });
    }

    // Keys from the display come to the focus widget, and the core's focus, which that widget
    // follows, decides where they go (it may have moved on, by keys not yet taken). A key sent
    // straight to another control (by a tool that drives the program) is typed into that one.
    void follow_qt_focus() {
        if (QApplication::focusWidget() == parent())
            return;
        report_focus(false);
    }

    // The focus goes to the control in input order. Moved by Tab, an edit's text is selected as
    // the dialog's own Tab selects it; otherwise it keeps the caret the widget shows.
    void report_focus(bool by_tab) {
        std::optional<std::pair<int, int>> selection;
        if (kind_ == ControlKind::edit && !by_tab) {
            const WidgetSelection shown = selection_of(static_cast<QWidget*>(parent()));
            selection = std::pair{shown.anchor, shown.caret};
        }
        backend_.report_focus(window_, selection);
    }

    // The widget's selection was set apart from the user's keys and clicks (by a tool that
    // drives the program) and not yet put back as the core has it: the key is typed where the
    // widget shows the caret.
    void follow_settled_selection() {
        if (!*moved_apart_)
            return;
        *moved_apart_ = false;
        const WidgetSelection shown = selection_of(static_cast<QWidget*>(parent()));
        backend_.report_edit_selection(window_, shown.anchor, shown.caret);
    }

    // Copy, cut and paste in an edit: the text comes from the widget, which shows the core's
    // selection; what is cut goes as the Delete key and what is pasted as typed characters.
    bool clipboard_key(const QKeyEvent& key) {
        const bool copy = key.matches(QKeySequence::Copy);
        const bool cut = key.matches(QKeySequence::Cut);
        const bool paste = key.matches(QKeySequence::Paste);
        if (!copy && !cut && !paste)
            return false;
        if (key.type() != QEvent::KeyPress)
            return true;
        auto* widget = static_cast<QWidget*>(parent());
        QString selected;
        bool read_only = false;
        if (auto* line = qobject_cast<QLineEdit*>(widget)) {
            selected = line->selectedText();
            read_only = line->isReadOnly();
        } else if (auto* area = qobject_cast<QPlainTextEdit*>(widget)) {
            selected = area->textCursor().selectedText().replace(QChar::ParagraphSeparator,
                                                                 QLatin1Char('\n'));
            read_only = area->isReadOnly();
        }
        if ((copy || cut) && !selected.isEmpty())
            QGuiApplication::clipboard()->setText(selected);
        if (read_only)
            return true;
        if (cut && !selected.isEmpty())
            backend_.report_typed_key(VK_DELETE, 0);
        if (paste) {
            const bool multiline = qobject_cast<QPlainTextEdit*>(widget) != nullptr;
            for (const QChar character : QGuiApplication::clipboard()->text()) {
                if (character == QLatin1Char('\r'))
                    continue;
                if (character == QLatin1Char('\n')) {
                    if (!multiline)
                        break;
                    backend_.report_typed_key(VK_RETURN, '\r');
                    continue;
                }
                const char16_t unit = character.unicode();
                if (unit >= 32 && unit < 256)
                    backend_.report_typed_key(0,
                                              static_cast<char>(static_cast<unsigned char>(unit)));
            }
        }
        return true;
    }

    void report_mouse(const QMouseEvent& mouse) {
        MouseAction action = MouseAction::move;
        if (mouse.type() != QEvent::MouseMove) {
            const bool down = mouse.type() != QEvent::MouseButtonRelease;
            if (mouse.button() == Qt::LeftButton) {
                action = down ? MouseAction::left_down : MouseAction::left_up;
            } else if (mouse.button() == Qt::RightButton) {
                action = down ? MouseAction::right_down : MouseAction::right_up;
            } else {
                return;
            }
        }
        const QPoint point = mouse.position().toPoint();
        backend_.report_mouse(window_, action, POINT{point.x(), point.y()},
                              key_state_of(mouse.buttons(), mouse.modifiers()));
    }

    QtBackend& backend_;
    HWND window_;
    ControlKind kind_;
    bool* mouse_editing_;  // the edit is handling a mouse event natively
    bool* moved_apart_;    // the edit's selection was changed natively, not by the user
};

}  // namespace

ControlView::ControlView(QtBackend& backend, HWND window) : WindowView(backend, window) {
    const WindowState* s = state();
    kind_ = s->control.kind;
    widget_ = make_widget(*s, parent_content());
    widget_->setFont(font_for(FontSpec{s->font_name.empty() ? "MS Sans Serif" : s->font_name,
                                       s->font_size > 0 ? s->font_size : 8}));
    if (kind_ == ControlKind::group_box || kind_ == ControlKind::frame)
        widget_->lower();
    apply(~0u);
}

ControlView::~ControlView() {
    delete widget_.data();
}

QWidget* ControlView::widget() const {
    return widget_;
}

QWidget* ControlView::make_widget(const WindowState& s, QWidget* parent) {
    QWidget* widget = nullptr;
    switch (kind_) {
        case ControlKind::push_button:
        case ControlKind::default_push_button: {
            auto* button = new QPushButton(parent);
            button->setAutoDefault(false);
            button->setDefault(kind_ == ControlKind::default_push_button);
            widget = button;
            break;
        }
        case ControlKind::check_box:
            widget = new QCheckBox(parent);
            break;
        case ControlKind::radio_button: {
            // The core unchecks the group; Qt's own exclusivity would hide a state the program
            // set (two buttons checked by BM_SETCHECK, say).
            auto* radio = new QRadioButton(parent);
            radio->setAutoExclusive(false);
            widget = radio;
            break;
        }
        case ControlKind::group_box:
            widget = new QGroupBox(parent);
            widget->setAttribute(Qt::WA_TransparentForMouseEvents);
            break;
        case ControlKind::edit:
            if (s.style & ES_MULTILINE) {  // the edit's own flags are set only after its creation
                auto* edit = new QPlainTextEdit(parent);
                edit->setTabChangesFocus(true);
                edit->setAcceptDrops(false);
                edit->setUndoRedoEnabled(false);
                QObject::connect(edit, &QPlainTextEdit::cursorPositionChanged, edit,
                                 [this] { caret_moved(); });
                QObject::connect(edit, &QPlainTextEdit::selectionChanged, edit,
                                 [this] { caret_moved(); });
                widget = edit;
            } else {
                auto* edit = new QLineEdit(parent);
                edit->setAcceptDrops(false);
                QObject::connect(edit, &QLineEdit::cursorPositionChanged, edit,
                                 [this] { caret_moved(); });
                QObject::connect(edit, &QLineEdit::selectionChanged, edit,
                                 [this] { caret_moved(); });
                widget = edit;
            }
            widget->setContextMenuPolicy(Qt::NoContextMenu);
            break;
        case ControlKind::static_text: {
            auto* label = new QLabel(parent);
            const DWORD type = s.style & SS_TYPEMASK;
            label->setAlignment((type == SS_CENTER  ? Qt::AlignHCenter
                                 : type == SS_RIGHT ? Qt::AlignRight
                                                    : Qt::AlignLeft) |
                                Qt::AlignTop);
            wraps_ = type != SS_SIMPLE;
            label->setWordWrap(wraps_);
            label->setTextFormat((s.style & SS_NOPREFIX) ? Qt::PlainText : Qt::RichText);
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            widget = label;
            break;
        }
        case ControlKind::frame:
            widget = new FrameWidget(s.style & SS_TYPEMASK, parent);
            break;
        // FIXME: list and combo boxes show no items, since the core keeps none; the only ones in
        // the program are the file dialogs' standard controls, which Qt's chooser replaces.
        case ControlKind::list_box:
            widget = new QListWidget(parent);
            break;
        case ControlKind::combo_box:
            widget = new QComboBox(parent);
            break;
        default:
            widget = new QWidget(parent);
            break;
    }
    if (is_button(kind_) || kind_ == ControlKind::edit || kind_ == ControlKind::list_box ||
        kind_ == ControlKind::combo_box) {
        widget->installEventFilter(
            new ControlInput(backend_, window_, kind_, &mouse_editing_, &moved_apart_, widget));
        if (auto* edit = qobject_cast<QPlainTextEdit*>(widget)) {
            edit->viewport()->installEventFilter(
                new ControlInput(backend_, window_, kind_, &mouse_editing_, &moved_apart_, widget));
        }
    }
    return widget;
}

void ControlView::apply(WindowChanges changes) {
    const WindowState* s = state();
    if (!s || !widget_)
        return;
    updating_ = true;
    if (changes & change_text)
        apply_text(*s);
    if (changes & (change_control | change_style | change_text))
        apply_control(*s);
    if (changes & (change_geometry | change_style | change_visibility | change_text)) {
        const QRect rect = label_rect(rect_in_parent(s->window_rect));
        if (widget_->geometry() != rect)
            widget_->setGeometry(rect);
        widget_->setVisible(s->visible);
    }
    if (changes & (change_enabled | change_style))
        widget_->setEnabled(s->enabled);
    if ((changes & change_focus) && backend_.core().focus() == window_ &&
        widget_->focusPolicy() != Qt::NoFocus) {
        if (kind_ == ControlKind::edit) {
            widget_->setFocus(Qt::OtherFocusReason);  // Tab would select the text natively
        } else {
            // The focus frame shows on buttons and check boxes, as on the original system.
            widget_->window()->setAttribute(Qt::WA_KeyboardFocusChange);
            widget_->setFocus(Qt::TabFocusReason);
        }
    }
    updating_ = false;
}

// The installed fonts are wider than the original ones, so a one-line left-aligned label may
// not fit its box: it keeps one line and runs on to the right instead of wrapping out of sight.
QRect ControlView::label_rect(QRect rect) const {
    auto* label = qobject_cast<QLabel*>(widget_);
    if (!label || !(label->alignment() & Qt::AlignLeft))
        return rect;
    const bool one_line = rect.height() < 2 * label->fontMetrics().height();
    label->setWordWrap(!one_line && wraps_);
    if (one_line)
        rect.setWidth(std::max(rect.width(), label->sizeHint().width()));
    return rect;
}

void ControlView::apply_text(const WindowState& s) {
    const QString text = to_qt(s.text);
    if (auto* button = qobject_cast<QAbstractButton*>(widget_)) {
        button->setText(text);
    } else if (auto* group = qobject_cast<QGroupBox*>(widget_)) {
        group->setTitle(text);
    } else if (auto* label = qobject_cast<QLabel*>(widget_)) {
        label->setText(label->textFormat() == Qt::RichText ? label_html(text) : text);
    } else if (auto* line = qobject_cast<QLineEdit*>(widget_)) {
        // The core keeps the length limit; the widget's own would reset text and caret.
        if (line->text() != text)
            line->setText(text);
    } else if (auto* area = qobject_cast<QPlainTextEdit*>(widget_)) {
        const QString shown = edit_text_for_widget(s.text);
        if (area->toPlainText() != shown)
            area->setPlainText(shown);
    }
}

void ControlView::apply_control(const WindowState& s) {
    const ControlState& control = s.control;
    if (auto* button = qobject_cast<QAbstractButton*>(widget_)) {
        if (button->isCheckable() !=
            (kind_ == ControlKind::check_box || kind_ == ControlKind::radio_button)) {
            button->setCheckable(kind_ == ControlKind::check_box ||
                                 kind_ == ControlKind::radio_button);
        }
        if (button->isCheckable())
            button->setChecked(control.check == BST_CHECKED);
        button->setDown(control.pressed);
    }
    if (auto* push = qobject_cast<QPushButton*>(widget_))
        push->setDefault(control.kind == ControlKind::default_push_button);
    if (auto* label = qobject_cast<QLabel*>(widget_)) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText,
                         QColor(GetRValue(control.text_color), GetGValue(control.text_color),
                                GetBValue(control.text_color)));
        label->setPalette(palette);
    }
    if (kind_ == ControlKind::edit) {
        const bool read_only = (s.style & ES_READONLY) != 0;
        if (auto* line = qobject_cast<QLineEdit*>(widget_); line && read_only != read_only_)
            line->setReadOnly(read_only);
        if (auto* area = qobject_cast<QPlainTextEdit*>(widget_); area && read_only != read_only_)
            area->setReadOnly(read_only);
        read_only_ = read_only;
        apply_selection(s);
    }
}

// The caret and the selection as the core has them, unless the widget shows them already (a
// drag in progress keeps its own anchor).
void ControlView::apply_selection(const WindowState& s) {
    const ControlState& control = s.control;
    const int caret = control.caret_at_start ? control.selection_start : control.selection_end;
    int anchor = control.caret_at_start ? control.selection_end : control.selection_start;
    // The platform's edits hide their selection while they lack the focus, unless ES_NOHIDESEL;
    // it stays in the core and shows again when the focus comes back. Qt would also draw the
    // caret of an unfocused edit that shows a selection.
    if (!widget_->hasFocus() && !(s.style & ES_NOHIDESEL))
        anchor = caret;
    const WidgetSelection shown = selection_of(widget_);
    if (shown.caret == caret && shown.anchor == anchor)
        return;
    if (auto* line = qobject_cast<QLineEdit*>(widget_)) {
        if (anchor == caret) {
            line->deselect();
            line->setCursorPosition(caret);
        } else {
            line->setSelection(anchor, caret - anchor);
        }
    } else if (auto* area = qobject_cast<QPlainTextEdit*>(widget_)) {
        QTextCursor cursor = area->textCursor();
        cursor.setPosition(widget_position(s.text, anchor));
        cursor.setPosition(widget_position(s.text, caret), QTextCursor::KeepAnchor);
        area->setTextCursor(cursor);
    }
}

// The user placed the caret or selected with the mouse: the core follows, in input order. What
// Qt changes by itself (on a real display it may deselect from a timer) is put back as the core
// has it.
void ControlView::caret_moved() {
    if (updating_)
        return;
    if (mouse_editing_) {
        const WidgetSelection shown = selection_of(widget_);
        backend_.report_edit_selection(window_, shown.anchor, shown.caret);
        return;
    }
    // Deselecting as the focus goes elsewhere is Qt's habit, not a change to follow.
    moved_apart_ = widget_->window()->focusWidget() == widget_;
    QTimer::singleShot(0, widget_, [this] {
        moved_apart_ = false;
        show_core_selection();
    });
}

void ControlView::show_core_selection() {
    if (const WindowState* s = state(); s && widget_ && kind_ == ControlKind::edit) {
        updating_ = true;
        apply_selection(*s);
        updating_ = false;
    }
}

}  // namespace platform::qt
