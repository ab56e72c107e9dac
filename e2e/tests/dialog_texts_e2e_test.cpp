// The real morvel's dialogs read back from the screen: every text of every dialog shows whole,
// neither cut off at its box nor wrapped out of sight.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "e2e/support/e2e_fixture.h"

namespace e2e {
namespace {

// The words of a text, in lower case: OCR may change the case of a letter.
std::vector<std::string> words_of(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : text + " ") {
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else {
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return words;
}

std::size_t edit_distance(const std::string& a, const std::string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// Whether every word of TEXT was read, in its order, with other texts read between them (the
// lines of a label beside a field are read interleaved with the field's). OCR misreads a letter
// now and then ("RG6", "Ale"), so a word may differ from what was read in a third of its
// letters; a word cut off or wrapped out of sight is not read at all.
bool read_whole(const std::vector<std::string>& read, const std::string& text) {
    std::size_t next = 0;
    for (const std::string& word : words_of(text)) {
        const std::size_t allowed = (word.size() + 2) / 3;
        while (next < read.size() && edit_distance(read[next], word) > allowed)
            ++next;
        if (next == read.size())
            return false;
        ++next;
    }
    return true;
}

// Dark text on white: the grey of dialogs and the white frames around labels, which OCR would
// read as letters or lose the labels in, go.
Image dark_on_white(const Image& shot) {
    Image result(shot.width(), shot.height(), Color{255, 255, 255});
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const Color c = shot.at(x, y);
            if (299 * c.red + 587 * c.green + 114 * c.blue < 128 * 1000)
                result.set(x, y, Color{0, 0, 0});
        }
    }
    return result;
}

using DialogTextsE2eTest = E2eTest;

TEST_F(DialogTextsE2eTest, EveryDialogShowsItsTextsWhole) {
    start_window_manager(WindowManagerKind::openbox);
    ChildProcess& morvel = start_program(MORVEL_E2E_PROGRAM);
    const pid_t pid = morvel.pid();
    const WindowId main = desktop().wait_for_window("^Morvel$", pid);

    struct Case {
        const char* name;
        const char* title;              // the dialog's title, a regular expression
        std::vector<std::string> open;  // keys typed in the main window, or in the dialog before
        bool from_previous;             // opened from the dialog of the row before
        std::vector<std::string> texts;
        int closes;  // how many dialogs Escape closes after the row: this one and those below
    };
    const Case cases[] = {
        {"about",
         "^Morvel 1\\.0$",
         {"alt+h", "a"},
         false,
         {"Morvel Life", "A Windows port of Drovan 2.0", "Cellular automata simulator"},
         1},
        {"benchmark", "^Benchmark$", {"B"}, false, {"Enter number of generations to time:"}, 1},
        {"file info",
         "^File Info$",
         {"alt+f", "e"},
         false,
         {"Descriptive File Name:", "Owner string:", "Comments:"},
         1},
        {"options",
         "^Morvel Options$",
         {"O"},
         false,
         {"Survive rules:", "Birth Rules:", "Base Colour:", "Background Colour:", "Colour Advance",
          "3D Cells", "Frame Delay (ms)"},
         0},
        // Edit, the last control in tab order, is one Shift+Tab back from OK.
        {"color blends",
         "^Color Blends$",
         {"shift+Tab", "space"},
         true,
         {"Enter RGB triplets that will be cycled through, with interpolation, at the given rate",
          "Generations per phase:"},
         2},
        {"save",
         "^Save life pattern$",
         {"S"},
         false,
         {"Descriptive File Name:", "Owner string:", "Comments:"},
         1},
        {"open", "^Open life pattern$", {"l"}, false, {"Clear Life Plane on Load"}, 1},
    };
    WindowId previous = main;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        desktop().focus(c.from_previous ? previous : main);
        desktop().key(c.open);
        const WindowId dialog = desktop().wait_for_window(c.title, pid);
        previous = dialog;
        // Its picture settles once it is shown and its controls are drawn.
        sleep_for(milliseconds(700));
        const Image shot = dark_on_white(desktop().screenshot(dialog, c.name));
        const std::string read = desktop().read_text(shot, {0, 0, shot.width(), shot.height()},
                                                     c.name, Desktop::TextLayout::sparse);
        for (const std::string& text : c.texts)
            EXPECT_TRUE(read_whole(words_of(read), text)) << "\"" << text << "\" is not whole in:\n"
                                                          << read;
        for (int closed = 0; closed < c.closes; ++closed) {
            desktop().key({"Escape"});
            sleep_for(milliseconds(300));
        }
    }
    desktop().focus(main);
    desktop().type("Q");
    EXPECT_EQ(morvel.wait_for_exit(milliseconds(10000)), exit_code(0));
}

}  // namespace
}  // namespace e2e
