// The real morvel's pattern text fields, typed into as a person types: a click into each of the
// Descriptive File Name, Owner and Comments fields of the Save chooser (the program's own fields
// inside Qt's file dialog) and of the File Info dialog, then one key at a time, with a look at
// the dialog after every key: every field is still there and the typed one shows its text.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/support/e2e_fixture.h"

namespace e2e {
namespace {

const Color field_white{255, 255, 255};

// A field found beside its label: the line through the label's middle, from the label's right
// to the end of the white inside of the field.
struct Field {
    std::string label;
    std::string typed;  // the word typed at the end of the field's text
    int left = 0;
    int right = 0;  // the last white pixel of the field's inside on that line
    int y = 0;
};

// Whether a line of TEXT (CR LF or LF ends) starts with START.
bool has_line_starting(const std::string& text, const std::string& start) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(start, 0) == 0)
            return true;
    }
    return false;
}

bool dark(Color c) {
    return c.red + c.green + c.blue < 3 * 128;
}

class DialogFieldsE2eTest : public E2eTest {
  protected:
    void SetUp() override {
        E2eTest::SetUp();
        start_window_manager(WindowManagerKind::openbox);
        morvel_ = &start_program(MORVEL_E2E_PROGRAM);
        main_ = desktop().wait_for_window("^Morvel", morvel_->pid());
        desktop().focus(main_);
    }

    // Finds each field by its label's first word in the dialog's picture.
    void find_fields(WindowId dialog, std::vector<Field>& fields, const std::string& name) {
        const Image shot = desktop().screenshot(dialog, name);
        const std::vector<Word> words =
            desktop().read_words(shot, {0, 0, shot.width(), shot.height()}, name);
        for (Field& field : fields) {
            const auto label = std::find_if(words.begin(), words.end(), [&](const Word& word) {
                return word.text.rfind(field.label, 0) == 0;
            });
            ASSERT_NE(label, words.end()) << "no label " << field.label << " in " << name;
            field.y = label->box.y + label->box.height / 2;
            field.left = label->box.x + label->box.width;
            // The first run of at least 12 white pixels lies inside the field (past the white
            // frame lines around the labels and past the text that is there already).
            int run = 0;
            for (int x = field.left; x < shot.width(); ++x) {
                if (shot.at(x, field.y) == field_white) {
                    ++run;
                } else if (run >= 12) {
                    field.right = x - 1;
                    break;
                } else {
                    run = 0;
                }
            }
            ASSERT_GT(field.right, field.left) << "no field beside " << field.label;
        }
    }

    // The dark pixels of the field's line: the text it shows.
    static int ink(const Image& shot, const Field& field) {
        int count = 0;
        for (int y = field.y - 6; y <= field.y + 6; ++y) {
            for (int x = field.left; x <= field.right; ++x) {
                if (shot.contains(x, y) && dark(shot.at(x, y)))
                    ++count;
            }
        }
        return count;
    }

    // Clicks at the end of each field's line and types its word one key at a time, looking at
    // the dialog after every key.
    void type_into(WindowId dialog, const std::vector<Field>& fields, const std::string& name) {
        for (const Field& field : fields) {
            desktop().click(dialog, {field.right - 2, field.y});
            Image shot = desktop().screenshot(dialog, name + "-" + field.label);
            int before = ink(shot, field);
            std::string typed;
            for (const char key : field.typed) {
                typed += key;
                desktop().type(std::string(1, key));
                const std::string shot_name = name + "-" + field.label + "-" + typed;
                // The key is shown once the field's text has more ink than before it.
                shot = desktop().wait_for_screen(
                    dialog, shot_name, [&](const Image& s) { return ink(s, field) > before; });
                // A few pixels inside the end of each field's line: clear of the text and of the
                // focus frame that a focused field draws inside its border.
                for (const Field& other : fields) {
                    EXPECT_EQ(shot.at(other.right - 3, other.y), field_white)
                        << other.label << " field gone after typing " << typed << " into "
                        << field.label;
                }
                EXPECT_GT(ink(shot, field), before) << field.label << ": " << typed;
                before = ink(shot, field);
            }
            const std::string text = desktop().read_text(
                shot, {field.left, field.y - 8, field.right - field.left + 1, 17},
                name + "-" + field.label + "-typed");
            EXPECT_NE(text.find(field.typed), std::string::npos)
                << field.label << " reads \"" << text << "\"";
        }
    }

