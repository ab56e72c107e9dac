#include "framework/text_edit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework_fixture.h"

namespace morvel {
namespace {

using platform::HeadlessBackend;
using testing_support::FrameworkTest;

// One text field of length 10 (9 characters) on the nested template, as edit 101.
class TextDialog : public Dialog {
  public:
    explicit TextDialog(const char* initial)
        : Dialog(nullptr, testing_support::nested_dialog), initial_text(initial) {}
    // The field looks up its control when constructed, so it has to wait until the dialog's window
    // exists. The dialog, as its parent, deletes it.
    void setup_window() override { field = new TextEdit(this, 101, initial_text, 10); }
    const char* initial_text;
    TextEdit* field = nullptr;
};

class TextEditTest : public FrameworkTest {
  protected:
    using BoxStep = std::function<void(HeadlessBackend&, HWND dialog_box)>;
    // Runs the dialog with the scripted steps, one per idle moment, then closes it.
    void run(TextDialog& dialog, const std::vector<BoxStep>& box_steps) {
        for (const BoxStep& step : box_steps) {
            // The box is looked up when the step runs, because there is no dialog yet while the
            // script is being filled.
            script({[step](HeadlessBackend& b) { step(b, b.dialog()); }});
        }
        // Escape has to be queued last: it ends execute() and gives the IDCANCEL expected below.
        script({[](HeadlessBackend& b) { b.press_escape(); }});
        EXPECT_EQ(dialog.execute(), IDCANCEL);
    }
};

TEST_F(TextEditTest, TypingStopsAtMaxLengthLessOneAndGetTextReturnsAtMostThat) {
    TextDialog dialog("");
    run(dialog, {[](HeadlessBackend& b, HWND box) {
                     SetFocus(b.control(box, 101));
                     b.type_text("abcdefghijkl");
                 },
                 [&](HeadlessBackend& b, HWND box) {
                     EXPECT_EQ(b.control_text(box, 101), "abcdefghi");
                     char buffer[32];
                     EXPECT_EQ(dialog.field->get_text(buffer), 9);
                     EXPECT_STREQ(buffer, "abcdefghi");
                 }});
}

// The typing limit does not apply to text set by code, so all 13 characters show. Reading cuts
// them: min(32, 10) leaves 9 characters and a terminator, min(4, 10) leaves 3.
TEST_F(TextEditTest, ALongerInitialTextIsShownWholeAndReadBackCut) {
    TextDialog dialog("0123456789ABC");
    run(dialog, {[&](HeadlessBackend& b, HWND box) {
            EXPECT_EQ(b.control_text(box, 101), "0123456789ABC");
            char buffer[32];
            EXPECT_EQ(dialog.field->get_text(buffer), 9);
            EXPECT_STREQ(buffer, "012345678");
            char small[4];
            EXPECT_EQ(dialog.field->get_text(small), 3);
            EXPECT_STREQ(small, "012");
        }});
}

// "abcd" with CR and LF takes 6 of the 9 places, so only "efg" of the second text fits.
TEST_F(TextEditTest, AppendTextAddsAtTheEndAndCutsWhatDoesNotFit) {
    TextDialog dialog("ab");
    run(dialog, {[&](HeadlessBackend& b, HWND box) {
            dialog.field->append_text("cd\r\n");
            EXPECT_EQ(b.control_text(box, 101), "abcd\r\n");
            dialog.field->append_text("efghij");
            EXPECT_EQ(b.control_text(box, 101), "abcd\r\nefg");
        }});
}

}  // namespace
}  // namespace morvel
