#include "platform/qt/control_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "platform/qt/key_mapping.h"
#include "platform/qt/qt_backend.h"
#include "platform/qt/surface_widget.h"
#include "platform/qt/text_renderer.h"
#include "platform/win_dialogs.h"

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

std::string edit_text_from_widget(const QString& text, bool multiline) {
    if (!multiline)
        return from_qt(text);
    QString copy = text;
    return from_qt(copy.replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
}

// Reports a control's mouse and keys to the core; eats what the widget must not act on itself.
class ControlInput : public QObject {
  public:
    ControlInput(QtBackend& backend, HWND window, ControlKind kind, bool want_return,
                 QObject* parent)
        : QObject(parent),
          backend_(backend),
          window_(window),
          kind_(kind),
          want_return_(want_return) {}

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        const bool edit = kind_ == ControlKind::edit;
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseMove: {
                auto* mouse = static_cast<QMouseEvent*>(event);
                report_mouse(*mouse);
                return !edit;  // an edit also places its caret and selection natively
            }
            case QEvent::KeyPress:
            case QEvent::KeyRelease: {
                auto* key = static_cast<QKeyEvent*>(event);
                if (edit && !is_dialog_key(*key))
                    return false;
                backend_.report_key(*key);
                return true;
            }
            case QEvent::ShortcutOverride: {
                auto* key = static_cast<QKeyEvent*>(event);
                if (edit && !is_dialog_key(*key))
                    return false;
                event->accept();
                return true;
            }
            case QEvent::Shortcut:  // mnemonics would click the button natively
            case QEvent::Wheel:
                return !edit;
            default:
                return false;
        }
    }

  private:
    bool is_dialog_key(const QKeyEvent& key) const {
        switch (key.key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                return !want_return_;
            case Qt::Key_Escape:
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
                return true;
            default:
                return false;
        }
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
    bool want_return_;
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
        case ControlKind::radio_button:
            widget = new QRadioButton(parent);
            break;
        case ControlKind::group_box:
            widget = new QGroupBox(parent);
            widget->setAttribute(Qt::WA_TransparentForMouseEvents);
            break;
        case ControlKind::edit:
            if (s.style & ES_MULTILINE) {  // the edit's own flags are set only after its creation
                auto* edit = new QPlainTextEdit(parent);
                edit->setTabChangesFocus(true);
                QObject::connect(edit, &QPlainTextEdit::textChanged, edit,
                                 [this, edit] { text_edited(edit->toPlainText()); });
                widget = edit;
            } else {
                auto* edit = new QLineEdit(parent);
                QObject::connect(edit, &QLineEdit::textEdited, edit,
                                 [this](const QString& text) { text_edited(text); });
                widget = edit;
            }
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
        const bool want_return = (s.style & ES_MULTILINE) && (s.style & ES_WANTRETURN);
        widget->installEventFilter(new ControlInput(backend_, window_, kind_, want_return, widget));
        if (auto* edit = qobject_cast<QPlainTextEdit*>(widget)) {
            edit->viewport()->installEventFilter(
                new ControlInput(backend_, window_, kind_, want_return, widget));
        }
    }
    return widget;
}

void ControlView::apply(WindowChanges changes) {
    const WindowState* s = state();
    if (!s || !widget_)
        return;
    updating_ = true;
    const bool own_text = reported_ && *reported_ == s->text;
    if ((changes & change_text) && !own_text)
        apply_text(*s);
    if (changes & change_control)
        apply_control(*s, own_text);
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
        widget_->setFocus(Qt::OtherFocusReason);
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
        if (line->text() != text) {
            line->setMaxLength(std::max(s.control.text_limit, static_cast<int>(text.size())));
            line->setText(text);
        }
    } else if (auto* area = qobject_cast<QPlainTextEdit*>(widget_)) {
        const QString shown = edit_text_for_widget(s.text);
        if (area->toPlainText() != shown)
            area->setPlainText(shown);
    }
}

void ControlView::apply_control(const WindowState& s, bool own_text) {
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
    if (auto* label = qobject_cast<QLabel*>(widget_)) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText,
                         QColor(GetRValue(control.text_color), GetGValue(control.text_color),
                                GetBValue(control.text_color)));
        label->setPalette(palette);
    }
    if (auto* line = qobject_cast<QLineEdit*>(widget_)) {
        line->setReadOnly((s.style & ES_READONLY) != 0);
        line->setMaxLength(std::max(control.text_limit, static_cast<int>(line->text().size())));
        if (!own_text) {
            line->setSelection(control.selection_start,
                               control.selection_end - control.selection_start);
        }
    }
    if (auto* area = qobject_cast<QPlainTextEdit*>(widget_)) {
        area->setReadOnly((s.style & ES_READONLY) != 0);
        if (!own_text) {
            // Positions count CR LF as two characters; the widget holds one line feed.
            const std::string before_start =
                s.text.substr(0, static_cast<std::size_t>(std::clamp(
                                     control.selection_start, 0, static_cast<int>(s.text.size()))));
            const std::string before_end =
                s.text.substr(0, static_cast<std::size_t>(std::clamp(
                                     control.selection_end, 0, static_cast<int>(s.text.size()))));
            QTextCursor cursor = area->textCursor();
            cursor.setPosition(static_cast<int>(edit_text_for_widget(before_start).size()));
            cursor.setPosition(static_cast<int>(edit_text_for_widget(before_end).size()),
                               QTextCursor::KeepAnchor);
            area->setTextCursor(cursor);
        }
    }
}

void ControlView::text_edited(const QString& text) {
    if (updating_)
        return;
    backend_.report_edit_text(
        window_,
        edit_text_from_widget(
            text, kind_ == ControlKind::edit && qobject_cast<QPlainTextEdit*>(widget_) != nullptr));
}

}  // namespace platform::qt