    // Clicks into the field beside LABEL (a word of Qt's chooser) and types TEXT there.
    void type_beside(WindowId dialog, const std::string& label, const std::string& text,
                     const std::string& name) {
        std::vector<Field> field{{label, ""}};
        find_fields(dialog, field, name);
        desktop().click(dialog, {field[0].right - 2, field[0].y});
        desktop().type(text);
    }

    std::vector<Field> pattern_fields() const {
        return {{"Descriptive", "Pulsar"}, {"Owner", "Knox"}, {"Comments", "Wiggle"}};
    }

    ChildProcess* morvel_ = nullptr;
    WindowId main_ = 0;
};

TEST_F(DialogFieldsE2eTest, TheSaveChoosersOwnFieldsStayAndShowWhatIsTypedIntoThem) {
    desktop().type("S");
    const WindowId chooser = desktop().wait_for_window("^Save life pattern$", morvel_->pid());
    desktop().focus(chooser);
    std::vector<Field> fields = pattern_fields();
    find_fields(chooser, fields, "save");
    type_into(chooser, fields, "save");

    const std::string path = (work_directory() / "typed.lif").string();
    type_beside(chooser, "name:", path, "save-name");
    desktop().key({"Return"});
    ASSERT_TRUE(desktop().wait_for_no_window("^Save life pattern$", morvel_->pid()));
    const std::string saved = read_file(path);
    // Each word went in at the end of its field's text, where the click put the caret.
    EXPECT_TRUE(has_line_starting(saved, "#N Pulsar\r")) << saved;
    EXPECT_TRUE(has_line_starting(saved, "#O id \"Name\"@machineKnox ")) << saved;
    EXPECT_TRUE(has_line_starting(saved, "#C Enter your comments hereWiggle\r")) << saved;
}

TEST_F(DialogFieldsE2eTest, TheFileInfoFieldsStayAndShowWhatIsTypedIntoThem) {
    desktop().key({"alt+f", "e"});  // File, Enter File Info
    const WindowId dialog = desktop().wait_for_window("^File Info$", morvel_->pid());
    desktop().focus(dialog);
    std::vector<Field> fields = pattern_fields();
    find_fields(dialog, fields, "file-info");
    type_into(dialog, fields, "file-info");

    const Image shot = desktop().screenshot(dialog, "file-info-ok");
    const std::vector<Word> words =
        desktop().read_words(shot, {0, 0, shot.width(), shot.height()}, "file-info-ok");
    const auto button = std::find_if(words.begin(), words.end(),
                                     [](const Word& word) { return word.text == "OK"; });
    ASSERT_NE(button, words.end());
    desktop().click(
        dialog, {button->box.x + button->box.width / 2, button->box.y + button->box.height / 2});
    ASSERT_TRUE(desktop().wait_for_no_window("^File Info$", morvel_->pid()));
    // The texts taken are kept in the settings file at the end of the run.
    desktop().focus(main_);
    desktop().type("Q");
    ASSERT_EQ(morvel_->wait_for_exit(patience), exit_code(0));
    const std::string settings = read_file(config_home() / "morvel" / "morvel.ini");
    EXPECT_TRUE(has_line_starting(settings, "Description=Pulsar")) << settings;
    EXPECT_TRUE(has_line_starting(settings, "Owner=id \"Name\"@machineKnox")) << settings;
    EXPECT_TRUE(has_line_starting(settings, "Comment1=Enter your comments hereWiggle")) << settings;
}

}  // namespace
}  // namespace e2e
