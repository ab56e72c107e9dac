// Keys in dialogs on the Qt backend: typing into edits, Escape, and Tab and Shift+Tab going round
// the tab stops with the default button following the focus.

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTest>
#include <vector>

#include "qt_dialog_fixture.h"

namespace {

using namespace qt_dialog_test;

TEST_F(QtDialogTest, TypingEditsTheCoreTextAndEscapeCancels) {
    const HWND owner = create_window();
    pump();
    std::string text_after_typing;
    QImage owner_drawn;
    then([&] {
        auto* edit = qobject_cast<QLineEdit*>(item(101));
        // The focus moves in the core too, and a double click selects the word.
        QTest::mouseDClick(edit, Qt::LeftButton);
        QTest::keyClicks(edit, "42");
    });
    HWND focus_after_tab{};
    HWND check_box{};
    bool qt_focus_follows = false;
    then([&] {
        char buffer[16] = {};
        GetDlgItemText(dialog(), 101, buffer, sizeof buffer);
        text_after_typing = buffer;
        owner_drawn = item(103)->grab().toImage();
        QTest::keyClick(item(101), Qt::Key_Tab);  // the dialog's rule, not Qt's focus chain
    });
    then([&] {
        focus_after_tab = GetFocus();
        check_box = GetDlgItem(dialog(), 102);
        // The widget that gets the keys once the window manager activates the window.
        qt_focus_follows = item(102)->window()->focusWidget() == item(102);
        QTest::keyClick(item(102), Qt::Key_Escape);
    });
    start_steps();
    EXPECT_EQ(DialogBox(instance(), MAKEINTRESOURCE(2), owner, sample_procedure), IDCANCEL);
    EXPECT_EQ(text_after_typing, "42");
    EXPECT_EQ(focus_after_tab, check_box);
    EXPECT_TRUE(qt_focus_follows);
    ASSERT_FALSE(owner_drawn.isNull());
    EXPECT_EQ(owner_drawn.pixelColor(5, 5), QColor(0, 0, 255));  // drawn through WM_DRAWITEM
}

// A key pressed some times, or characters typed.
struct Keys {
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    int times = 1;
    const char* typed = nullptr;
};

// Keys typed into the edit that has the focus go through the program's queue in order; the
// edit's text, caret and selection are the core's, and the widget shows them.
TEST_F(QtDialogTest, KeysTypedIntoAnEditEditItAtTheCaretInOrder) {
    struct Case {
        const char* name;
        std::vector<Keys> keys;
        const char* text;
        int caret;
    };
    const Case cases[] = {
        {"the text the dialog selected is replaced", {{.typed = "Xy1"}}, "Xy1", 3},
        {"typing at the caret",
         {{Qt::Key_Home}, {.typed = "12"}, {Qt::Key_Left, Qt::NoModifier, 3}, {.typed = "3"}},
         "312Ticks",
         1},
        {"shift selects",
         {{Qt::Key_End}, {Qt::Key_Left, Qt::ShiftModifier, 2}, {.typed = "Z"}},
         "TicZ",
         4},
        {"delete and backspace",
         {{Qt::Key_Home}, {Qt::Key_Delete}, {Qt::Key_End}, {Qt::Key_Backspace}},
         "ick",
         3},
    };
    const HWND owner = create_window();
    pump();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string core_text;
        QString widget_text;
        int core_caret = -1;
        int widget_caret = -1;
        then([&] {
            QWidget* edit = item(101);
            for (const Keys& keys : c.keys) {
                for (int i = 0; i < keys.times; ++i) {
                    if (keys.typed)
                        QTest::keyClicks(edit, keys.typed);
                    else
                        QTest::keyClick(edit, keys.key, keys.modifiers);
                }
            }
        });
        then([&] {
            char buffer[32] = {};
            GetDlgItemText(dialog(), 101, buffer, sizeof buffer);
            core_text = buffer;
            core_caret = HIWORD(SendDlgItemMessage(dialog(), 101, EM_GETSEL, 0, 0));
            auto* line = qobject_cast<QLineEdit*>(item(101));
            widget_text = line->text();
            widget_caret = line->cursorPosition();
            QTest::keyClick(line, Qt::Key_Escape);
        });
        start_steps();
        EXPECT_EQ(DialogBox(instance(), MAKEINTRESOURCE(4), owner, typing_procedure), IDCANCEL);
        EXPECT_EQ(core_text, c.text);
        EXPECT_EQ(widget_text.toStdString(), c.text);
        EXPECT_EQ(core_caret, c.caret);
        EXPECT_EQ(widget_caret, c.caret);
    }
}

// The pixels of a widget in its palette's highlight colour: the selection it shows.
int highlighted_pixels(QWidget* widget) {
    const QColor highlight =
        QApplication::palette(widget).color(QPalette::Active, QPalette::Highlight);
    const QImage image = widget->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == highlight ? 1 : 0;
    }
    return count;
}

// A never focused line edit with the same text, font and size: how an edit without the focus
// looks when it draws neither a selection nor a caret.
QImage plain_edit_like(QLineEdit* edit) {
    QLineEdit plain;
    plain.setFont(edit->font());
    plain.setText(edit->text());
    plain.resize(edit->size());
    plain.setCursorPosition(edit->cursorPosition());
    // Inside the frame, whose corners show what lies behind the edit.
    return plain.grab()
        .toImage()
        .copy(plain.rect().adjusted(3, 3, -3, -3))
        .convertToFormat(QImage::Format_RGB32);
}
QImage inside_of(QLineEdit* edit) {
    return edit->grab()
        .toImage()
        .copy(edit->rect().adjusted(3, 3, -3, -3))
        .convertToFormat(QImage::Format_RGB32);
}

