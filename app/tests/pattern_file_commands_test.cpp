// Open, Save and File Info driven as a user drives them: the File menu and the keys l and S, the
// file choosers answered with a path (or cancelled), their extra controls, and what the plane,
// the title, the stored paths and the pattern texts look like afterwards.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/app_state.h"
#include "app/command_ids.h"
#include "app/file_dialog_templates.h"
#include "app/pattern_paths.h"
#include "display/display_state.h"
#include "engine/box.h"
#include "engine/box_records.h"
#include "engine/life_plane.h"
#include "patterns/life_rule.h"
#include "patterns/patterns_state.h"
#include "program_fixture.h"

namespace morvel::testing_support {
namespace {

namespace fs = std::filesystem;
using FileAnswer = platform::HeadlessBackend::FileAnswer;
using DialogCheck = std::function<void(platform::HeadlessBackend&, HWND)>;

// Cell shown at client pixel (0, 0), from which the tests count. At 4 pixels a cell, pixel (41,
// 22) falls on cell 41 / 4 = 10 across and 22 / 4 = 5 down, so origin + 10 and origin + 5.
constexpr std::uint32_t origin = 2100000000;
// The client area is 640 x 480 at scale 3 (4 pixels a cell): its centre pixel shows this cell.
constexpr std::uint32_t centre_x = origin + 80;
// Half the client size divided by the cell size: 320 / 4 = 80 across and 240 / 4 = 60 down.
constexpr std::uint32_t centre_y = origin + 60;

// Two cells side by side, placed relative to the reference cell of the load.
constexpr const char* domino = "#R 0 0\n0 0\n1 0\n";

bool live_at(std::uint32_t x, std::uint32_t y) {
    return test_cell(x, y) != 0;
}

// Reads the title back from the live window, so the tests call it from steps inside run().
// GetWindowText cuts a text at the size it is given; the 16 extra characters hold "Morvel - " in
// front of a path of full length, which would otherwise compare as cut.
std::string window_title() {
    char title[pattern_path_size + 16];
    GetWindowText(main_hwnd, title, sizeof title);
    return title;
}

// Gives each test its own folder for pattern files and short ways to script the choosers. Replies
// are queued with answer() before run(), and the choosers take them in the order in which they
// open, so a test must queue them in the order of its steps.
class PatternFileTest : public ProgramTest {
  protected:
    // The process id and the test's name together make the folder name, so test programs running
    // side by side do not share files. The working directory is noted here, before a chooser can
    // move it.
    PatternFileTest() : working_directory(fs::current_path()) {
        folder = fs::temp_directory_path() /
                 ("morvel-pattern-file-test-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier process with the same id may have left, since a file already
        // there would bring up the overwrite question in a Save test.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    ~PatternFileTest() override {
        // A confirmed chooser moves the working directory to the chosen file's folder.
        fs::current_path(working_directory);
        // Has to come after the move back. If the folder were removed while it was still the
        // working directory, fs::current_path() in the next fixture's constructor would throw.
        fs::remove_all(folder);
    }

    // Takes a name with subfolders too, such as "sub/glider.lif", and makes them first. Binary
    // mode keeps the line ends as given. The stream is a temporary, so the file is flushed and
    // closed before the path is returned, and an older file of that name is replaced.
    std::string write_file(const std::string& name, const std::string& text) {
        const fs::path path = folder / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    // Queues the reply to one chooser. No path means Cancel, and the 1 is the file type chosen,
    // counted from 1. The function in "before" gets the dialog's window ahead of the reply, which
    // is the moment to read and set its extra controls.
    void answer(std::optional<std::string> path, DialogCheck before = {}) {
        backend.answer_file_dialog(FileAnswer{std::move(path), 1, std::move(before)});
    }
    // EXPECT_GT notes the failure but does not stop, so at() follows: with too few choosers it
    // throws and ends the test instead of reading past the end.
    const platform::FileDialogRequest& shown_dialog(std::size_t index = 0) {
        EXPECT_GT(backend.file_dialogs().size(), index);
        return backend.file_dialogs().at(index);
    }

    fs::path folder;
    fs::path working_directory;
};

// Where the l key puts the pattern: under the mouse inside the client area, else at the centre.
TEST_F(PatternFileTest, OpenPlacesThePatternAtTheCentreOrUnderTheMouse) {
    struct Case {
        const char* name;
        bool by_key;
        POINT mouse;  // client coordinates
        std::uint32_t x;
        std::uint32_t y;
    };
    // The mouse cases sit on both sides of the edge. Pixel (639, 479) is the last one inside and
    // gives cells 639 / 4 = 159 and 479 / 4 = 119; x = -1 and y = 480 are the first values
    // outside, where the key falls back to the centre as the menu does.
    const Case cases[] = {
        {"menu, mouse anywhere", false, {10, 10}, centre_x, centre_y},
        {"key, mouse inside", true, {41, 22}, origin + 10, origin + 5},
        {"key, mouse at the last pixel", true, {639, 479}, origin + 159, origin + 119},
        {"key, mouse left of the window", true, {-1, 100}, centre_x, centre_y},
        {"key, mouse below the window", true, {100, 480}, centre_x, centre_y},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = write_file("domino.lif", domino);
        answer(path);
        EXPECT_EQ(run({
                      at_idle([&] { backend.set_cursor_position(screen_point(c.mouse)); }),
                      c.by_key ? keys("l") : menu(command::open),
                      at_idle([&] {
                          EXPECT_TRUE(live_at(c.x, c.y));
                          EXPECT_TRUE(live_at(c.x + 1, c.y));
                          // Exactly the two cells of the domino. Each case has its own run(), and
                          // cells left over from the case before would raise this count.
                          EXPECT_EQ(cell_count, 2u);
                      }),
                  }),
                  0);
    }
}

TEST_F(PatternFileTest, TheOpenChooserAsksForALifFileAndItsCheckBoxDecidesTheClear) {
    const std::string path = write_file("domino.lif", domino);
    // First Open: the box starts unticked; the user ticks it. Second: it shows ticked; the user
    // unticks it. Third: unticked.
    answer(path, [](platform::HeadlessBackend& b, HWND dialog) {
        EXPECT_FALSE(b.control_checked(dialog, pattern_control::clear_on_load));
        CheckDlgButton(dialog, pattern_control::clear_on_load, 1);
    });
    answer(path, [](platform::HeadlessBackend& b, HWND dialog) {
        EXPECT_TRUE(b.control_checked(dialog, pattern_control::clear_on_load));
        CheckDlgButton(dialog, pattern_control::clear_on_load, 0);
    });
    // Shows that the untick of the second chooser was stored as well. A choice that could only be
    // switched on would pass the first two choosers and fail here.
    answer(path, [](platform::HeadlessBackend& b, HWND dialog) {
        EXPECT_FALSE(b.control_checked(dialog, pattern_control::clear_on_load));
    });
    EXPECT_EQ(run({
                  at_idle([] { set_cell(origin, origin); }),
                  menu(command::open),
                  at_idle([] {
                      EXPECT_EQ(clear_on_load, 1);
                      EXPECT_FALSE(live_at(origin, origin));  // cleared before the read
                      EXPECT_EQ(cell_count, 2u);
                      // Set again after the clear, as the witness for the second Open: it survives
                      // only if the plane is not cleared.
                      set_cell(origin, origin);
                  }),
                  menu(command::open),
                  at_idle([] {
                      EXPECT_EQ(clear_on_load, 0);
                      EXPECT_TRUE(live_at(origin, origin));  // added to
                      // The second domino lands on the two cells of the first, so the count is 2 +
                      // 1 = 3 and not 5.
                      EXPECT_EQ(cell_count, 3u);
                  }),
                  menu(command::open),
              }),
              0);
    ASSERT_EQ(backend.file_dialogs().size(), 3u);
    const platform::FileDialogRequest& shown = shown_dialog();
    EXPECT_EQ(shown.kind, platform::FileDialogKind::open);
    EXPECT_EQ(shown.owner, main_hwnd);
    EXPECT_EQ(shown.title, "Open life pattern");
    ASSERT_EQ(shown.filters.size(), 3u);
    EXPECT_EQ(shown.filters[0].description, "Life patterns (*.lif;*.rle;*.cells;*.life)");
    EXPECT_EQ(shown.filters[0].pattern, "*.lif;*.rle;*.cells;*.life");
    EXPECT_EQ(shown.filters[1].description, "Drovan files (*.lif)");
    EXPECT_EQ(shown.filters[1].pattern, "*.lif");
    EXPECT_EQ(shown.filters[2].description, "All Files (*.*)");
    EXPECT_EQ(shown.filters[2].pattern, "*.*");
    // The index counts from 1, so this is filters[0], the one for all the pattern formats
    // together.
    EXPECT_EQ(shown.filter_index, 1);
    EXPECT_EQ(shown.flags, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_ENABLEHOOK |
                               OFN_ENABLETEMPLATE);
}

TEST_F(PatternFileTest, CancelledChoosersChangeNothing) {
    // A real file as the stored save path, so that the Save chooser has a folder and a name to
    // start from.
    const std::string saved = write_file("kept.lif", "#P 0 0\n*\n");
    // The box ticked and then Cancel: the choice is not taken.
    answer(std::nullopt, [](platform::HeadlessBackend&, HWND dialog) {
        CheckDlgButton(dialog, pattern_control::clear_on_load, 1);
    });
    // Reply to the Save chooser: a text is typed and then the dialog is cancelled, so "typed" must
    // not reach file_description.
    answer(std::nullopt, [](platform::HeadlessBackend& b, HWND dialog) {
        b.set_control_text(dialog, pattern_control::description, "typed");
    });
    EXPECT_EQ(run({
                  at_idle([&] {
                      // The stored folder carries its final '/', the form in which Open leaves it
                      // after a confirmed file.
                      std::strcpy(pattern_dir, (folder.string() + "/").c_str());
                      std::strcpy(last_save_file, saved.c_str());
                      set_cell(origin, origin);
                  }),
                  menu(command::open),
                  keys("S"),
                  at_idle([&] {
                      EXPECT_EQ(window_title(), "Morvel");
                      EXPECT_EQ(clear_on_load, 0);
                      EXPECT_EQ(cell_count, 1u);
                      EXPECT_EQ(std::string(pattern_dir), folder.string() + "/");
                      EXPECT_EQ(std::string(last_save_file), saved);
                      EXPECT_STREQ(file_description, "");
                  }),
              }),
              0);
    EXPECT_EQ(backend.file_dialogs().size(), 2u);
    // The choosers were shown but not confirmed, so the process must still be in the folder where
    // the test began.
    EXPECT_EQ(fs::current_path(), working_directory);
}

// The chooser starts in the stored folder (the root keeps its '/') with the stored name, or in
// the working directory with no name when nothing is stored.
TEST_F(PatternFileTest, TheChoosersStartFromTheStoredPaths) {
    struct Case {
        const char* stored;
        const char* directory;
        const char* file_name;
    };
    // The stored text is split at its last '/'. "/home/me/patterns/gun.lif" gives the folder
    // without that '/' and "gun.lif"; "/top.lif" keeps "/" as its folder; "bare.lif" has no '/',
    // so the folder stays empty and the whole text is the name.
    const Case cases[] = {
        {"", "", ""},
        {"/", "/", ""},
        {"/home/me/patterns/", "/home/me/patterns", ""},
        {"/home/me/patterns/gun.lif", "/home/me/patterns", "gun.lif"},
        {"/top.lif", "/", "top.lif"},
        {"bare.lif", "", "bare.lif"},
    };
    for (const Case& c : cases) {
        // One Cancel for Open and one for Save. A confirmed chooser would move the working
        // directory and store a new path, which these cases must not depend on.
        answer(std::nullopt);
        answer(std::nullopt);
        run({at_idle([&] {
                 // Both stored paths get the same text, so one row of the table serves both
                 // choosers.
                 std::strcpy(pattern_dir, c.stored);
                 std::strcpy(last_save_file, c.stored);
             }),
             menu(command::open), menu(command::save)});
    }
    ASSERT_EQ(backend.file_dialogs().size(), 2 * std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].stored);
        // The backend keeps the choosers of all the runs in order, two for each case: case 3
        // opened Open at index 6 and Save at index 7.
        for (std::size_t which : {2 * i, 2 * i + 1}) {
            EXPECT_EQ(shown_dialog(which).initial_directory, cases[i].directory);
            EXPECT_EQ(shown_dialog(which).file_name, cases[i].file_name);
        }
    }
}

TEST_F(PatternFileTest, TheTitleAfterOpenShowsTheDescriptionOrTheBareName) {
    struct Case {
        const char* name;
        const char* text;
        const char* title;
    };
    // A "#N" line wins over the file name, and without one the name appears with its ending but
    // without its folder. The RLE file states its rule, so the rule is shown although it is the
    // one the program starts with.
    const Case cases[] = {
        {"glider.lif", "#N Glider\n#P 0 0\n.*\n", "Morvel - Glider"},
        {"plain.lif", "#P 0 0\n*\n", "Morvel - plain.lif"},
        {"no-extension", "#P 0 0\n*\n", "Morvel - no-extension"},
        // Shared formats are told by their content; the rule the file names joins the title.
        {"glider.rle", "x = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n", "Morvel - glider.rle [B3/S23]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = write_file(std::string("sub/") + c.name, c.text);
        answer(path);
        run({menu(command::open), at_idle([&] {
                 EXPECT_EQ(window_title(), c.title);
                 // Open stores the folder alone, with its '/', and drops the file name.
                 EXPECT_EQ(std::string(pattern_dir), (folder / "sub").string() + "/");
                 EXPECT_EQ(fs::current_path(), folder / "sub");
             })});
        // All cases use the same folder, so without this step the check of the working directory
        // would pass on what the case before had left.
        fs::current_path(working_directory);
    }
}

TEST_F(PatternFileTest, SaveWritesTheTextsTypedInItsDialogAndTitlesTheWindow) {
    const std::string path = (folder / "saved.lif").string();
    // 300 characters against the 255 that the description field accepts, so the cut at the limit
    // is seen.
    const std::string description(300, 'd');  // longer than the field takes
    const std::string comments = "line one\r\nline two";
    answer(path, [&](platform::HeadlessBackend& b, HWND dialog) {
        // The dialog shows the current texts...
        EXPECT_EQ(b.control_text(dialog, pattern_control::description), "");
        EXPECT_EQ(b.control_text(dialog, pattern_control::owner), default_file_owner);
        EXPECT_EQ(b.control_text(dialog, pattern_control::comments), default_file_comments);
        // ...and takes as much as each text holds, the last character typed included.
        b.set_control_text(dialog, pattern_control::description, description);
        b.set_control_text(dialog, pattern_control::owner, "me");
        b.set_control_text(dialog, pattern_control::comments, comments);
        // The control itself stops at 255 while the text is being set, so the dialog never shows
        // more than will be stored.
        EXPECT_EQ(b.control_text(dialog, pattern_control::description).size(), 255u);
    });
    // The second Save empties the description, which makes the title fall back to the path. Unlike
    // the title after Open, that is the full path and not the bare name.
    answer(path, [&](platform::HeadlessBackend& b, HWND dialog) {
        b.set_control_text(dialog, pattern_control::description, "");
    });
    // The first Save meets no file and asks nothing, so this reply waits for the second one.
    backend.answer_message_box(IDYES);  // replace the file saved first
    EXPECT_EQ(run({
                  at_idle([] { set_cell(origin, origin); }),
                  keys("S"),
                  at_idle([&] {
                      EXPECT_EQ(std::string(file_description), description.substr(0, 255));
                      EXPECT_STREQ(file_owner, "me");
                      EXPECT_EQ(std::string(file_comments), comments);
                      EXPECT_EQ(std::string(last_save_file), path);
                      EXPECT_EQ(window_title(), "Morvel - " + description.substr(0, 255));
                  }),
                  menu(command::save),
                  at_idle([&] { EXPECT_EQ(window_title(), "Morvel - " + path); }),
              }),
              0);
    const platform::FileDialogRequest& shown = shown_dialog();
    EXPECT_EQ(shown.kind, platform::FileDialogKind::save);
    EXPECT_EQ(shown.title, "Save life pattern");
    EXPECT_EQ(shown.flags, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST |
                               OFN_NOREADONLYRETURN | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE);
    // One question for two Saves: only the second found a file in its place.
    ASSERT_EQ(backend.message_boxes().size(), 1u);
    EXPECT_NE(backend.message_boxes()[0].request.text.find("already exists"), std::string::npos);
    // This is the file of the second Save, which replaced the first. The owner typed in the first
    // dialog was not touched in the second, so it is still "me".
    std::ifstream written(path, std::ios::binary);
    std::string first_line;
    // In binary mode getline removes the '\n' but leaves the '\r' before it, which is why the
    // length below counts one more character.
    std::getline(written, first_line);
    // The owner, a blank and the 24 characters of the date.
    EXPECT_EQ(first_line.rfind("#O me ", 0), 0u) << first_line;
    // 6 characters for "#O me ", 24 for the date and 1 for the '\r' make 31.
    EXPECT_EQ(first_line.size(), std::strlen("#O me ") + 24 + std::strlen("\r")) << first_line;
}

// Save offers RLE beside ".lif", starts on it when the rule is not Conway's, and writes RLE
// for a name ending in ".rle" or, for a name without either ending, when RLE is the type chosen.
TEST_F(PatternFileTest, SaveWritesRleWhenTheNameOrTheTypeSaysSo) {
    // A LifeRule holds the neighbour counts for birth and then those for survival, with bit n
    // standing for n neighbours. {8, 12} is therefore B3/S23, and bit 6 added to the births gives
    // {72, 12}, which is B36/S23.
    const LifeRule conway{1u << 3, (1u << 2) | (1u << 3)};
    const LifeRule high_life{(1u << 3) | (1u << 6), (1u << 2) | (1u << 3)};
    struct Case {
        const char* name;
        LifeRule rule;
        // Both filter numbers count from 1 in the order of the list: 1 is ".lif" and 2 is ".rle".
        // The first is where the chooser must start, the second what the user picks before
        // confirming.
        int shown_filter;
        int chosen_filter;
        bool rle;
    };
    // The ending goes before the type: "conway.rle" becomes RLE under type 1, "high.RLE" shows
    // that capitals count too, and "high.lif" stays ".lif" under type 2. Without an ending the
    // type decides, so "high-typed" under type 1 is ".lif" although its rule is not Conway's.
    const Case cases[] = {
        {"conway.rle", conway, 1, 1, true},     {"conway", conway, 1, 1, false},
        {"conway-typed", conway, 1, 2, true},   {"high.RLE", high_life, 2, 1, true},
        {"high", high_life, 2, 2, true},        {"high.lif", high_life, 2, 2, false},
        {"high-typed", high_life, 2, 1, false},
    };
    for (const Case& c : cases) {
        // Built by hand because answer() always picks type 1.
        backend.answer_file_dialog(FileAnswer{(folder / c.name).string(), c.chosen_filter, {}});
    }
    // One run serves all the cases, so each Save writes the same two cells. The description is
    // emptied because the title would show it in place of the path.
    std::vector<Step> steps{at_idle([] {
        set_cell(origin, origin);
        set_cell(origin + 1, origin);
        std::strcpy(file_description, "");
    })};
    for (const Case& c : cases) {
        // The steps run after this loop has ended. Capturing c by reference still holds then,
        // because c names an element of cases, which outlives run().
        steps.push_back(at_idle([&] { apply_life_rule(c.rule); }));
        steps.push_back(keys("S"));
        steps.push_back(at_idle([&] {
            SCOPED_TRACE(c.name);
            const std::string path = (folder / c.name).string();
            EXPECT_EQ(std::string(last_save_file), path);
            EXPECT_EQ(window_title(), "Morvel - " + path);
        }));
    }
    EXPECT_EQ(run(std::move(steps)), 0);
    ASSERT_EQ(backend.file_dialogs().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const platform::FileDialogRequest& shown = shown_dialog(i);
        ASSERT_EQ(shown.filters.size(), 3u);
        EXPECT_EQ(shown.filters[0].description, "Drovan files (*.lif)");
        EXPECT_EQ(shown.filters[1].description, "RLE files (*.rle)");
        EXPECT_EQ(shown.filters[1].pattern, "*.rle");
        EXPECT_EQ(shown.filters[2].description, "All Files (*.*)");
        EXPECT_EQ(shown.filter_index, c.shown_filter);
        std::ifstream written(folder / c.name, std::ios::binary);
        const std::string text(std::istreambuf_iterator<char>(written), {});
        // Two cells side by side make a picture 2 wide and 1 high, and "2o!" is a run of two live
        // cells followed by the end mark.
        const std::string header =
            "x = 2, y = 1, rule = " + life_rule_notation(c.rule) + "\r\n2o!\r\n";
        if (c.rle) {
            EXPECT_NE(
                text.find("#O id \"Name\"@machine\r\n#C Enter your comments here\r\n" + header),
                std::string::npos)
                << text;
        } else {
            // The blank at the end belongs to the check: in a ".lif" file the date follows the
            // owner on the same line, while the RLE file ends the line there.
            EXPECT_EQ(text.rfind("#O id \"Name\"@machine ", 0), 0u) << text;
            EXPECT_NE(text.find("#P\r\n**\r\n"), std::string::npos) << text;
        }
    }
}

// A HighLife pattern saved as RLE comes back under its rule after Conway's was set again.
TEST_F(PatternFileTest, AnRleSaveKeepsTheRuleThroughOpen) {
    const std::string path = (folder / "high.rle").string();
    answer(path, [](platform::HeadlessBackend& b, HWND dialog) {
        b.set_control_text(dialog, pattern_control::description, "Replicator");
        b.set_control_text(dialog, pattern_control::owner, "me");
        b.set_control_text(dialog, pattern_control::comments, "one\r\ntwo");
    });
    answer(path);
    EXPECT_EQ(run({
                  at_idle([] {
                      // B36/S23, a rule the program does not start with, so that its return after
                      // Open can come from nowhere but the file.
                      apply_life_rule(LifeRule{(1u << 3) | (1u << 6), (1u << 2) | (1u << 3)});
                      set_cell(origin, origin);
                  }),
                  keys("S"),
                  at_idle([&] {
                      EXPECT_EQ(window_title(), "Morvel - Replicator");
                      // The rule, the description and the comments are overwritten between Save
                      // and Open. Left alone, they would match below even if Open had read none of
                      // them.
                      apply_life_rule(LifeRule{1u << 3, (1u << 2) | (1u << 3)});
                      std::strcpy(file_description, "");
                      std::strcpy(file_comments, "");
                  }),
                  menu(command::open),
                  at_idle([] {
                      EXPECT_EQ(life_rule_notation(current_life_rule()), "B36/S23");
                      // After Save the title held the description alone; Open adds the rule that
                      // the file names.
                      EXPECT_EQ(window_title(), "Morvel - Replicator [B36/S23]");
                      EXPECT_STREQ(file_owner, "me");
                      EXPECT_STREQ(file_comments, "one\r\ntwo");
                      // The clear box was not ticked, so the old cell stays and the saved one
                      // joins it at the centre.
                      EXPECT_TRUE(live_at(origin, origin));
                      EXPECT_TRUE(live_at(centre_x, centre_y));
                  }),
              }),
              0);
    std::ifstream written(path, std::ios::binary);
    // The whole file, byte for byte: each line of the comments becomes a "#C" line of its own, the
    // owner stands without a date, and a single live cell is "o!".
    EXPECT_EQ(
        std::string(std::istreambuf_iterator<char>(written), {}),
        "#N Replicator\r\n#O me\r\n#C one\r\n#C two\r\nx = 1, y = 1, rule = B36/S23\r\no!\r\n");
}

// The texts are taken when the name is confirmed, before the question about replacing the file.
// Declining the question and then cancelling therefore leaves the typed description in place,
// where a plain Cancel would have dropped it.
TEST_F(PatternFileTest, TextsTypedBeforeADeclinedOverwriteStayAndNothingIsWritten) {
    const std::string path = write_file("old.lif", "#P 0 0\n*\n");
    answer(path, [](platform::HeadlessBackend& b, HWND dialog) {
        b.set_control_text(dialog, pattern_control::description, "typed");
    });
    backend.answer_message_box(IDNO);  // keep the old file: the chooser goes on, then Cancel
    EXPECT_EQ(run({keys("S")}), 0);
    EXPECT_STREQ(file_description, "typed");
    // The path is stored only for a chooser that ends with a file, and this one ended with Cancel.
    EXPECT_STREQ(last_save_file, "");
    std::ifstream old(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), "#P 0 0\n*\n");
}

TEST_F(PatternFileTest, ASaveThatCannotBeCreatedSaysSoAndKeepsTheTitle) {
    // A folder where the file should be: the chooser asks to replace it, the writer refuses.
    fs::create_directories(folder / "taken.lif");
    answer((folder / "taken.lif").string());
    backend.answer_message_box(IDYES);
    EXPECT_EQ(run({keys("S"), at_idle([] { EXPECT_EQ(window_title(), "Morvel"); })}), 0);
    // The first message is the chooser's question whether to replace "taken.lif", the second the
    // failure report.
    ASSERT_EQ(backend.message_boxes().size(), 2u);
    EXPECT_EQ(backend.message_boxes()[1].request.text, "Unable to save file");
    EXPECT_EQ(backend.message_boxes()[1].request.owner, main_hwnd);
}

// What a refused file must leave as it was: the cells, the title, the three texts and the rule.
struct Snapshot {
    // A set sorts the cells by their coordinates, so two snapshots are equal even if the same
    // cells are held in boxes that are listed in another order.
    std::set<std::pair<std::uint32_t, std::uint32_t>> cells;
    std::string title;
    std::string description;
    std::string owner;
    std::string comments;
    std::string rule;

