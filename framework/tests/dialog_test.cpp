/*
 * Runs modal and modeless dialogs on a headless window system and checks how a box is tied to its
 * object, how OK asks the controls, how commands reach a message map, and how nested and failed
 * dialogs end. The steps are queued first and run inside execute() or the message loop. An object
 * waits in pending_dialog until its box's first message, then moves to the dialog_bindings list.
 * Dialogs and controls write to a shared log, which shows the order of events and also which
 * controls were never asked.
 */
#include "framework/dialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/color_button.h"
#include "framework/framework_state.h"
#include "framework/number_edit.h"
#include "framework/text_edit.h"
#include "framework_fixture.h"

namespace morvel {
namespace {

using platform::HeadlessBackend;
using testing_support::FrameworkTest;
using Log = std::vector<std::string>;

// A control object with no window that refuses OK when asked to.
class RefusingControl : public WindowObject {
  public:
    RefusingControl(Dialog* dialog, Log& shared_log, bool refuses)
        : WindowObject(dialog), log(shared_log), refuse(refuses) {}
    void create() override {}
    // Each question is logged whatever the answer, so a missing entry proves that an earlier
    // refusal, or Cancel, kept it from being asked.
    BOOL can_close() override {
        log.push_back("refusing control asked");
        return refuse ? FALSE : TRUE;
    }
    Log& log;
    bool refuse;
};

// Uses control id 101 like the outer dialog, but with the range 1 to 1000. The range in a refusal
// message thus tells which dialog's field was asked.
class NestedDialog : public Dialog {
  public:
    NestedDialog(WindowObject* parent_object, Log& shared_log)
        : Dialog(parent_object, testing_support::nested_dialog), log(shared_log) {}
    void setup_window() override {
        speed = new NumberEdit(this, 101, 32, number_at_least_min | number_at_most_max, 1, 1000);
    }
    void closing(int id) override {
        // The field is still readable at this point; closing with OK on 7 logs "nested closing 1
        // 7".
        log.push_back("nested closing " + std::to_string(id) + " " +
                      std::to_string(speed->get_value()));
    }
    NumberEdit* speed = nullptr;
    Log& log;
};

// Like the Options dialog: a number field, a text field, two colour buttons and an Edit button
// that opens a nested dialog.
class ControlsDialog : public Dialog {
  public:
    ControlsDialog(WindowObject* parent_object, Log& shared_log, bool extra_control_refuses = false)
        : Dialog(parent_object, testing_support::controls_dialog),
          log(shared_log),
          refuses(extra_control_refuses) {}

    LONG dispatch(UINT message, WPARAM wParam, LPARAM lParam) override {
        return dispatch_map(message_map, message, wParam, lParam);
    }
    // The order of creation matters: OK asks the newest control first, so the number field made
    // last comes before the others.
    void setup_window() override {
        log.push_back("setup_window");
        new RefusingControl(this, log, refuses);  // the oldest: asked last
        text = new TextEdit(this, 102, "23", 10);
        cell = new ColorButton(this, 104, RGB(255, 0, 0));
        background = new ColorButton(this, 105, RGB(0, 0, 0));
        delay = new NumberEdit(this, 101, 10, number_at_least_min | number_at_most_max, 0, 10000);
    }
    void closing(int id) override { log.push_back("closing " + std::to_string(id)); }
    // Runs as a command handler of the outer dialog and returns only when the nested box has
    // closed. The nested object lives on the stack and leaves the outer one's children at the end
    // of this function.
    void open_nested() {
        log.push_back("open nested");
        NestedDialog nested(this, log);
        nested_result = nested.execute();
    }

    Log& log;
    bool refuses;
    TextEdit* text = nullptr;
    ColorButton* cell = nullptr;
    ColorButton* background = nullptr;
    NumberEdit* delay = nullptr;
    // Empty until a nested dialog has ended, so "never opened" differs from every result.
    std::optional<int> nested_result;

