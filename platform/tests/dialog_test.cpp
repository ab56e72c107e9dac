// Modal dialogs and their controls, message boxes, and the common dialogs, driven by control id.

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/tests/headless_fixture.h"

namespace platform_test {
namespace {

// WS_VISIBLE shows a dialog without a call of ShowWindow, and DS_SETFONT goes with the font name
// and size that each template below gives.
constexpr DWORD dialog_style =
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
// Go is the default button, so Enter sends 102. Exit has id 2, which is IDCANCEL, so a click on it
// and Escape give the same result. The labels share the id -1 because no test addresses them.
constexpr DialogItemTemplate bench_items[] = {
    {ControlClass::button, 102, "&Go", BS_DEFPUSHBUTTON | WS_TABSTOP, 70, 45, 35, 14},
    {ControlClass::edit, 101, "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 142, 12, 30, 12},
    {ControlClass::button, 2, "&Exit", BS_PUSHBUTTON | WS_TABSTOP, 115, 45, 30, 14},
    {ControlClass::static_text, -1, "Enter number of generations to time:", SS_LEFT, 20, 14, 119,
     9},
    {ControlClass::static_text, -1, "", SS_BLACKFRAME, 61, 39, 94, 27},
};
// Neither 103 nor 104 ends the dialog under ending_handler, so tests can click both and still
// close it with OK or Cancel.
constexpr DialogItemTemplate option_items[] = {
    {ControlClass::button, 1, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 155, 119, 26, 14},
    {ControlClass::button, 2, "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 188, 119, 30, 14},
    {ControlClass::button, 103, "Colour Advance", BS_AUTOCHECKBOX | WS_TABSTOP, 119, 62, 66, 12},
    {ControlClass::button, 104, "", BS_OWNERDRAW | WS_TABSTOP, 187, 20, 19, 14},
};
// Used as the custom template of the save dialog; edit 101 is the one that save_hook fills and
// reads.
constexpr DialogItemTemplate save_items[] = {
    {ControlClass::edit, 1152, "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 6, 16, 90, 12},
    {ControlClass::button, 1, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 208, 6, 50, 14},
    {ControlClass::button, 2, "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 208, 24, 50, 14},
    {ControlClass::edit, 101, "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 90, 140, 80, 12},
};
// Edit 102 has ES_WANTRETURN, so Enter makes a new line there instead of pressing OK; the tests of
// this dialog leave it with Escape.
constexpr DialogItemTemplate notes_items[] = {
    {ControlClass::edit, 101, "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 6, 6, 90, 12},
    {ControlClass::edit, 102, "", ES_MULTILINE | ES_WANTRETURN | WS_BORDER | WS_TABSTOP, 6, 24, 90,
     40},
    {ControlClass::button, 1, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 100, 6, 30, 14},
};
// The first field is the id that run() passes on, not a position: run(6) opens Benchmark, the
// second entry here.
constexpr DialogTemplate dialogs[] = {
    {4, "Notes", dialog_style, 10, 10, 140, 70, "MS Sans Serif", 8, notes_items},
    {6, "Benchmark", dialog_style, 52, 54, 207, 74, "MS Sans Serif", 8, bench_items},
    {2, "Morvel Options", dialog_style, 57, 45, 248, 152, "MS Sans Serif", 8, option_items},
    {3, "Save File", dialog_style, 43, 29, 275, 260, "MS Sans Serif", 8, save_items},
};

// What the dialog procedure saw, in order of arrival, and the test's own reaction to it. An empty
// handler is allowed and leaves every message to the default.
struct DialogLog {
    std::vector<std::pair<UINT, WPARAM>> messages;
    std::function<BOOL(HWND, UINT, WPARAM, LPARAM)> handler;
};
// A dialog procedure or hook is a plain function and can capture nothing, so it reaches the
// current test's log through this pointer. It is set only between SetUp and TearDown; a dialog
// message outside that span would dereference null.
DialogLog* dialog_log = nullptr;

// Records before it calls the handler, so the message that ends a dialog is in the log too, and a
// nested dialog's messages follow the one that opened it.
BOOL logging_dialog_procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    dialog_log->messages.emplace_back(message, wParam);
    if (dialog_log->handler)
        return dialog_log->handler(dialog, message, wParam, lParam);
    return FALSE;
}

// Ends the dialog with the id of every button click but those of 103 and 104, and answers
// WM_INITDIALOG with TRUE.
BOOL ending_handler(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG)
        return TRUE;
    // The control's id is in wParam and the notification code in the high word of lParam.
    // BN_CLICKED is 0, so commands made by Enter, Escape or the system Close pass this test as
    // clicks do.
    if (message == WM_COMMAND && HIWORD(lParam) == BN_CLICKED && wParam != 103 && wParam != 104) {
        EndDialog(dialog, wParam);
        return TRUE;
    }
    return FALSE;
}

// Gives each test a disconnected owner window, the templates above and a fresh log whose handler
// ends dialogs by button id. A test that needs more replaces log.handler and usually falls back on
// ending_handler, without which the usual buttons would no longer close the dialog.
class DialogTest : public HeadlessTest {
  protected:
    DialogTest() { resources.dialogs = dialogs; }
    void SetUp() override {
        // The base sets up first because create_window needs a running platform; the log is
        // connected before the owner exists.
        HeadlessTest::SetUp();
        dialog_log = &log;
        log.handler = ending_handler;
        owner = create_window();
    }
    void TearDown() override {
        // The log stays connected until the base is done, so a dialog message that arrives during
        // its clean-up still finds a log.
        HeadlessTest::TearDown();
        dialog_log = nullptr;
    }
    // Blocks in the modal loop until EndDialog and returns the value given there. Whatever the
    // user is to do must therefore be queued with backend.then before this call.
    int run(int template_id) {
        return DialogBox(instance(), MAKEINTRESOURCE(template_id), owner, logging_dialog_procedure);
    }
    std::vector<WPARAM> commands() const {
        std::vector<WPARAM> ids;
        for (auto [message, wParam] : log.messages) {
            // Edit 101 sends its notifications as WM_COMMAND as well; leaving them out keeps the
            // list to the buttons.
            if (message == WM_COMMAND && wParam != 101)
                ids.push_back(wParam);
        }
        return ids;
    }
    DialogLog log;
    HWND owner;
};

TEST_F(DialogTest, KeysAndTheSystemCloseEndTheDialogWithTheirIds) {
    struct Case {
        const char* name;
        std::function<void(platform::HeadlessBackend&)> act;
        int expected;
    };
    // Exit and both ways of cancelling expect the same number, so the last three cases differ only
    // in the path by which the command arrives.
    const Case cases[] = {
        {"Enter sends the default button's id",
         [](platform::HeadlessBackend& b) { b.press_enter(); }, 102},
        {"Escape sends IDCANCEL", [](platform::HeadlessBackend& b) { b.press_escape(); }, IDCANCEL},
        {"the system Close sends IDCANCEL",
         [](platform::HeadlessBackend& b) { b.request_close(b.dialog()); }, IDCANCEL},
        {"a click on Exit sends its id",
         [](platform::HeadlessBackend& b) { b.click_control(b.dialog(), 2); }, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one log, and the checks below look at its first message and its full
        // list of commands.
        log.messages.clear();
        backend.then(c.act);
        EXPECT_EQ(run(6), c.expected);
        // Comparing the whole list also shows that the command came exactly once, for instance
        // {102} for Enter.
        EXPECT_EQ(commands(), std::vector<WPARAM>{static_cast<WPARAM>(c.expected)});
        EXPECT_EQ(log.messages.front().first, WM_INITDIALOG);
        // DialogBox disables its owner while it runs, so the owner must be enabled again when it
        // returns.
        EXPECT_TRUE(IsWindowEnabled(owner));
    }
}

// The headless font is 6 pixels a character: the Benchmark label's 36 characters need 216
// pixels, more than its 119 units give at the font's own unit; the Options template has no label
// and keeps that unit.
TEST_F(DialogTest, TheHorizontalUnitWidensUntilEveryOneLineLabelFitsItsBox) {
    // The limits are in pixels. For the wide label, 119 units must give at least 216 pixels, and
    // the one pixel more leaves room for rounding. Without a label, 4 units give exactly the
    // font's 6 pixels.
    struct Case {
        const char* name;
        int template_id;
        int label_units;  // the width of the template's widest label for its text, or 4
        int min_pixels;
        int max_pixels;
    };
    const Case cases[] = {
        {"a label wider than its box", 6, 119, 216, 217},
        {"no label", 2, 4, 6, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RECT mapped{0, 0, 0, 0};
        // Ends the dialog from within WM_INITDIALOG, so no script step is needed. The handler
        // captures this pass's locals by reference and is replaced in the next pass before another
        // dialog opens.
        log.handler = [&](HWND dialog, UINT message, WPARAM, LPARAM) -> BOOL {
            if (message != WM_INITDIALOG)
                return FALSE;
            // Dialog units are quarters of the horizontal base unit and eighths of the vertical
            // one. A height of 8 therefore maps to the vertical unit itself, 13 pixels in both
            // cases: widening changes only the horizontal direction.
            mapped = RECT{0, 0, c.label_units, 8};
            MapDialogRect(dialog, &mapped);
            EndDialog(dialog, IDOK);
            return TRUE;
        };
        EXPECT_EQ(run(c.template_id), IDOK);
        EXPECT_GE(mapped.right, c.min_pixels);
        EXPECT_LE(mapped.right, c.max_pixels);
        EXPECT_EQ(mapped.bottom, 13);
    }
}

TEST_F(DialogTest, EditLimitsBoundTypingAndGetDlgItemTextBoundsTheCopy) {
    // Holds nine characters and the terminator, so the nine that the edit limit allows just fit.
    char copy[10] = {};
    int copied = -1;
    std::string shown;
    log.handler = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> BOOL {
        if (message == WM_INITDIALOG) {
            // The text is set before the limit: its twelve characters stay although the limit is
            // 9, as the first script step checks.
            SetDlgItemText(dialog, 101, "twelve chars");
            SendDlgItemMessage(dialog, 101, EM_LIMITTEXT, 9, 0);
            return TRUE;
        }
        // This command comes from Enter in the last script step, since 102 is the default button
        // of this template.
        if (message == WM_COMMAND && wParam == 102) {
            copied = GetDlgItemText(dialog, 101, copy, sizeof copy);
            // The end lies far beyond the text and is cut to its length. EM_GETSEL then returns
            // the start in the low word and the end in the high word, which makes "0-9" for nine
            // characters.
            SendDlgItemMessage(dialog, 101, EM_SETSEL, 0, 0x00007FFF);
            shown = std::to_string(LOWORD(SendDlgItemMessage(dialog, 101, EM_GETSEL, 0, 0))) + "-" +
                    std::to_string(HIWORD(SendDlgItemMessage(dialog, 101, EM_GETSEL, 0, 0)));
            EndDialog(dialog, 102);
            return TRUE;
        }
        return ending_handler(dialog, message, wParam, lParam);
    };
    backend.then([](platform::HeadlessBackend& b) {
        EXPECT_EQ(b.control_text(b.dialog(), 101), "twelve chars")
            << "the whole initial text is set";
        b.set_control_text(b.dialog(), 101, "");
        // The click moves the focus to the edit; the typed characters go to the control that has
        // it.
        b.click_control(b.dialog(), 101);
        b.type_text("0123456789AB");
    });
    backend.then([](platform::HeadlessBackend& b) {
        // Twelve characters were typed and the last three refused: typing stops at the limit
        // instead of pushing out earlier text.
        EXPECT_EQ(b.control_text(b.dialog(), 101), "012345678");
        // Text that the script puts in counts as the user's input and is cut to the limit, unlike
        // the program's own SetDlgItemText above.
        b.set_control_text(b.dialog(), 101, "abcdefghijkl");
        EXPECT_EQ(b.control_text(b.dialog(), 101), "abcdefghi");
        b.press_enter();
    });
    EXPECT_EQ(run(6), 102);
    EXPECT_EQ(copied, 9);
    EXPECT_STREQ(copy, "abcdefghi");
    EXPECT_EQ(shown, "0-9");
}

// The keys people use in every edit: Ctrl+A selects the whole text, Ctrl+Home and Ctrl+End go
// to the start and end of a multi-line text, and Ctrl+Z undoes the last change (what was typed
// since the caret moved) and, pressed again, does it again.
TEST_F(DialogTest, EditsTakeSelectAllTheTextsEndsAndUndo) {
    // The id names the edit that gets the click and whose text is compared; act receives that
    // edit's handle for messages such as EM_SETSEL.
    struct Case {
        const char* name;
        int id;
        std::function<void(platform::HeadlessBackend&, HWND)> act;
        const char* expected;
    };
    const Case cases[] = {
        {"Ctrl+A selects all", 101,
         [](platform::HeadlessBackend& b, HWND) {
             // The typed character replaces the selection, so a single "x" remains only if the
             // whole text was selected.
             b.press_control_key('A');
             b.type_text("x");
         },
         "x"},
        {"Ctrl+Home and Ctrl+End in a multi-line edit", 102,
         [](platform::HeadlessBackend& b, HWND edit) {
             // The first line with its line break takes five characters, so 6 puts the caret after
             // the "t" of "two". From the middle line, going to the start or end of a line would
             // give a different result from going to the ends of the text.
             SendMessage(edit, EM_SETSEL, 6, 6);
             b.press_control_key(VK_HOME);
             b.type_text("<");
             b.press_control_key(VK_END);
             b.type_text(">");
         },
         "<one\r\ntwo\r\nthree>"},
        {"Ctrl+Z undoes what was typed", 101,
         [](platform::HeadlessBackend& b, HWND edit) {
             // From the start the text goes to "abtwelve chars", loses its "t" to Delete and
             // becomes "abcdwelve chars". One undo takes back "cd" alone, because the Delete
             // separates it from the "ab" typed earlier.
             SendMessage(edit, EM_SETSEL, 0, 0);
             b.type_text("ab");
             b.press_key(VK_DELETE);
             b.type_text("cd");
             b.press_control_key('Z');
         },
         "abwelve chars"},
        {"a second Ctrl+Z gives the change back", 101,
         [](platform::HeadlessBackend& b, HWND edit) {
             // The first undo takes "ab" away and the second puts it back: there is one step,
             // which toggles, not a history that goes further back.
             SendMessage(edit, EM_SETSEL, 0, 0);
             b.type_text("ab");
             b.press_control_key('Z');
             b.press_control_key('Z');
         },
         "abtwelve chars"},
        {"nothing to undo after the text was set", 101,
         [](platform::HeadlessBackend& b, HWND) { b.press_control_key('Z'); }, "twelve chars"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        log.handler = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> BOOL {
            // Both edits are filled for every case, so each starts from the same text with nothing
            // to undo.
            if (message == WM_INITDIALOG) {
                SetDlgItemText(dialog, 101, "twelve chars");
                SetDlgItemText(dialog, 102, "one\r\ntwo\r\nthree");
                return TRUE;
            }
            return ending_handler(dialog, message, wParam, lParam);
        };
        backend.then([&](platform::HeadlessBackend& b) {
            b.click_control(b.dialog(), c.id);
            c.act(b, b.control(b.dialog(), c.id));
        });
        backend.then([&](platform::HeadlessBackend& b) {
            // The text has to be read before Escape, because the edit is destroyed with its
            // dialog.
            text = b.control_text(b.dialog(), c.id);
            b.press_escape();
        });
        EXPECT_EQ(run(4), IDCANCEL);
        EXPECT_EQ(text, c.expected);
    }
}

TEST_F(DialogTest, TimersKeepFiringInsideTheModalLoopAndTheOwnerTakesNoInput) {
    // Set before the dialog opens, so this timer belongs to a window that is disabled while its
    // ticks are counted; they must arrive all the same.
    SetTimer(owner, 1, 100, nullptr);
    std::vector<DWORD> dialog_ticks;
    log.handler = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> BOOL {
        // There is no return here: WM_INITDIALOG goes on to ending_handler, which answers it.
        if (message == WM_INITDIALOG)
            SetTimer(dialog, 1, 30, nullptr);
        if (message == WM_TIMER) {
            dialog_ticks.push_back(timeGetTime());
            // The tenth tick ends the dialog, at 30 times 10 = 300 ms, which fixes the length of
            // the run without a wait in the script.
            if (dialog_ticks.size() == 10)
                EndDialog(dialog, IDOK);
            return TRUE;
        }
        return ending_handler(dialog, message, wParam, lParam);
    };
    backend.then([&](platform::HeadlessBackend& b) {
        EXPECT_FALSE(IsWindowEnabled(owner));
        b.click(owner, {5, 5});
    });
    // Drops what the owner received while it was created, so the counts below cover only the time
    // of the dialog.
    record.messages.clear();
    const DWORD start = backend.clock();
    EXPECT_EQ(run(6), IDOK);
    ASSERT_EQ(dialog_ticks.size(), 10u);
    // The ticks come at exactly 30, 60 and so on to 300 ms after the start: the test compares for
    // equality because the headless clock does not depend on the machine's speed.
    for (std::size_t i = 0; i < dialog_ticks.size(); ++i)
        EXPECT_EQ(dialog_ticks[i], start + 30 * (i + 1));
    // The owner's 100 ms timer fires at 100, 200 and 300 ms, the last at the same moment as the
    // dialog's final tick.
    EXPECT_EQ(received(owner, {WM_TIMER}).size(), 3u);
    // The click was given in client coordinates and the cursor is kept in screen coordinates. Its
    // position proves that the click took place, so the missing WM_LBUTTONDOWN is due to the
    // disabled owner.
    POINT clicked{5, 5};
    ClientToScreen(owner, &clicked);
    const POINT cursor = backend.cursor_position();
    EXPECT_TRUE(cursor.x == clicked.x && cursor.y == clicked.y) << "the user clicked the owner";
    EXPECT_TRUE(received(owner, {WM_LBUTTONDOWN}).empty());
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(DialogTest, OwnerDrawnButtonsAskForDrawingAndCheckBoxesToggle) {
    std::vector<UINT> actions;
    COLORREF drawn = 0;
    log.handler = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> BOOL {
        if (message == WM_DRAWITEM) {
            auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
            EXPECT_EQ(item->CtlID, 104u);
            actions.push_back(item->itemAction);
            // WM_DRAWITEM also comes for changes of focus and selection; only a request for the
            // entire button is drawn and sampled here.
            if (item->itemAction == ODA_DRAWENTIRE) {
                const HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
                const HBRUSH old_brush = SelectObject(item->hDC, brush);
                SelectObject(item->hDC, GetStockObject(BLACK_PEN));
                Rectangle(item->hDC, item->rcItem.left, item->rcItem.top, item->rcItem.right,
                          item->rcItem.bottom);
                // A brush must not be deleted while a device context has it selected, so the old
                // one goes back first.
                SelectObject(item->hDC, old_brush);
                DeleteObject(brush);
                // The black pen covers only the outermost pixels, so (2, 2) shows the blue fill,
                // while the later step finds black at (0, 0).
                drawn = GetPixel(item->hDC, 2, 2);
            }
            return TRUE;
        }
        // The box starts checked, so the one click on it must clear it. The message still goes on
        // to ending_handler for its answer.
        if (message == WM_INITDIALOG)
            CheckDlgButton(dialog, 103, BST_CHECKED);
        return ending_handler(dialog, message, wParam, lParam);
    };
    backend.then([](platform::HeadlessBackend& b) {
        b.click_control(b.dialog(), 103);
        b.click_control(b.dialog(), 104);
    });
    // Starts as true, so the check for false after the dialog fails if the step that sets it never
    // runs.
    bool checked_at_ok = true;
    backend.then([&](platform::HeadlessBackend& b) {
        checked_at_ok = b.control_checked(b.dialog(), 103);
        EXPECT_EQ(b.pixel(b.control(b.dialog(), 104), 0, 0), RGB(0, 0, 0));
        b.press_enter();
    });
    EXPECT_EQ(run(2), IDOK);
    EXPECT_FALSE(checked_at_ok);
    EXPECT_EQ(drawn, RGB(0, 0, 255));
    ASSERT_FALSE(actions.empty());
    EXPECT_EQ(actions.front(), ODA_DRAWENTIRE);
    // The clicks on 103 and 104 reached the dialog as commands in their order and did not end it;
    // OK did.
    EXPECT_EQ(commands(), (std::vector<WPARAM>{103, 104, IDOK}));
}

TEST_F(DialogTest, ModalLoopsNestAndEachGivesBackItsOwner) {
    // The handler reads both handles before anything assigns them, so the test relies on a fresh
    // HWND being null.
    HWND outer;
    HWND inner;
    int inner_result = 0;
    int box_result = 0;
    log.handler = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> BOOL {
        if (message == WM_INITDIALOG && !outer)
            outer = dialog;
        // The line above has just set outer when the first dialog starts, so the comparison with
        // dialog keeps that dialog from being taken for the inner one too.
        if (message == WM_INITDIALOG && outer && outer != dialog)
            inner = dialog;
        // Both dialogs use the same procedure, and only the handle tells them apart. The inner
        // DialogBox runs its own loop inside this WM_COMMAND, so the outer handler does not return
        // until the inner dialog has ended.
        if (message == WM_COMMAND && wParam == 104 && dialog == outer) {
            inner_result =
                DialogBox(instance(), MAKEINTRESOURCE(6), dialog, logging_dialog_procedure);
            return TRUE;
        }
        // Returns without ending_handler, which would end the inner dialog with 102; it has to
        // survive its message box for the next step.
        if (message == WM_COMMAND && wParam == 102 && dialog == inner) {
            EXPECT_FALSE(IsWindowEnabled(outer));
            box_result =
                MessageBox(dialog, "Please enter a number", "Error", MB_OK | MB_ICONEXCLAMATION);
            return TRUE;
        }
        return ending_handler(dialog, message, wParam, lParam);
    };
    // From here each step acts on the innermost dialog: 104 opens Benchmark, Enter presses Go and
    // raises the box, one Escape ends Benchmark and the next ends Options.
    backend.then([](platform::HeadlessBackend& b) { b.click_control(b.dialog(), 104); });
    backend.then([](platform::HeadlessBackend& b) { b.press_enter(); });  // inner: Go, a box
    backend.then([&](platform::HeadlessBackend& b) {
        EXPECT_EQ(b.dialog(), inner);
        EXPECT_TRUE(IsWindowEnabled(inner)) << "the box has been answered";
        b.press_escape();
    });
    backend.then([&](platform::HeadlessBackend& b) {
        // With the inner dialog gone, its owner must be the current dialog again, enabled and
        // active, before the user goes on.
        EXPECT_EQ(b.dialog(), outer);
        EXPECT_TRUE(IsWindowEnabled(outer));
        EXPECT_EQ(GetActiveWindow(), outer);
        b.press_escape();
    });
    EXPECT_EQ(run(2), IDCANCEL);
    EXPECT_EQ(inner_result, IDCANCEL);
    // No answer was queued for the box, and the headless backend then answers an MB_OK box with
    // IDOK.
    EXPECT_EQ(box_result, IDOK);
    ASSERT_EQ(backend.message_boxes().size(), 1u);
    EXPECT_EQ(backend.message_boxes()[0].request.owner, inner);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_FALSE(IsWindow(inner));
}

TEST_F(DialogTest, ControlsAskTheirDialogForColours) {
    int ctlcolor = 0;
    log.handler = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> BOOL {
        // The high word tells the kind of control that asks. Counting edits alone gives 1, since
        // this template has one edit and it is drawn once.
        if (message == WM_CTLCOLOR && HIWORD(lParam) == CTLCOLOR_EDIT)
            ++ctlcolor;
        return ending_handler(dialog, message, wParam, lParam);
    };
    backend.then([](platform::HeadlessBackend& b) { b.press_escape(); });
    run(6);
    EXPECT_EQ(ctlcolor, 1);
}

TEST_F(DialogTest, MessageBoxesAreAnsweredFromTheScriptAndRecorded) {
    // One answer is queued for two boxes: the first takes IDNO and the second falls back on IDOK.
    backend.answer_message_box(IDNO);
    EXPECT_EQ(MessageBox(owner, "Replace?", "Morvel", MB_YESNO | MB_ICONEXCLAMATION), IDNO);
    EXPECT_EQ(MessageBox(owner, "Failed on timer allocation", "Morvel", MB_OK), IDOK);
    ASSERT_EQ(backend.message_boxes().size(), 2u);
    EXPECT_EQ(backend.message_boxes()[1].request.text, "Failed on timer allocation");
    EXPECT_EQ(backend.message_boxes()[1].request.owner, owner);
    EXPECT_EQ(backend.message_boxes()[0].request.type, MB_YESNO | MB_ICONEXCLAMATION);
    EXPECT_TRUE(IsWindowEnabled(owner));

    SetTimer(owner, 1, 100, nullptr);
    record.messages.clear();
    backend.then_wait(1000);  // timers run behind the open box before it is answered
    MessageBox(owner, "Please enter a number", "Error", MB_OK);
    // The box is open for the 1000 ms of the queued wait, which gives ten ticks of the 100 ms
    // timer.
    EXPECT_EQ(received(owner, {WM_TIMER}).size(), 10u);
}

// Puts a first text into the template's edit and, on OK, logs the length of what stands there as a
// WM_USER entry. That makes the moment of reading visible in the order of messages. The result 0
// leaves each message to the dialog's own handling.
UINT save_hook(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    dialog_log->messages.emplace_back(message, wParam);
    if (message == WM_INITDIALOG)
        SetDlgItemText(dialog, 101, "Glider");
    if (message == WM_COMMAND && wParam == IDOK) {
        char text[32];
        GetDlgItemText(dialog, 101, text, sizeof text);
        dialog_log->messages.emplace_back(WM_USER, static_cast<WPARAM>(std::strlen(text)));
    }
    return 0;
}

TEST_F(DialogTest, TheSaveHookSeesOkBeforeTheOverwritePromptAndADeclinedPromptKeepsTheDialog) {
    const std::filesystem::path existing =
        std::filesystem::temp_directory_path() / "platform_dialog_test.lif";
    // The temporary stream is closed at the end of the statement, so the file exists with its
    // content before the dialog looks for it.
    std::ofstream(existing) << "x";
    char file[80] = "";
    OPENFILENAME request;
    request.hwndOwner = owner;
    request.hInstance = instance();
    // Names and patterns alternate, each ended by a null, and an empty string ends the list: the
    // literal's own terminator supplies that last null. The dialog must find two filters in it.
    request.lpstrFilter = "Drovan files (*.lif)\0*.lif\0All Files (*.*)\0*.*\0";
    request.nFilterIndex = 1;
    request.lpstrFile = file;
    request.nMaxFile = sizeof file;
    request.lpstrTitle = "Save life pattern";
    request.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST |
                    OFN_NOREADONLYRETURN | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE | OFN_NOCHANGEDIR;
    request.lpfnHook = save_hook;
    request.lpTemplateName = MAKEINTRESOURCE(3);
    // The function in the answer runs while the dialog is open and before OK, so the hook reads
    // "Blinker", 7 characters, and not the 6 of the "Glider" it put in itself.
    backend.answer_file_dialog(
        {existing.string(), 1, [](platform::HeadlessBackend& b, HWND dialog) {
             b.set_control_text(dialog, 101, "Blinker");
         }});
    // Declining the overwrite brings the dialog back, and the empty second answer cancels it.
    // Hence two file dialogs but one message box.
    backend.answer_message_box(IDNO);
    backend.answer_file_dialog({});  // then cancel
    EXPECT_FALSE(GetSaveFileName(&request));
    ASSERT_EQ(backend.file_dialogs().size(), 2u);
    EXPECT_EQ(backend.file_dialogs()[0].title, "Save life pattern");
    ASSERT_EQ(backend.file_dialogs()[0].filters.size(), 2u);
    EXPECT_EQ(backend.file_dialogs()[0].filters[1].pattern, "*.*");
    ASSERT_EQ(backend.message_boxes().size(), 1u);
    EXPECT_NE(backend.message_boxes()[0].request.text.find("already exists"), std::string::npos);
    const std::vector<std::pair<UINT, WPARAM>> expected_start = {
        {WM_INITDIALOG, 0}, {WM_COMMAND, IDOK}, {WM_USER, 7}};
    std::vector<std::pair<UINT, WPARAM>> seen;
    // Keeps the start, the two buttons and the hook's own entries; edit notifications would
    // otherwise stand between them and upset the positions checked below.
    for (auto entry : log.messages) {
        const bool button =
            entry.first == WM_COMMAND && (entry.second == IDOK || entry.second == IDCANCEL);
        if (entry.first == WM_INITDIALOG || button || entry.first == WM_USER)
            seen.push_back(entry);
    }
    ASSERT_GE(seen.size(), 3u);
    // Only the message is compared, as the wParam of WM_INITDIALOG is of no interest here.
    EXPECT_EQ(seen[0].first, WM_INITDIALOG);
    EXPECT_EQ(seen[1], expected_start[1]);
    EXPECT_EQ(seen[2], expected_start[2]) << "the hook read the text typed into the template";
    // The last entry is the cancel of the second round, so the hook was still attached after the
    // declined prompt.
    EXPECT_EQ(seen.back().second, static_cast<WPARAM>(IDCANCEL));

    // The same request and file again, now with the overwrite accepted: the path is returned, and
    // nFileOffset is the index in it where the bare name starts.
    backend.answer_message_box(IDYES);
    backend.answer_file_dialog({existing.string(), 1, nullptr});
    ASSERT_TRUE(GetSaveFileName(&request));
    EXPECT_EQ(std::string(file), existing.string());
    EXPECT_EQ(std::string(file + request.nFileOffset), "platform_dialog_test.lif");
    std::filesystem::remove(existing);
}

// A global because the hook is a plain function. Tests that read it set it to 0 first, since it
// lasts from one test to the next.
int open_hook_inits = 0;
UINT open_hook(HWND, UINT message, WPARAM, LPARAM) {
    open_hook_inits += message == WM_INITDIALOG;
    return 0;
}

TEST_F(DialogTest, OpenChecksThatTheFileExistsAndMovesTheWorkingDirectoryToIt) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "platform_open_test";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "glider.lif") << "#P\n";
    // OFN_NOCHANGEDIR is not among the flags below, so a successful choice changes the directory
    // of the whole test process; it is put back at the end.
    const std::filesystem::path before = std::filesystem::current_path();
    char file[80] = "";
    OPENFILENAME request;
    request.hwndOwner = owner;
    request.lpstrFile = file;
    request.nMaxFile = sizeof file;
    request.lpstrInitialDir = folder.c_str();
    request.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_ENABLEHOOK;
    request.lpfnHook = open_hook;
    // The first name is refused because of OFN_FILEMUSTEXIST, and the second answer serves the
    // reopened dialog.
    backend.answer_file_dialog({"missing.lif", 1, nullptr});
    backend.answer_file_dialog({"glider.lif", 2, nullptr});
    open_hook_inits = 0;
    ASSERT_TRUE(GetOpenFileName(&request));
    // The dialog was shown twice, but to the hook it is one dialog: it is initialized once and
    // stays through the refusal.
    EXPECT_EQ(open_hook_inits, 1);
    // The answer was a bare name, which is resolved against the initial directory.
    EXPECT_EQ(std::filesystem::path(file), folder / "glider.lif");
    EXPECT_EQ(request.nFilterIndex, 2u);
    EXPECT_EQ(std::filesystem::current_path(), folder);
    ASSERT_EQ(backend.message_boxes().size(), 1u);
    EXPECT_NE(backend.message_boxes()[0].request.text.find("File not found"), std::string::npos);
    EXPECT_EQ(backend.file_dialogs()[0].initial_directory, folder.string());
    EXPECT_EQ(backend.file_dialogs()[1].file_name, "missing.lif") << "reopened with the last name";
    // The process has to leave the folder before it is removed, or its working directory would no
    // longer exist for later tests.
    std::filesystem::current_path(before);
    std::filesystem::remove_all(folder);
}

// A type that nothing else throws, so catching it shows that the hook's own exception came through
// the dialog unchanged.
struct HookFailure {};
UINT throwing_hook(HWND, UINT message, WPARAM, LPARAM) {
    if (message == WM_INITDIALOG)
        throw HookFailure{};
    return 0;
}

// The framework's exit handler leaves by an exception, so a hook may end a dialog that way: the
// dialog must not stay registered (its record lived on the unwound stack).
TEST_F(DialogTest, AFileDialogLeftByAnExceptionLeavesNothingBehind) {
    char file[80] = "";
    OPENFILENAME request;
    request.hwndOwner = owner;
    request.lpstrFile = file;
    request.nMaxFile = sizeof file;
    request.Flags = OFN_ENABLEHOOK;
    request.lpfnHook = throwing_hook;
    EXPECT_THROW(GetOpenFileName(&request), HookFailure);
    // Checked straight after the throw, before another dialog could hide an entry left behind.
    EXPECT_EQ(core().file_dialogs_running(), 0u);
    // A second dialog from the same request shows that the failed one does not get in the way. Its
    // file need not exist, as OFN_FILEMUSTEXIST is not set.
    request.lpfnHook = open_hook;
    open_hook_inits = 0;
    backend.answer_file_dialog({"/x.lif", 1, nullptr});
    EXPECT_TRUE(GetOpenFileName(&request));
    EXPECT_EQ(open_hook_inits, 1);
    EXPECT_EQ(core().file_dialogs_running(), 0u);
}

// The program shows the chosen path in its title and keeps its directory in its settings: a name
// given without a directory, with no initial directory, comes back as the full path.
TEST_F(DialogTest, AChosenNameWithoutDirectoryComesBackAsTheFullPath) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "platform_relative_test";
    std::filesystem::create_directories(folder);
    const std::filesystem::path before = std::filesystem::current_path();
    // With no initial directory in the request, the working directory is what the bare name is
    // resolved against.
    std::filesystem::current_path(folder);
    char file[80] = "";
    OPENFILENAME request;
    request.hwndOwner = owner;
    request.lpstrFile = file;
    request.nMaxFile = sizeof file;
    request.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
    // The folder "sub" does not exist, yet the path is accepted under OFN_PATHMUSTEXIST: "sub/.."
    // is taken out of the name, which leaves "pattern" in the current folder.
    backend.answer_file_dialog({"sub/../pattern", 1, nullptr});
    const BOOL chosen = GetSaveFileName(&request);
    // The clean-up comes before the assertion, because a failing ASSERT_TRUE leaves the function
    // at once and would leave later tests in this folder.
    std::filesystem::current_path(before);
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(std::string(file), (folder / "pattern").string());
    EXPECT_EQ(std::string(file + request.nFileOffset), "pattern");
}

// Paths here are often longer than the program's 80-byte buffer; choosing one must say so and let
// the user choose again, not end the dialog as if it had been cancelled.
TEST_F(DialogTest, APathLongerThanTheBufferIsReportedAndTheDialogStays) {
    const std::string folder = std::filesystem::temp_directory_path().string();
    // Fifteen characters and the terminator: "/x.lif" fits with its six, while the long name alone
    // has 29 with its slash.
    char file[16] = "";
    OPENFILENAME request;
    request.hwndOwner = owner;
    request.lpstrFile = file;
    request.nMaxFile = sizeof file;
    request.lpstrTitle = "Save life pattern";
    request.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
    backend.answer_file_dialog({folder + "/a-name-that-does-not-fit.lif", 1, nullptr});
    backend.answer_file_dialog({"/x.lif", 1, nullptr});
    ASSERT_TRUE(GetSaveFileName(&request));
    EXPECT_STREQ(file, "/x.lif");
    ASSERT_EQ(backend.message_boxes().size(), 1u);
    // The box takes its caption from the dialog's title, so the user can tell which request it
    // belongs to.
    EXPECT_EQ(backend.message_boxes()[0].request.caption, "Save life pattern");
    EXPECT_NE(backend.message_boxes()[0].request.text.find("too long"), std::string::npos);
    EXPECT_EQ(backend.file_dialogs().size(), 2u);
}

// Root may write any file: a file is read-only only to someone else. Ends the process when the
// change of user fails.
void become_an_ordinary_user() {
    constexpr uid_t nobody = 65534;
    // The order matters: the groups can be changed only while the process is still root, so the
    // user id goes last. For a process that is not root the first test is false and nothing is
    // changed.
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setresgid(nobody, nobody, nobody) != 0 ||
                           setresuid(nobody, nobody, nobody) != 0)) {
        std::fputs("cannot become an ordinary user\n", stderr);
        // A code that the test case itself never uses, so this failure can be told from a wrong
        // dialog result, which gives 1.
        _exit(100);
    }
}

// Each choice that the flags forbid is refused with its message and the dialog stays for the
// next choice (a writable file beside it, which is taken); without the flag the choice is taken.
TEST_F(DialogTest, FileDialogsRefuseWhatTheirFlagsForbidAndStay) {
    // The process id keeps this folder apart from that of another run, whose files may belong to a
    // different user.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("platform_refusal_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // Sets the mode whatever the umask is, so the ordinary user in the child process can enter the
    // folder and find its files.
    std::filesystem::permissions(folder, std::filesystem::perms(0755));
    std::ofstream(folder / "present.lif") << "#P\n";
    std::ofstream(folder / "locked.lif") << "#P\n";
    // Written out because the umask may have taken the write permission for others away; the
    // ordinary user must be able to write this file but not the locked one.
    chmod((folder / "present.lif").c_str(), 0666);
    chmod((folder / "locked.lif").c_str(), 0444);
    struct Case {
        const char* name;
        platform::FileDialogKind kind;
        DWORD flags;
        const char* chosen;
        const char* refusal;  // null: the first choice is taken
    };
    // The cases come mostly in pairs, with and without the flag, so a refusal is shown to depend
    // on the flag. The case "read_only_file_opened" shows that OFN_NOREADONLYRETURN does not
    // hinder opening a locked file.
    const Case cases[] = {
        {"missing_file", platform::FileDialogKind::open, OFN_FILEMUSTEXIST, "missing.lif",
         "File not found"},
        {"missing_file_allowed", platform::FileDialogKind::open, 0, "missing.lif", nullptr},
        {"missing_directory", platform::FileDialogKind::save, OFN_PATHMUSTEXIST, "nowhere/x.lif",
         "Path not found"},
        {"missing_directory_allowed", platform::FileDialogKind::save, 0, "nowhere/x.lif", nullptr},
        {"read_only_file", platform::FileDialogKind::save, OFN_NOREADONLYRETURN, "locked.lif",
         "This file exists and is read-only"},
        {"read_only_file_allowed", platform::FileDialogKind::save, 0, "locked.lif", nullptr},
        {"read_only_file_opened", platform::FileDialogKind::open, OFN_NOREADONLYRETURN,
         "locked.lif", nullptr},
        {"writable_file", platform::FileDialogKind::save, OFN_NOREADONLYRETURN | OFN_PATHMUSTEXIST,
         "present.lif", nullptr},
    };
    // In a child process as an ordinary user; the exit status tells how the dialog went.
    const auto run = [&](const Case& c) {
        // Done in the child only: the change of user cannot be undone, and the parent still needs
        // its rights to remove the folder.
        become_an_ordinary_user();
        char file[256] = "";
        OPENFILENAME request;
        request.hwndOwner = owner;
        request.lpstrFile = file;
        request.nMaxFile = sizeof file;
        request.lpstrInitialDir = folder.c_str();
        request.Flags = c.flags | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
        backend.answer_file_dialog({c.chosen, 1, nullptr});
        // Reached only after a refusal. When the first choice is taken this answer stays unused,
        // and it goes away with the child, so it cannot leak into the next case.
        backend.answer_file_dialog({"present.lif", 1, nullptr});
        const BOOL taken = c.kind == platform::FileDialogKind::open ? GetOpenFileName(&request)
                                                                    : GetSaveFileName(&request);
        const std::filesystem::path expected = folder / (c.refusal ? "present.lif" : c.chosen);
        const auto& boxes = backend.message_boxes();
        // A refusal must bring exactly one box whose text starts with the full path, a line break
        // and the reason. A choice that is taken must bring none.
        const bool refused_right =
            c.refusal ? boxes.size() == 1 && boxes[0].request.text.starts_with(
                                                 (folder / c.chosen).string() + "\n" + c.refusal)
                      : boxes.empty();
        // The death test shows the child's error output when the exit code is wrong, so these
        // lines tell what the dialog did.
        for (const auto& box : boxes)
            std::fprintf(stderr, "message: %s\n", box.request.text.c_str());
        std::fprintf(stderr, "taken: %d, file: %s\n", taken, file);
        // Leaves at once without running destructors or exit handlers, which belong to the
        // parent's copy of the test.
        _exit(taken && expected == file && refused_right ? 0 : 1);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Runs the case in a child process and checks its exit code; the empty pattern accepts any
        // error output.
        EXPECT_EXIT(run(c), ::testing::ExitedWithCode(0), "");
    }
    std::filesystem::remove_all(folder);
}

TEST_F(DialogTest, ChooseColorReadsAndWritesBackTheSixteenCustomColours) {
    // The table goes both ways: entry 0 must reach the chooser and entry 15 must come back from
    // its answer. The program's array is written in place.
    COLORREF custom[16] = {};
    custom[0] = RGB(255, 0, 0);
    std::array<COLORREF, 16> defined{};
    defined[15] = RGB(1, 2, 3);
    backend.answer_color_chooser({RGB(0, 255, 0), defined});
    CHOOSECOLOR request;
    request.hwndOwner = owner;
    request.rgbResult = RGB(9, 9, 9);
    request.lpCustColors = custom;
    // CC_RGBINIT makes rgbResult the colour that the chooser starts with; the test finds it in the
    // recorded request.
    request.Flags = CC_RGBINIT;
    ASSERT_TRUE(ChooseColor(&request));
    EXPECT_EQ(request.rgbResult, RGB(0, 255, 0));
    EXPECT_EQ(custom[15], RGB(1, 2, 3));
    EXPECT_EQ(backend.color_choosers()[0].initial, RGB(9, 9, 9));
    EXPECT_EQ(backend.color_choosers()[0].custom_colors[0], RGB(255, 0, 0));
    EXPECT_FALSE(ChooseColor(&request)) << "no answer queued: cancel";
    // A cancelled chooser leaves the result of the call before it untouched.
    EXPECT_EQ(request.rgbResult, RGB(0, 255, 0));
}

// Only its address is compared; it is never called here.
void ctl3d_stub() {}

TEST_F(DialogTest, LibrariesMayBeAbsentAndHelpRequestsAreRecorded) {
    // LoadLibrary reports failure by a value of 32 or less and not by null alone, so the
    // comparisons are with 32.
    EXPECT_LE(LoadLibrary("ctl3dv2.dll").value(), 32);
    core().register_library("ctl3dv2.dll", {{"Ctl3dRegister", ctl3d_stub}});
    // Registered in small letters and loaded in capitals: library names are compared without
    // regard to case.
    const HINSTANCE library = LoadLibrary("CTL3DV2.DLL");
    EXPECT_GT(library.value(), 32);
    EXPECT_EQ(GetProcAddress(library, "Ctl3dRegister"), ctl3d_stub);
    // An entry that the library was not registered with gives null, which lets a program probe for
    // it before a call.
    EXPECT_EQ(GetProcAddress(library, "Ctl3dUnregister"), nullptr);
    FreeLibrary(library);
    EXPECT_TRUE(WinHelp(owner, "morvel.hlp", HELP_INDEX, 0));
    ASSERT_EQ(backend.help_requests().size(), 1u);
    EXPECT_EQ(backend.help_requests()[0].command, HELP_INDEX);
}

}  // namespace
}  // namespace platform_test