// An edit shows its selection only while it has the focus, unless it has ES_NOHIDESEL, and
// without the focus no caret either; the selection itself stays while it is hidden.
TEST_F(QtDialogTest, AnEditWithoutTheFocusHidesItsSelection) {
    const HWND owner = create_window();
    pump();
    int shown_with_focus = 0;
    int shown_without_focus = -1;
    int shown_with_no_hide = 0;
    int shown_when_back = 0;
    DWORD selection_kept = 0;
    then([&] {
        // The dialog gave the first edit the focus with its text selected.
        shown_with_focus = highlighted_pixels(item(101));
        QTest::keyClick(item(101), Qt::Key_Tab);
    });
    bool looks_plain_without_focus = false;
    then([&] {
        shown_without_focus = highlighted_pixels(item(101));
        auto* line = qobject_cast<QLineEdit*>(item(101));
        looks_plain_without_focus = inside_of(line) == plain_edit_like(line);
        selection_kept = static_cast<DWORD>(SendDlgItemMessage(dialog(), 101, EM_GETSEL, 0, 0));
        const HWND edit = GetDlgItem(dialog(), 101);
        SetWindowLong(edit, GWL_STYLE, GetWindowLong(edit, GWL_STYLE) | ES_NOHIDESEL);
    });
    then([&] {
        shown_with_no_hide = highlighted_pixels(item(101));
        const HWND edit = GetDlgItem(dialog(), 101);
        SetWindowLong(edit, GWL_STYLE, GetWindowLong(edit, GWL_STYLE) & ~ES_NOHIDESEL);
        QTest::keyClick(item(102), Qt::Key_Backtab, Qt::ShiftModifier);
    });
    then([&] {
        shown_when_back = highlighted_pixels(item(101));
        QTest::keyClick(item(101), Qt::Key_Escape);
    });
    start_steps();
    EXPECT_EQ(DialogBox(instance(), MAKEINTRESOURCE(4), owner, typing_procedure), IDCANCEL);
    EXPECT_GT(shown_with_focus, 20);
    EXPECT_EQ(shown_without_focus, 0);
    EXPECT_TRUE(looks_plain_without_focus);
    EXPECT_EQ(LOWORD(selection_kept), 0);
    EXPECT_EQ(HIWORD(selection_kept), 5);  // "Ticks"
    EXPECT_GT(shown_with_no_hide, 20);
    EXPECT_GT(shown_when_back, 20);
}

// Tab and Shift+Tab go round the tab stops both ways; the focus shows on buttons, and the
// default frame (and Enter) follow the focused push button, back to OK when the focus leaves them.
TEST_F(QtDialogTest, TabAndShiftTabMoveTheFocusAndTheDefaultButtonFollowsIt) {
    const HWND owner = create_window();
    pump();
    struct Seen {
        int focus = 0;
        bool widget_focused = false;
        bool focus_shown = false;
        bool ok_default = false;      // in the core
        bool cancel_default = false;  // in the core
        bool ok_looks_default = false;
        bool cancel_looks_default = false;
    };
    std::vector<Seen> seen;
    const auto look = [&] {
        Seen now;
        now.focus = GetDlgCtrlID(GetFocus());
        QWidget* focused = item(now.focus);
        now.widget_focused = focused && focused->window()->focusWidget() == focused;
        if (auto* button = qobject_cast<QPushButton*>(focused)) {
            QStyleOptionButton option;
            option.initFrom(button);
            now.focus_shown = (option.state & QStyle::State_HasFocus) &&
                              (option.state & QStyle::State_KeyboardFocusChange);
        }
        const auto core_default = [&](int id) {
            return (GetWindowLong(GetDlgItem(dialog(), id), GWL_STYLE) & BS_TYPEMASK) ==
                   BS_DEFPUSHBUTTON;
        };
        now.ok_default = core_default(IDOK);
        now.cancel_default = core_default(IDCANCEL);
        now.ok_looks_default = qobject_cast<QPushButton*>(item(IDOK))->isDefault();
        now.cancel_looks_default = qobject_cast<QPushButton*>(item(IDCANCEL))->isDefault();
        seen.push_back(now);
    };
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        then([&, key, modifiers] {
            look();
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : item(101),
                            key, modifiers);
        });
    };
    press(Qt::Key_Backtab, Qt::ShiftModifier);  // from the edit back round to Cancel
    press(Qt::Key_Backtab, Qt::ShiftModifier);  // to OK
    press(Qt::Key_Tab);                         // to Cancel
    press(Qt::Key_Tab);                         // round to the first edit
    press(Qt::Key_Backtab, Qt::ShiftModifier);  // to Cancel again
    press(Qt::Key_Return);                      // presses Cancel, which looks default
    start_steps();
    EXPECT_EQ(DialogBox(instance(), MAKEINTRESOURCE(4), owner, typing_procedure), IDCANCEL);
    ASSERT_EQ(seen.size(), 6u);
    const int expected_focus[] = {101, IDCANCEL, IDOK, IDCANCEL, 101, IDCANCEL};
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        const Seen& now = seen[i];
        EXPECT_EQ(now.focus, expected_focus[i]);
        EXPECT_TRUE(now.widget_focused);
        const bool on_cancel = now.focus == IDCANCEL;
        EXPECT_EQ(now.focus_shown, now.focus == IDOK || on_cancel);
        EXPECT_EQ(now.cancel_default, on_cancel);
        EXPECT_EQ(now.ok_default, !on_cancel);
        EXPECT_EQ(now.cancel_looks_default, on_cancel);
        EXPECT_EQ(now.ok_looks_default, !on_cancel);
    }
}

}  // namespace