    static const MessageMapEntry<ControlsDialog> message_map[];
};

using ControlsEntry = MessageMapEntry<ControlsDialog>;
// Ties the Edit button's id to its handler. The end entry closes the table, and the assertion
// below checks its form at compile time.
constexpr ControlsEntry ControlsDialog::message_map[] = {
    ControlsEntry::on_command<&ControlsDialog::open_nested>(108),
    ControlsEntry::end(),
};
static_assert(is_well_formed_map(ControlsDialog::message_map));

// Like the Benchmark dialog: its default button is Go (102), handled by its map.
class GoDialog : public Dialog {
  public:
    GoDialog(Log& shared_log) : Dialog(nullptr, testing_support::go_dialog), log(shared_log) {}
    LONG dispatch(UINT message, WPARAM wParam, LPARAM lParam) override {
        return dispatch_map(message_map, message, wParam, lParam);
    }
    // The handler does not close the box, so a test must still cancel it.
    void go() { log.push_back("go"); }
    void closing(int id) override { log.push_back("closing " + std::to_string(id)); }
    Log& log;
    static const MessageMapEntry<GoDialog> message_map[];
};

using GoEntry = MessageMapEntry<GoDialog>;
constexpr GoEntry GoDialog::message_map[] = {
    GoEntry::on_command<&GoDialog::go>(102),
    GoEntry::end(),
};
static_assert(is_well_formed_map(GoDialog::message_map));

class DialogTest : public FrameworkTest {
  protected:
    // Walks the list from its newest entry; a nested dialog adds one and a closed dialog leaves
    // none of its own.
    std::size_t binding_count() const {
        std::size_t count = 0;
        for (auto* node = dialog_bindings.get(); node != nullptr; node = node->next.get()) {
            ++count;
        }
        return count;
    }
    std::vector<std::string> message_texts() const {
        std::vector<std::string> texts;
        for (const auto& shown : backend.message_boxes()) {
            texts.push_back(shown.request.text);
        }
        return texts;
    }
    Log log;
};

TEST_F(DialogTest, BindsAtTheFirstMessageAndUnbindsWhenDestroyed) {
    ControlsDialog dialog(nullptr, log);
    script({[&](HeadlessBackend& b) {
        ASSERT_EQ(binding_count(), 1u);
        EXPECT_EQ(dialog_bindings->hwnd, b.dialog());
        EXPECT_EQ(dialog_bindings->dialog, &dialog);
        EXPECT_EQ(dialog.hwnd, b.dialog());
        // Once the box is bound, the pending pointer is free for the next dialog.
        EXPECT_EQ(pending_dialog, nullptr);
        EXPECT_EQ(b.control_text(b.dialog(), 101), "10");
        EXPECT_EQ(b.control_text(b.dialog(), 102), "23");
        b.press_escape();
    }});
    EXPECT_EQ(dialog.execute(), IDCANCEL);
    // The 2 is IDCANCEL. No control was asked, since only OK puts the question.
    EXPECT_EQ(log, (Log{"setup_window", "closing 2"}));
    EXPECT_EQ(binding_count(), 0u);
    EXPECT_TRUE(backend.message_boxes().empty());
}

TEST_F(DialogTest, OkClosesWhenEveryControlAccepts) {
    ControlsDialog dialog(nullptr, log);
    // Enter presses the default button, which is OK in this template.
    script({[](HeadlessBackend& b) { b.press_enter(); }});
    EXPECT_EQ(dialog.execute(), IDOK);
    EXPECT_EQ(log, (Log{"setup_window", "refusing control asked", "closing 1"}));
}

TEST_F(DialogTest, TheFirstRefusingControlStopsOkWithItsMessageAndSelectsItsField) {
    ControlsDialog dialog(nullptr, log, /*extra_control_refuses=*/true);
    script({[](HeadlessBackend& b) {
        // One above the upper limit of 10000.
        b.set_control_text(b.dialog(), 101, "10001");
        b.press_enter();
    }});
    script({[&](HeadlessBackend& b) {
        const HWND field = b.control(b.dialog(), 101);
        EXPECT_EQ(GetFocus(), field);
        const auto& edit = session.core().window(field)->control;
        EXPECT_EQ(edit.selection_start, 0);
        // The selection ends at 5, the length of "10001", so the whole entry is marked for
        // retyping.
        EXPECT_EQ(edit.selection_end, 5);
        b.click_control(b.dialog(), 2);  // Cancel: no test at all
    }});
    EXPECT_EQ(dialog.execute(), IDCANCEL);
    // The number field is the newest control, so it is asked first and the other never is.
    EXPECT_EQ(log, (Log{"setup_window", "closing 2"}));
    ASSERT_EQ(backend.message_boxes().size(), 1u);
    const auto& shown = backend.message_boxes().front().request;
    EXPECT_EQ(shown.text, "Please enter a number between 0 and 10000");
    EXPECT_EQ(shown.caption, "Error");
    EXPECT_EQ(shown.type, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(shown.owner, dialog.hwnd);
}

TEST_F(DialogTest, AnOlderControlIsAskedWhenTheNewerOnesAccept) {
    ControlsDialog dialog(nullptr, log, /*extra_control_refuses=*/true);
    // The number field holds 10 and accepts, so the question goes on to the oldest control. That
    // one refuses without a message box.
    script({[](HeadlessBackend& b) { b.press_enter(); }});
    // The refusal left the box open, so it takes Escape to end the run.
    script({[](HeadlessBackend& b) { b.press_escape(); }});
    EXPECT_EQ(dialog.execute(), IDCANCEL);
    EXPECT_EQ(log, (Log{"setup_window", "refusing control asked", "closing 2"}));
    EXPECT_TRUE(backend.message_boxes().empty());
}

TEST_F(DialogTest, EnterSendsTheDefaultButtonsIdToTheMapNotOk) {
    GoDialog dialog(log);
    script({[](HeadlessBackend& b) { b.press_enter(); }});
    script({[](HeadlessBackend& b) { b.click_control(b.dialog(), 2); }});
    EXPECT_EQ(dialog.execute(), IDCANCEL);
    // There is no "closing 1": Enter arrived as command 102 and went to the map.
    EXPECT_EQ(log, (Log{"go", "closing 2"}));
}

TEST_F(DialogTest, ANestedDialogBindsToItsOwnObjectAndTheOuterOneWorksAfterIt) {
    ControlsDialog outer(nullptr, log);
    HWND outer_box;
    script({[&](HeadlessBackend& b) {
        outer_box = b.dialog();
        // The nested dialog opens from this click, so the next step already runs with the inner
        // box in front.
        b.click_control(outer_box, 108);
    }});
    script({[&](HeadlessBackend& b) {
        const HWND inner_box = b.dialog();
        EXPECT_NE(inner_box, outer_box);
        // Both boxes are bound at once, the inner one at the head of the list and the outer one
        // behind it.
        ASSERT_EQ(binding_count(), 2u);
        EXPECT_EQ(dialog_bindings->hwnd, inner_box);
        EXPECT_EQ(dialog_bindings->next->dialog, &outer);
        EXPECT_EQ(b.control_text(inner_box, 101), "32");
        // Too high for the inner range of 1 to 1000 but fine for the outer one, so a refusal must
        // come from the inner field.
        b.set_control_text(inner_box, 101, "1001");
        b.press_enter();  // refused: only the inner dialog's field is asked
    }});
    script({[](HeadlessBackend& b) {
        b.set_control_text(b.dialog(), 101, "7");
        // 7 is within the range, so the inner box closes and open_nested() stores IDOK.
        b.press_enter();
    }});
    script({[&](HeadlessBackend& b) {
        EXPECT_EQ(b.dialog(), outer_box);
        EXPECT_EQ(binding_count(), 1u);
        // Only a colour is answered, without custom colours. The changed button shows that the
        // outer controls still work.
        b.answer_color_chooser({RGB(1, 2, 3), std::nullopt});
        b.click_control(outer_box, 104);
    }});
    script({[&](HeadlessBackend& b) {
        EXPECT_EQ(outer.cell->get_color(), RGB(1, 2, 3));
        // Not a number at all, which gives the shorter message without the limits.
        b.set_control_text(outer_box, 101, "x");
        b.press_enter();
    }});
    script({[](HeadlessBackend& b) { b.press_escape(); }});

    EXPECT_EQ(outer.execute(), IDCANCEL);
    EXPECT_EQ(outer.nested_result, IDOK);
    EXPECT_EQ(message_texts(), (std::vector<std::string>{"Please enter a number between 1 and 1000",
                                                         "Please enter a number"}));
    EXPECT_EQ(log, (Log{"setup_window", "open nested", "nested closing 1 7", "closing 2"}));
    // The nested object has left the outer one's children: the five controls remain.
    int children = 0;
    for (WindowObject* child = outer.first_child; child != nullptr; child = child->next_sibling) {
        ++children;
    }
    // The refusing control, the text field, two colour buttons and the number field.
    EXPECT_EQ(children, 5);
}

TEST_F(DialogTest, AStackDialogLeavesItsParentsOtherChildren) {
    Log window_log;
    // It is never run, so setup_window() adds no controls and its list of children starts empty.
    auto* parent = new ControlsDialog(nullptr, window_log);  // any object will do as parent
    auto* older = new RefusingControl(parent, window_log, false);
    {
        ControlsDialog child(parent, log);
        // A new child goes to the front of its parent's list.
        EXPECT_EQ(parent->first_child, &child);
    }
    EXPECT_EQ(parent->first_child, older);
    // The link back to the destroyed dialog is cleared too, so the older child is first in the
    // list again.
    EXPECT_EQ(older->prev_sibling, nullptr);
    delete parent;
}

TEST_F(DialogTest, AModelessDialogEndsByDeletingItself) {
    class Modeless : public GoDialog {
      public:
        Modeless(Log& shared_log) : GoDialog(shared_log) {}
        ~Modeless() override { log.push_back("deleted"); }
    };
    // Made with new because the object deletes itself when its box closes; the pointer must not be
    // used after the loop below.
    auto* dialog = new Modeless(log);
    dialog->create();
    ASSERT_TRUE(IsWindow(dialog->hwnd));
    // The handle is copied now, as the object that holds it is gone by the time it is checked.
    const HWND box = dialog->hwnd;
    EXPECT_EQ(dialog->modal, 0);
    // The program's loop does no dialog keyboard handling, so the user clicks Exit.
    script({[box](HeadlessBackend& b) { b.click_control(box, 2); }});
    // Closing this dialog does not end the program, so the loop stops only when the run stalls,
    // which would otherwise fail the test.
    backend.expect_stall();
    application->message_loop();  // until the run stalls with nothing left to do
    EXPECT_EQ(log, (Log{"closing 2", "deleted"}));
    EXPECT_FALSE(IsWindow(box));
    EXPECT_EQ(binding_count(), 0u);
}

TEST_F(DialogTest, AModelessDialogThatCannotBeCreatedEndsTheProgramWithZero) {
    class Missing : public Dialog {
      public:
        Missing() : Dialog(nullptr, testing_support::missing_dialog) {}
    };
    // The test keeps ownership here, because a dialog that never got a box has no closing at which
    // to delete itself.
    auto dialog = std::make_unique<Missing>();
    try {
        // The fixture's exit handler turns the end of the program into an exception, so control
        // leaves create() that way.
        dialog->create();
        FAIL() << "create() returned without a dialog box";
    } catch (const testing_support::ProgramExit& exit) {
        EXPECT_EQ(exit.status, 0);
    }
    // Destroyed before the check, which is about the pointer that remains once the object is gone.
    dialog.reset();
    EXPECT_EQ(pending_dialog, nullptr);  // no pointer to the ended object is left behind
}

TEST_F(DialogTest, AMessageForAnUnboundDialogWithNothingPendingIsNotHandled) {
    // The handle belongs to no bound dialog and no object is waiting, so even WM_INITDIALOG
    // creates no binding.
    EXPECT_EQ(dialog_proc(HWND{1234}, WM_INITDIALOG, 0, 0), FALSE);
    EXPECT_EQ(binding_count(), 0u);
}

TEST_F(DialogTest, AMissingTemplateGivesMinusOneAndLeavesNothingPending) {
    class Missing : public Dialog {
      public:
        Missing() : Dialog(nullptr, testing_support::missing_dialog) {}
    } dialog;
    // A modal dialog reports a missing template through its result, while create() ends the
    // program.
    EXPECT_EQ(dialog.execute(), -1);
    EXPECT_EQ(pending_dialog, nullptr);
}

TEST_F(DialogTest, EnableDialogItemGraysAControlWithoutObject) {
    GoDialog dialog(log);
    script({[](HeadlessBackend& b) {
        // The button is addressed by box and id alone, since GoDialog makes no control object for
        // 102.
        enable_dialog_item(b.dialog(), 102, FALSE);
        EXPECT_FALSE(b.control_enabled(b.dialog(), 102));
        enable_dialog_item(b.dialog(), 102, TRUE);
        EXPECT_TRUE(b.control_enabled(b.dialog(), 102));
        b.press_escape();
    }});
    EXPECT_EQ(dialog.execute(), IDCANCEL);
}

}  // namespace
}  // namespace morvel
