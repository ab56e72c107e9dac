/*
 * Checks how a colour button paints itself, opens the colour chooser on a click and takes over the
 * answer. Each test queues its steps first; they run inside execute(), one per idle moment with no
 * chooser open. A click therefore ends its step, and the step after it sees the result. The custom
 * colours are global and shared by both buttons.
 */
#include "framework/color_button.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "framework/choose_color.h"
#include "framework/framework_state.h"
#include "framework_fixture.h"

namespace morvel {
namespace {

using platform::HeadlessBackend;
using testing_support::FrameworkTest;

constexpr COLORREF red = RGB(255, 0, 0);
constexpr COLORREF black = RGB(0, 0, 0);

// Counts the whole-button drawings that reach it.
class CountingColorButton : public ColorButton {
  public:
    using ColorButton::ColorButton;
    LRESULT window_proc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // The message is tested first because lParam points to a DRAWITEMSTRUCT only for
        // WM_DRAWITEM. Drawings for a focus or selection change alone are not counted.
        if (message == WM_DRAWITEM &&
            reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->itemAction == ODA_DRAWENTIRE) {
            ++drawings;
        }
        return ColorButton::window_proc(message, wParam, lParam);
    }
    int drawings = 0;
};

// The two colour buttons of the controls template: 104 red, 105 blue.
class ColorDialog : public Dialog {
  public:
    ColorDialog() : Dialog(nullptr, testing_support::controls_dialog) {}
    void setup_window() override {
        cell = new CountingColorButton(this, 104, red);
        background = new CountingColorButton(this, 105, RGB(0, 0, 255));
    }
    // The button objects outlive the box: tests still read their colours after execute() has
    // returned.
    CountingColorButton* cell = nullptr;
    CountingColorButton* background = nullptr;
};

class ColorButtonTest : public FrameworkTest {
  protected:
    RECT client(HWND window) {
        RECT rect{};
        GetClientRect(window, &rect);
        return rect;
    }
    // The outline is black, the inside the button's colour.
    void expect_drawn(HeadlessBackend& b, HWND button, COLORREF inside) {
        const RECT r = client(button);
        // A side of at least 3 pixels leaves an inside: with width 3, columns 0 and 2 are outline
        // and column 1 is colour.
        ASSERT_GT(r.right, 2);
        ASSERT_GT(r.bottom, 2);
        EXPECT_EQ(b.pixel(button, 0, 0), black);
        EXPECT_EQ(b.pixel(button, r.right - 1, r.bottom - 1), black);
        EXPECT_EQ(b.pixel(button, r.right - 1, 0), black);
        EXPECT_EQ(b.pixel(button, 1, 1), inside);
        EXPECT_EQ(b.pixel(button, r.right / 2, r.bottom / 2), inside);
        EXPECT_EQ(b.pixel(button, r.right - 2, r.bottom - 2), inside);
    }
    ColorDialog dialog;
};

TEST_F(ColorButtonTest, DrawsItsColourInABlackOutline) {
    script({[&](HeadlessBackend& b) {
        expect_drawn(b, b.control(b.dialog(), 104), red);
        expect_drawn(b, b.control(b.dialog(), 105), RGB(0, 0, 255));
        b.press_escape();
    }});
    EXPECT_EQ(dialog.execute(), IDCANCEL);
}

TEST_F(ColorButtonTest, ACancelledChooserKeepsTheColourAndDrawsNothing) {
    int drawings_before = 0;
    script({[&](HeadlessBackend& b) {
        // The first painting has already been counted by now, so the test compares with this
        // number and not with zero.
        drawings_before = dialog.cell->drawings;
        EXPECT_GT(drawings_before, 0);
        // No answer is queued for the chooser, so it counts as cancelled.
        b.click_control(b.dialog(), 104);
    }});
    script({[&](HeadlessBackend& b) {
        EXPECT_EQ(dialog.cell->get_color(), red);
        EXPECT_EQ(dialog.cell->drawings, drawings_before);
        b.press_escape();
    }});
    EXPECT_EQ(dialog.execute(), IDCANCEL);
    ASSERT_EQ(backend.color_choosers().size(), 1u);
    const platform::ColorChooserRequest& request = backend.color_choosers().front();
    // The dialog box owns the chooser, not the button that was clicked.
    EXPECT_EQ(request.owner, dialog.hwnd);
    EXPECT_EQ(request.initial, red);
    EXPECT_EQ(request.flags, CC_RGBINIT);
}

TEST_F(ColorButtonTest, AChosenColourIsDrawnAndCustomColoursPassToTheOtherButton) {
    // Starts from the current custom colours and changes only the last slot, so a change there can
    // be traced to the chooser's answer.
    std::array<COLORREF, 16> defined = custom_colors;
    defined[15] = RGB(10, 20, 30);
    backend.answer_color_chooser({RGB(0, 128, 0), defined});
    int drawings_before = 0;
    script({[&](HeadlessBackend& b) {
        drawings_before = dialog.cell->drawings;
        b.click_control(b.dialog(), 104);
    }});
    script({[&](HeadlessBackend& b) {
        EXPECT_EQ(dialog.cell->get_color(), RGB(0, 128, 0));
        EXPECT_GT(dialog.cell->drawings, drawings_before);
        expect_drawn(b, b.control(b.dialog(), 104), RGB(0, 128, 0));
        b.click_control(b.dialog(), 105);  // cancelled
    }});
    // A step of its own, so Escape is pressed only after the second chooser has closed.
    script({[](HeadlessBackend& b) { b.press_escape(); }});
    EXPECT_EQ(dialog.execute(), IDCANCEL);

    ASSERT_EQ(backend.color_choosers().size(), 2u);
    // The second request comes from the other button, yet slot 15 holds the colour defined through
    // the first one.
    EXPECT_EQ(backend.color_choosers()[1].custom_colors[15], RGB(10, 20, 30));
    // The second chooser was cancelled, which leaves both the custom colours and the blue of its
    // button as they were.
    EXPECT_EQ(custom_colors[15], RGB(10, 20, 30));
    EXPECT_EQ(dialog.background->get_color(), RGB(0, 0, 255));
}

}  // namespace
}  // namespace morvel