    // Walks the list of boxes and turns each live bit into plane coordinates: bit (3, 5) of the
    // box at (x, y) is cell (x + 3, y + 5). A box without live cells adds nothing, so its coming
    // or going does not count as a change.
    static Snapshot take() {
        Snapshot shot;
        for (const Box* box = box_list; box != nullptr; box = box->list_next) {
            for (unsigned col = 0; col < 8; ++col) {
                for (unsigned row = 0; row < 8; ++row) {
                    if (box_test_bit(box, col, row)) {
                        shot.cells.insert({box->x + col, box->y + row});
                    }
                }
            }
        }
        shot.title = window_title();
        shot.description = file_description;
        shot.owner = file_owner;
        shot.comments = file_comments;
        shot.rule = life_rule_notation(current_life_rule());
        return shot;
    }
    // Compares all the members, so a field added to the snapshot is checked without further code.
    bool operator==(const Snapshot&) const = default;
};

// With "Clear Life Plane on Load" ticked, a file refused in any format, or for an include that
// fails after cells and texts, changes nothing at all, and the message says why after the
// program's own words, as the runner says it.
TEST_F(PatternFileTest, ARefusedFileKeepsThePlaneTheTitleAndTheTexts) {
    // Gives a name and two cells before its fourth line asks for a file that does not exist.
    // "include.lif" names it as "sub", without the ending, and the message must still show the
    // full path of "sub.lif".
    write_file("sub.lif", "#N sub\n#P 0 0\n**\n#I missing.lif 0 0\n");
    struct Case {
        const char* name;
        const char* text;  // null: the name is a folder
        std::string reason;
    };
    // Each text breaks off after parts that are already valid, so a reader that passed on what it
    // had so far would be noticed. Lines count from 1 with the headers included: the "#P 1" of
    // "glider.life105" is its eighth line.
    const Case cases[] = {
        {"include.lif", "#N top\n#O someone\n#P 0 0\n*\n#I sub 3 3\n",
         "cannot open \"" + (folder / "missing.lif").string() +
             "\": No such file or directory (included from \"" + (folder / "sub.lif").string() +
             "\" line 4)"},
        {"glider.rle", "#N Glider\nx = 3, y = 3, rule = B36/S23\nbo$2bo$3q!\n",
         "Line 3: unexpected \"q\" among the RLE cells"},
        {"glider.cells", "!Name: Glider\n.O.\n..O\nOOx\n",
         "Line 4: unexpected \"x\" in a row of the picture (\".\" is a dead cell, \"O\" a live "
         "one)"},
        {"glider.life106", "#Life 1.06\n#N Glider\n0 0\n1 one\n",
         "Line 4: \"1 one\" is not a cell \"x y\""},
        {"glider.life105", "#Life 1.05\n#D Glider\n#R 23/36\n#P -1 -1\n.*.\n..*\n***\n#P 1\n",
         "Line 8: the block line \"#P 1\" does not give its corner \"#P x y\" "
         "(-2147483648..2147483647)"},
        {"folder", nullptr, "\"" + (folder / "folder").string() + "\" is not a regular file"},
    };
    // A file that does open, loaded first to give the later ones something to lose: a title, a
    // comment, two cells and a rule other than the starting one.
    const std::string kept = write_file("kept.rle",
                                        "#N Kept\n#C kept comment\nx = 2, y = 1, "
                                        "rule = B36/S23\n2o!\n");
    answer(kept);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // A null text means that the name is to be a folder. The comma expression makes the folder
        // first and then yields its path as the reply.
        answer(cases[i].text != nullptr ? write_file(cases[i].name, cases[i].text)
                                        : (fs::create_directories(folder / cases[i].name),
                                           (folder / cases[i].name).string()),
               [](platform::HeadlessBackend&, HWND dialog) {
                   // Ticked for each refused file, since with the box ticked a load replaces the
                   // plane. A failure noticed only after the clearing would lose the cells.
                   CheckDlgButton(dialog, pattern_control::clear_on_load, 1);
               });
    }
    // Filled in by a step and compared by later ones, so it has to live outside them until run()
    // returns.
    Snapshot before;
    std::vector<Step> steps{menu(command::open), at_idle([&] {
                                set_cell(origin, origin);
                                before = Snapshot::take();
                                EXPECT_EQ(before.title, "Morvel - Kept [B36/S23]");
                                // Two cells from "kept.rle" and the one just set.
                                EXPECT_EQ(before.cells.size(), 3u);
                            })};
    for (const Case& c : cases) {
        steps.push_back(menu(command::open));
        steps.push_back(at_idle([&] {
            SCOPED_TRACE(c.name);
            EXPECT_TRUE(Snapshot::take() == before);
        }));
    }
    EXPECT_EQ(run(std::move(steps)), 0);
    // One message for each refused file, and none for "kept.rle".
    ASSERT_EQ(backend.message_boxes().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& shown = backend.message_boxes()[i].request;
        EXPECT_EQ(shown.text, "Unable to read file " + (folder / cases[i].name).string() + "\n" +
                                  cases[i].reason);
        EXPECT_EQ(shown.caption, "Morvel");
        EXPECT_EQ(shown.owner, main_hwnd);
        // The low four bits of a message box type select its buttons; the mask leaves out the icon
        // and other bits.
        EXPECT_EQ(shown.type & 0x0F, static_cast<UINT>(MB_OK));
    }
}

// "morvel FILE": the file opens at the window's centre once the window is up, the middle of an
// RLE pattern's cells on the centre cell; a refused one shows Open's message and changes nothing.
// The window posts itself the command at its creation, as here.
TEST_F(PatternFileTest, TheFileNamedOnTheCommandLineOpensAsOpenWouldOpenIt) {
    const std::string blinker = write_file("blinker.rle", "#N Blinker\nx = 3, y = 1\n3o!\n");
    // A pattern whose third line includes the file itself, so reading ends only at the nesting
    // limit.
    const std::string deep = write_file("deep.lif", "#N deep\n*\n#I deep\n");
    // The step keeps its own copy of the path because it runs later, inside run(). The command is
    // posted and not sent, so the program handles it from its message queue after the step has
    // returned.
    const auto open_on_start = [](const std::string& path) {
        return at_idle([path] {
            start_pattern_file = path;
            PostMessage(main_hwnd, WM_COMMAND, command::open_start_pattern, 0);
        });
    };
    EXPECT_EQ(run({
                  open_on_start(blinker),
                  at_idle([this] {
                      EXPECT_EQ(window_title(), "Morvel - Blinker");
                      // Three cells in a row with the middle one on the centre cell, so one lies
                      // on each side of it.
                      EXPECT_TRUE(live_at(centre_x - 1, centre_y));
                      EXPECT_TRUE(live_at(centre_x, centre_y));
                      EXPECT_TRUE(live_at(centre_x + 1, centre_y));
                      EXPECT_EQ(cell_count, 3u);
                      EXPECT_TRUE(backend.message_boxes().empty());
                  }),
                  open_on_start(deep),
                  at_idle([] {
                      EXPECT_EQ(window_title(), "Morvel - Blinker");
                      EXPECT_EQ(cell_count, 3u);
                      // The refused file had a "#N deep" line ahead of its include, and that name
                      // must not replace the one shown.
                      EXPECT_STREQ(file_description, "Blinker");
                  }),
              }),
              0);
    ASSERT_EQ(backend.message_boxes().size(), 1u);
    EXPECT_EQ(backend.message_boxes()[0].request.text,
              "Unable to read file " + deep + "\nincludes nested deeper than 16 files at \"" +
                  deep + "\" (included from \"" + deep + "\" line 3)");
}

// Under an address-space limit (ulimit -v), a file whose text cannot be held gets Open's message
// like any other failed read and changes nothing. The limit is taken by a child process, so that
// the test program keeps its memory; the sanitizers reserve more address space than it leaves.
TEST_F(PatternFileTest, AFileThatCannotBeHeldInMemoryGetsOpensMessage) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "an address-space limit cannot be taken under AddressSanitizer";
#endif
    // 64 MiB of blanks between the header and the single cell. The limit set below leaves the
    // child 24 MiB more than it already uses, which cannot hold the text.
    const std::string path =
        write_file("big.rle", "x = 1, y = 1\n" + std::string(std::size_t{64} << 20, ' ') + "o!\n");
    answer(path);
    // The reply was queued before the fork, so the child has it in its copy of the backend. The
    // limit also stays with the child.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The first number in statm is the size of the process's address space in pages; times the
        // page size it gives the bytes in use, to which the limit adds 24 MiB.
        std::ifstream statm("/proc/self/statm");
        std::uint64_t pages = 0;
        statm >> pages;
        rlimit limit{};
        limit.rlim_cur = limit.rlim_max =
            pages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE)) + (std::uint64_t{24} << 20);
        if (setrlimit(RLIMIT_AS, &limit) != 0) {
            // _exit leaves at once without running destructors. The fixture's would remove the
            // folder, and the parent still has to do that itself.
            _exit(9);
        }
        // Stays false if the last step is never reached, so a run that stops early does not count
        // as a success.
        bool unchanged = false;
        run({at_idle([] { set_cell(origin, origin); }), menu(command::open),
             at_idle([&] { unchanged = cell_count == 1 && window_title() == "Morvel"; })});
        const bool told =
            backend.message_boxes().size() == 1 &&
            backend.message_boxes()[0].request.text ==
                "Unable to read file " + path + "\nnot enough memory to read \"" + path + "\"";
        // The exit status carries the result, because a failed EXPECT in the child would not be
        // counted by the parent. A missing message (1) is reported ahead of a changed plane (2).
        _exit(!told ? 1 : !unchanged ? 2 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // An exit status exists only if the child ended by itself, so this comes before WEXITSTATUS.
    // The signal number is worked out only when the check fails.
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "1: no such message, 2: plane or title changed, 9: no limit";
}

