// One dialog with a number field, a text field and a colour button, run end to end in real Qt
// widgets: the user types, presses OK, reads and dismisses the refusal, corrects the field, picks
// a colour in the chooser and presses OK again.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QColorDialog>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <memory>
#include <string>

#include "framework/application.h"
#include "framework/color_button.h"
#include "framework/dialog.h"
#include "framework/framework_state.h"
#include "framework/number_edit.h"
#include "framework/text_edit.h"
#include "platform/platform_state.h"
#include "platform/program.h"
#include "platform/qt/qt_backend.h"
#include "platform/windows_api.h"
#include "scripted_qt_steps.h"
#include "test_application.h"
#include "test_resources.h"

namespace morvel {
namespace {

// Copies the values of its controls into plain members when OK closes it, so the test can compare
// them once execute() has returned.
class OptionsLikeDialog : public Dialog {
  public:
    OptionsLikeDialog() : Dialog(nullptr, testing_support::controls_dialog) {}
    void setup_window() override {
        rule = new TextEdit(this, 102, "23", 10);
        cell = new ColorButton(this, 104, RGB(255, 0, 0));
        // Both limits are checked: 0 to 10000 is accepted, which makes the 20000 typed first a
        // refusal and the later 250 a valid entry.
        delay = new NumberEdit(this, 101, 10, number_at_least_min | number_at_most_max, 0, 10000);
    }
    void closing(int id) override {
        // On any other id the members keep their starting values.
        if (id != IDOK) {
            return;
        }
        // The same size as the limit given to the text field: nine characters and the closing
        // zero.
        char text[10];
        rule->get_text(text);
        rule_text = text;
        delay_value = delay->get_value();
        cell_color = cell->get_color();
    }
    TextEdit* rule = nullptr;
    ColorButton* cell = nullptr;
    NumberEdit* delay = nullptr;
    std::string rule_text;
    // Outside the field's range, so it cannot be mistaken for a value read from the field.
    long delay_value = -1;
    COLORREF cell_color = 0;
};

class FrameworkQtTest : public ::testing::Test {
  protected:
    // The globals are reset before the session exists, and the instance handle is set before the
    // application is built.
    FrameworkQtTest() {
        platform::reset_platform_globals();
        reset_framework_globals();
        session = std::make_unique<platform::Session>(backend, testing_support::test_resources());
        instance_handle = session->instance();
        application = std::make_unique<testing_support::TestApplication>("Morvel");
    }
    ~FrameworkQtTest() override {
        // Released by hand, application before session, so that both are gone when the globals are
        // reset.
        application.reset();
        session.reset();
        reset_framework_globals();
        platform::reset_platform_globals();
    }

    // Looked up afresh on each call, since the steps start before the box exists and must cope
    // with a null handle.
    HWND box() { return session->core().modal_dialog(); }
    QWidget* item(int id) { return backend.widget_of(GetDlgItem(box(), id)); }
    // Gives null when the widget is not a line edit, which the first step uses to see whether the
    // fields are ready.
    QLineEdit* edit(int id) { return qobject_cast<QLineEdit*>(item(id)); }

    platform::qt::QtBackend backend;
    std::unique_ptr<platform::Session> session;
    std::unique_ptr<testing_support::TestApplication> application;
    testing_support::ScriptedQtSteps script{backend};
};

TEST_F(FrameworkQtTest, NumberTextAndColourControlsEndToEnd) {
    OptionsLikeDialog dialog;
    QString shown_values;
    QString refusal_text;
    QString refusal_title;
    bool field_focused_after_refusal = false;
    bool field_selected_after_refusal = false;
    QColor drawn_before;
    QColor drawn_after;

    // Queued before execute(), which blocks until the dialog closes. A step returns false while
    // what it needs is not there yet, and true once it has done its work. Findings go into the
    // locals above and are compared at the end.
    script.run({
        [&] {
            // The colour button is read once the core has painted it, which follows the
            // widgets' creation at the program's next idle moment.
            if (!box() || !edit(101) || !edit(102) ||
                GetUpdateRect(GetDlgItem(box(), 104), nullptr, FALSE)) {
                return false;
            }
            shown_values = edit(101)->text() + "|" + edit(102)->text();
            // The middle of the button is read, away from its black outline.
            drawn_before = item(104)->grab().toImage().pixelColor(item(104)->width() / 2,
                                                                  item(104)->height() / 2);
            edit(101)->setFocus();
            // With everything selected, typing replaces the "10" and does not add to it.
            edit(101)->selectAll();
            QTest::keyClicks(edit(101), "20000");
            return true;
        },
        [&] {
            QTest::mouseClick(item(IDOK), Qt::LeftButton);
            return true;
        },
        [&] {
            auto* message = testing_support::shown_top_level<QMessageBox>();
            // The message box may not be up yet, so the step waits for it.
            if (message == nullptr) {
                return false;
            }
            refusal_text = message->text();
            refusal_title = message->windowTitle();
            QTest::mouseClick(message->button(QMessageBox::Ok), Qt::LeftButton);
            return true;
        },
        [&] {
            // Focus and selection are read only after the message box has gone.
            if (testing_support::shown_top_level<QMessageBox>() != nullptr) {
                return false;
            }
            const HWND field = GetDlgItem(box(), 101);
            field_focused_after_refusal = GetFocus() == field;
            const auto& state = session->core().window(field)->control;
            // Positions 0 to 5 cover all of "20000", so the next key typed would replace the
            // refused entry.
            field_selected_after_refusal = state.selection_start == 0 && state.selection_end == 5;
            edit(101)->selectAll();
            QTest::keyClicks(edit(101), "250");
            edit(102)->setFocus();
            // Moves the cursor to the end without selecting, so the typing adds to "23". Of the
            // twelve characters this would make, the field keeps nine: "234567890".
            edit(102)->end(false);
            QTest::keyClicks(edit(102), "4567890abc");
            return true;
        },
        [&] {
            QTest::mouseClick(item(104), Qt::LeftButton);
            return true;
        },
        [&] {
            auto* chooser = testing_support::shown_top_level<QColorDialog>();
            if (chooser == nullptr) {
                return false;
            }
            // The colour is set in the chooser first, as accept() takes the current one.
            chooser->setCurrentColor(QColor(0, 128, 0));
            chooser->accept();
            return true;
        },
        [&] {
            // The button is read again only when the chooser has closed.
            if (testing_support::shown_top_level<QColorDialog>() != nullptr) {
                return false;
            }
            drawn_after = item(104)->grab().toImage().pixelColor(item(104)->width() / 2,
                                                                 item(104)->height() / 2);
            QTest::mouseClick(item(IDOK), Qt::LeftButton);
            return true;
        },
    });

    // All the steps above run inside this call, and the second press of OK ends it.
    EXPECT_EQ(dialog.execute(), IDOK);
    EXPECT_EQ(shown_values, "10|23");
    EXPECT_EQ(refusal_text, "Please enter a number between 0 and 10000");
    EXPECT_EQ(refusal_title, "Error");
    EXPECT_TRUE(field_focused_after_refusal);
    EXPECT_TRUE(field_selected_after_refusal);
    EXPECT_EQ(drawn_before, QColor(255, 0, 0));
    EXPECT_EQ(drawn_after, QColor(0, 128, 0));
    EXPECT_EQ(dialog.delay_value, 250);
    EXPECT_EQ(dialog.rule_text, "234567890");
    EXPECT_EQ(dialog.cell_color, RGB(0, 128, 0));
}

}  // namespace
}  // namespace morvel