// A shared-format file that is read but refused says why: a rule that cannot be run, a broken
// line. Nothing of it is placed, the rule and the title stay.
TEST_F(PatternFileTest, ARefusedImportSaysWhyAndChangesNothing) {
    struct Case {
        const char* name;
        const char* text;
        const char* reason;  // the second line of the message
    };
    // One file fails on its rule, in the first line, and the other on a character in its third
    // line, after a whole row had been read.
    const Case cases[] = {
        {"hexagonal.rle", "x = 2, y = 1, rule = B2/S34H\n2o!\n",
         "Line 1: the rule \"B2/S34H\" cannot be run; Morvel runs two-state rules on the eight "
         "neighbours, such as B3/S23"},
        {"broken.cells", "!Name: broken\nOO\nOx\n",
         "Line 3: unexpected \"x\" in a row of the picture (\".\" is a dead cell, \"O\" a live "
         "one)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = write_file(c.name, c.text);
        answer(path);
        run({menu(command::open), at_idle([] {
                 EXPECT_FALSE(live_at(centre_x, centre_y));
                 EXPECT_FALSE(live_at(centre_x + 1, centre_y));
                 EXPECT_EQ(window_title(), "Morvel");
                 EXPECT_EQ(life_rule_notation(current_life_rule()), "B3/S23");
             })});
        // The messages of all the runs are kept in one list, so the last one belongs to this case.
        // It must be there before back() is called.
        ASSERT_FALSE(backend.message_boxes().empty());
        const auto& shown = backend.message_boxes().back().request;
        EXPECT_EQ(shown.text, "Unable to read file " + path + "\n" + c.reason);
        EXPECT_EQ(shown.caption, "Morvel");
        // Even a refused file was confirmed in the chooser, which moved the working directory to
        // its folder.
        fs::current_path(working_directory);
    }
    EXPECT_EQ(backend.message_boxes().size(), std::size(cases));
}

TEST_F(PatternFileTest, ABoxThatCannotBeHadIsReportedOnlyOnce) {
    // The cells lie 100 apart and a box is 8 cells wide, so the pattern needs two boxes. A report
    // for each of them would give two messages.
    const std::string path = write_file("wide.lif", "#R 0 0\n0 0\n100 0\n");
    answer(path);
    // With the limit set to the number of boxes in use, the next request for a new one fails.
    EXPECT_EQ(run({
                  at_idle([] { set_box_record_limit(box_count); }),
                  menu(command::open),
              }),
              0);
    ASSERT_EQ(backend.message_boxes().size(), 1u);
    EXPECT_EQ(backend.message_boxes()[0].request.text, "create(): malloc error");
}

TEST_F(PatternFileTest, ALongPathOpensAndSaves) {
    fs::path deep = folder;
    // Each round adds 21 characters, the '/' and a name of 20, until the folder's path has at
    // least 220.
    while (deep.string().size() < 220) {
        deep /= "a-folder-of-patterns";
    }
    // write_file() puts its own folder in front of the name, so it is given the path relative to
    // that folder.
    const std::string opened = write_file(fs::relative(deep / "domino.lif", folder), domino);
    const std::string saved = (deep / "saved-again.lif").string();
    ASSERT_GT(opened.size(), 200u);
    answer(opened);
    answer(saved);
    EXPECT_EQ(run({
                  menu(command::open),
                  at_idle([&] {
                      EXPECT_EQ(std::string(pattern_dir), deep.string() + "/");
                      EXPECT_EQ(cell_count, 2u);
                  }),
                  menu(command::save),
                  at_idle([&] { EXPECT_EQ(window_title(), "Morvel - " + saved); }),
              }),
              0);
    // Save starts from last_save_file, which is still empty here. The folder that Open stored in
    // pattern_dir does not carry over.
    EXPECT_EQ(shown_dialog(1).initial_directory, "");
    EXPECT_TRUE(fs::is_regular_file(saved));
}

TEST_F(PatternFileTest, FileInfoTakesTheTextsOnOkOnly) {
    // 255 characters, the most the description field takes, so the dialog must show them without a
    // cut.
    const std::string before(255, 'x');
    struct Case {
        const char* name;
        int button;
        // The description expected afterwards; null means that the old texts must still be there.
        const char* description;
    };
    for (const Case& c : {Case{"OK", IDOK, "Edited"}, Case{"Cancel", IDCANCEL, nullptr}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run({
                      at_idle([&] {
                          std::strcpy(file_description, before.c_str());
                          std::strcpy(file_owner, default_file_owner);
                      }),
                      menu(command::file_info),
                      [&](platform::HeadlessBackend& b) {
                          // This step meets the open File Info dialog. The click on OK or Cancel
                          // closes it, and the next step then looks at the stored texts.
                          const HWND dialog = b.dialog();
                          // The texts as they are, the longest one whole.
                          EXPECT_EQ(b.control_text(dialog, pattern_control::description), before);
                          EXPECT_EQ(b.control_text(dialog, pattern_control::comments),
                                    default_file_comments);
                          b.set_control_text(dialog, pattern_control::description, "Edited");
                          b.set_control_text(dialog, pattern_control::owner, "someone");
                          b.click_control(dialog, c.button);
                      },
                      at_idle([&] {
                          EXPECT_EQ(std::string(file_description),
                                    c.description ? c.description : before);
                          EXPECT_STREQ(file_owner, c.description ? "someone" : default_file_owner);
                          // An edited description does not change the title, even after OK; it is
                          // Open and Save that set it.
                          EXPECT_EQ(window_title(), "Morvel");
                      }),
                  }),
                  0);
    }
}

// OK on File Info without an edit gives back the texts as they were, however long.
TEST_F(PatternFileTest, FileInfoKeepsTextsOfTheLongestLength) {
    // The longest texts that the checks below expect back whole. strcpy adds a closing zero, so
    // the arrays must hold 256, 256 and 1024 characters.
    const std::string description(255, 'n');
    const std::string owner(255, 'o');
    const std::string comments(1023, 'c');
    EXPECT_EQ(run({at_idle([&] {
                       std::strcpy(file_description, description.c_str());
                       std::strcpy(file_owner, owner.c_str());
                       std::strcpy(file_comments, comments.c_str());
                   }),
                   menu(command::file_info),
                   [](platform::HeadlessBackend& b) { b.click_control(b.dialog(), IDOK); }}),
              0);
    // The texts are globals and keep their values after run() has returned, so they can be
    // compared here.
    EXPECT_EQ(std::string(file_description), description);
    EXPECT_EQ(std::string(file_owner), owner);
    EXPECT_EQ(std::string(file_comments), comments);
}

}  // namespace
}  // namespace morvel::testing_support
