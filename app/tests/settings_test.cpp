// The settings file morvel.ini: what a missing, a well-formed and a hostile file give, what is
// written back and in which order, and the settings a restart keeps.

#include "app/settings.h"

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/app_state.h"
#include "app/benchmark_dialog.h"
#include "app/command_ids.h"
#include "app/pattern_paths.h"
#include "app/program_resources.h"
#include "app/win_main.h"
#include "display/blend_table.h"
#include "display/display_state.h"
#include "engine/life_plane.h"
#include "engine/view_state.h"
#include "patterns/patterns_state.h"
#include "platform/program.h"
#include "program_fixture.h"

namespace morvel::testing_support {
namespace {

namespace fs = std::filesystem;
using Entry = std::pair<std::string, std::string>;  // "[Section] key", value

// The keys of the file in their order, each with its section and value.
std::vector<Entry> entries_of(const fs::path& path) {
    // Binary mode keeps a '\r' at the end of a line, which is taken off below, so that both kinds
    // of line end give the same entries.
    std::ifstream in(path, std::ios::binary);
    std::vector<Entry> entries;
    std::string section;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!line.empty() && line.front() == '[') {
            // The section keeps its brackets, so a key reads "[Color] ColSpeed". The line is split
            // at its first '=', which leaves any later one in the value; a line without '=' gives
            // no entry.
            section = line;
        } else if (const std::size_t equals = line.find('='); equals != std::string::npos) {
            entries.emplace_back(section + " " + line.substr(0, equals), line.substr(equals + 1));
        }
    }
    return entries;
}

// Reads the bytes as they are, line ends included, so that two saves can be compared byte for
// byte.
std::string file_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string rect_text(const ScreenRect16& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

// load_settings and save_settings alone, in a session of their own (the screen size keeps a
// stored window reachable), with the test's own settings folder.
class SettingsTest : public ProgramTest {
  protected:
    // The session opens after the base constructor has reset the globals and set the settings
    // folder. As a member of the derived class it is also destroyed before the base destructor
    // resets the globals and before the backend it uses goes away.
    SettingsTest() : session(backend) {}

    fs::path file() const { return settings_folder() / "morvel.ini"; }
    // The stream is a temporary, closed at the end of the statement, so the whole text is in the
    // file before load_settings reads it. Binary mode lets NUL bytes and line ends through
    // unchanged.
    void write_file(const std::string& text) { std::ofstream(file(), std::ios::binary) << text; }
    void load(const std::string& text) {
        write_file(text);
        load_settings();
    }

    platform::Session session;
};

// The real program, started and ended once or twice.
using SettingsRunTest = ProgramTest;

TEST_F(SettingsRunTest, WithNoFileEverySettingIsItsDefaultAndTheEndWritesThe24Keys) {
    const fs::path file = settings_folder() / "morvel.ini";
    ASSERT_FALSE(fs::exists(file));
    ScreenRect16 stored = rect_chosen_by_window_system;
    ScreenRect16 boxes{};
    EXPECT_EQ(run({at_idle([] {
                  EXPECT_EQ(cell_color, RGB(255, 0, 0));
                  EXPECT_EQ(background_color, RGB(255, 255, 255));
                  EXPECT_EQ(color_advance, 0);
                  EXPECT_EQ(cells_3d, 0);
                  EXPECT_EQ(blend_count, 6u);
                  EXPECT_EQ(col_speed, 32u);
                  EXPECT_EQ(show_boxes_view, 0);
                  EXPECT_EQ(scale_shift, 3);
                  EXPECT_STREQ(pattern_dir, "");
                  EXPECT_STREQ(last_save_file, "");
                  EXPECT_STREQ(file_description, "");
                  EXPECT_STREQ(file_owner, "id \"Name\"@machine");
                  EXPECT_STREQ(file_comments, "Enter your comments here");
                  EXPECT_EQ(tick_delay, 10);
                  EXPECT_EQ(count_cells, 0);
                  EXPECT_EQ(benchmark_gens, 100);
              })}),
              0);
    // The fixture resets the globals only in its constructor and destructor, so after the run they
    // still hold the rectangles it ended with. The expected text is built from them because the
    // window's place is not a fixed number.
    stored = main_window_rect;
    boxes = boxes_view_rect;
    // Comparing whole vectors checks the order of the keys as well as their values, and fails on a
    // missing or an additional key.
    const std::vector<Entry> expected{
        {"[Color] Cell Color", "255,0,0"},
        {"[Color] Background Color", "255,255,255"},
        {"[Color] Color Advance", "No"},
        {"[Color] 3D Cells", "No"},
        {"[Color] ColBlend1", "255,0,0"},
        {"[Color] ColBlend2", "0,255,0"},
        {"[Color] ColBlend3", "0,0,255"},
        {"[Color] ColBlend4", "255,0,255"},
        {"[Color] ColBlend5", "255,255,0"},
        {"[Color] ColBlend6", "0,255,255"},
        {"[Color] ColSpeed", "32"},
        {"[Window] Maximized", "No"},
        {"[Window] Window", rect_text(stored)},
        {"[Window] BoxWindow", std::to_string(boxes.left) + "," + std::to_string(boxes.top) + "," +
                                   std::to_string(boxes.right) + "," +
                                   std::to_string(boxes.bottom)},
        {"[Window] ShowBoxWindow", "No"},
        {"[Window] Scale", "3"},
        {"[Dir] Pattern Dir", ""},
        {"[Dir] Last save file", ""},
        {"[File] Description", ""},
        {"[File] Owner", "id \"Name\"@machine"},
        {"[File] Comment1", "Enter your comments here"},
        {"[General] FrameDelay", "10"},
        {"[General] ViewCellCount", "No"},
        {"[General] BenchamrkGens", "100"},
    };
    EXPECT_EQ(entries_of(file), expected);
}

// One value each; the rest of the settings stay at their defaults.
TEST_F(SettingsTest, ValuesAreReadInTheirFormsAndBroughtIntoRange) {
    struct Case {
        const char* name;
        const char* file;
        // Run right after the load. An ASSERT inside returns from this lambda alone, so the loop
        // goes on with the next case.
        std::function<void()> check;
    };
    // Values out of range are treated in two ways. ColSpeed and FrameDelay move to the nearest
    // bound: 0 gives 1 and 5000 gives 1000, -5 gives 0 and 20000 gives 10000. Scale and
    // BenchamrkGens fall back to their defaults: -4 and 6 give 3, 0 gives 100. A colour keeps the
    // low 8 bits of each number: 1000 is 3 * 256 + 232 and gives 232, 256 gives 0 and -1 gives
    // 255. A window rectangle that is off the screen or has no width becomes -32768,0,0,0.
    const Case cases[] = {
        {"yes", "[Color]\nColor Advance=yes\n", [] { EXPECT_EQ(color_advance, 1); }},
        {"YES in another case of section and key", "[color]\ncolor advance=YES\n",
         [] { EXPECT_EQ(color_advance, 1); }},
        {"1 is not Yes", "[Color]\nColor Advance=1\n", [] { EXPECT_EQ(color_advance, 0); }},
        {"empty keeps the default", "[Color]\nColor Advance=\n3D Cells=\n",
         [] { EXPECT_EQ(color_advance, 0); }},
        {"colour, low 8 bits", "[Color]\nCell Color=1000,256,-1\n",
         [] { EXPECT_EQ(cell_color, RGB(232, 0, 255)); }},
        {"colour, one number changes red only", "[Color]\nBackground Color=7\n",
         [] { EXPECT_EQ(background_color, RGB(7, 255, 255)); }},
        {"colour, no number", "[Color]\nCell Color=red\n",
         [] { EXPECT_EQ(cell_color, RGB(255, 0, 0)); }},
        {"ColBlend1 alone", "[Color]\nColBlend1=0,0,255\n",
         [] {
             // A list in the file replaces the default list as a whole: one key leaves one colour,
             // not one new colour and five old ones.
             ASSERT_EQ(blend_count, 1u);
             EXPECT_EQ(blend_colors[0], RGB(0, 0, 255));
         }},
        {"ColBlend2 without ColBlend1", "[Color]\nColBlend2=0,0,255\n",
         [] {
             // The list is read from ColBlend1 on and ends at the first key that is missing, so a
             // lone ColBlend2 is not reached and all six defaults stay. Index 5 is the sixth of
             // them.
             ASSERT_EQ(blend_count, 6u);
             EXPECT_EQ(blend_colors[5], RGB(0, 255, 255));
         }},
        {"ColSpeed 0", "[Color]\nColSpeed=0\n", [] { EXPECT_EQ(col_speed, 1u); }},
        {"ColSpeed 5000", "[Color]\nColSpeed=5000\n", [] { EXPECT_EQ(col_speed, 1000u); }},
        {"Scale 0 (1:2)", "[Window]\nScale=0\n", [] { EXPECT_EQ(scale_shift, 0); }},
        {"Scale -3 (1:16)", "[Window]\nScale=-3\n", [] { EXPECT_EQ(scale_shift, -3); }},
        {"Scale -4", "[Window]\nScale=-4\n", [] { EXPECT_EQ(scale_shift, 3); }},
        {"Scale 6", "[Window]\nScale=6\n", [] { EXPECT_EQ(scale_shift, 3); }},
        {"Scale 70000", "[Window]\nScale=70000\n", [] { EXPECT_EQ(scale_shift, 3); }},
        {"Scale 5", "[Window]\nScale=5\n", [] { EXPECT_EQ(scale_shift, 5); }},
        {"FrameDelay -5", "[General]\nFrameDelay=-5\n", [] { EXPECT_EQ(tick_delay, 0); }},
        {"FrameDelay 20000", "[General]\nFrameDelay=20000\n", [] { EXPECT_EQ(tick_delay, 10000); }},
        {"FrameDelay with a tail", "[General]\nFrameDelay=12ms\n",
         [] { EXPECT_EQ(tick_delay, 12); }},
        {"FrameDelay no number", "[General]\nFrameDelay=fast\n", [] { EXPECT_EQ(tick_delay, 10); }},
        {"BenchamrkGens 0", "[General]\nBenchamrkGens=0\n", [] { EXPECT_EQ(benchmark_gens, 100); }},
        {"BenchamrkGens 100000", "[General]\nBenchamrkGens=100000\n",
         [] { EXPECT_EQ(benchmark_gens, 100000); }},
        {"Window -32768,0,0,0", "[Window]\nWindow=-32768,0,0,0\n",
         [] { EXPECT_EQ(rect_text(main_window_rect), "-32768,0,0,0"); }},
        {"Window on the screen", "[Window]\nWindow=10,20,300,200\n",
         [] { EXPECT_EQ(rect_text(main_window_rect), "10,20,300,200"); }},
        {"Window wholly off the screen", "[Window]\nWindow=5000,5000,5400,5300\n",
         [] { EXPECT_EQ(rect_text(main_window_rect), "-32768,0,0,0"); }},
        {"Window with no width", "[Window]\nWindow=10,10,10,300\n",
         [] { EXPECT_EQ(rect_text(main_window_rect), "-32768,0,0,0"); }},
        {"BoxWindow with two numbers", "[Window]\nBoxWindow=1,2\n",
         [] {
             EXPECT_EQ(boxes_view_rect.left, 1);
             EXPECT_EQ(boxes_view_rect.top, 2);
             // The value gives left and top only; the edges it does not name keep their default of
             // 200.
             EXPECT_EQ(boxes_view_rect.right, 200);
             EXPECT_EQ(boxes_view_rect.bottom, 200);
         }},
        {"comments with an empty line", "[File]\nComment1=first\nComment2=\nComment3=third\n",
         [] { EXPECT_STREQ(file_comments, "first\r\n\r\nthird"); }},
        {"a comment line <EMPTY> ends the list",
         "[File]\nComment1=a\nComment2=<EMPTY>\nComment3=c\n",
         [] { EXPECT_STREQ(file_comments, "a"); }},
        {"an empty Owner keeps the default", "[File]\nOwner=\n",
         [] { EXPECT_STREQ(file_owner, default_file_owner); }},
        {"texts", "[Dir]\nPattern Dir=/p/\nLast save file=/p/x.lif\n[File]\nDescription=Gun\n",
         [] {
             EXPECT_STREQ(pattern_dir, "/p/");
             EXPECT_STREQ(last_save_file, "/p/x.lif");
             EXPECT_STREQ(file_description, "Gun");
         }},
        {"a byte-order mark before the first section", "\xEF\xBB\xBF[Color]\nColSpeed=7\n",
         [] { EXPECT_EQ(col_speed, 7u); }},
    };
    // Nothing is reset between the cases, so load_settings has to start from the defaults itself.
    // Otherwise the single colour of the ColBlend1 case would still be there when the next case
    // expects six.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(c.file);
        c.check();
    }
}

TEST_F(SettingsTest, OnlyTheFirst20BlendColoursAreTaken) {
    std::string text = "[Color]\n";
    // Each colour carries its own number in red, so the entry at index 19 tells that the first 20
    // were kept in order and not the last 20.
    for (int i = 1; i <= 25; ++i) {
        text += "ColBlend" + std::to_string(i) + "=" + std::to_string(i) + ",0,0\n";
    }
    load(text);
    ASSERT_EQ(blend_count, 20u);
    EXPECT_EQ(blend_colors[19], RGB(20, 0, 0));
}

// Every setting away from its default, written, read and written again: the same file.
TEST_F(SettingsTest, AFileWithEveryKeyIsWrittenBackUnchanged) {
    set_default_settings();
    cell_color = RGB(1, 2, 3);
    background_color = RGB(4, 5, 6);
    color_advance = 1;
    cells_3d = 1;
    blend_count = 2;
    blend_colors[0] = RGB(7, 8, 9);
    blend_colors[1] = RGB(10, 11, 12);
    col_speed = 99;
    main_window_maximized = 1;
    // Both corners must give a window that can be reached on the session's screen, or the load
    // would replace the rectangle and the second save would differ from the first.
    main_window_rect = {10, 20, 500, 400};
    boxes_view_rect = {30, 40, 130, 140};
    show_boxes_view = 1;
    scale_shift = 5;
    std::strcpy(pattern_dir, "/home/me/patterns/");
    std::strcpy(last_save_file, "/home/me/patterns/mine.lif");
    std::strcpy(file_description, "A gun");
    std::strcpy(file_owner, "me@here Tue Dec 22 09:00:00 2026");
    // The empty middle line has to reach the file as a Comment2 key with no value. Were the key
    // left out, the list would end after "first" on the way back.
    std::strcpy(file_comments, "first\r\n\r\nthird");
    tick_delay = 250;
    count_cells = 1;
    benchmark_gens = 5000;
    save_settings();
    const std::string written = file_text(file());

    // Back to the defaults first, so that the values checked below can only have come from the
    // file.
    set_default_settings();
    load_settings();
    EXPECT_EQ(cell_color, RGB(1, 2, 3));
    EXPECT_EQ(blend_count, 2u);
    EXPECT_EQ(blend_colors[1], RGB(10, 11, 12));
    EXPECT_EQ(rect_text(main_window_rect), "10,20,500,400");
    EXPECT_EQ(boxes_view_rect.right, 130);
    EXPECT_EQ(scale_shift, 5);
    EXPECT_STREQ(file_comments, "first\r\n\r\nthird");
    EXPECT_EQ(benchmark_gens, 5000);
    save_settings();
    EXPECT_EQ(file_text(file()), written);
    const std::vector<Entry> entries = entries_of(file());
    // The default file has 24 keys, of which six are blend colours and one is a comment line. The
    // other 17 with two colours and three lines make 22.
    EXPECT_EQ(entries.size(), 22u);  // two blend colours and three comment lines
}

TEST_F(SettingsTest, AShorterListLeavesNoHigherKeyBehind) {
    set_default_settings();
    std::strcpy(file_comments, "1\r\n2\r\n3\r\n4\r\n5");
    save_settings();
    // The first save left six colours and five comment lines in the file. The second has to delete
    // ColBlend3 to 6 and Comment2 to 5, since a load reads on until a number is missing and would
    // bring the old entries back.
    blend_count = 2;
    std::strcpy(file_comments, "only");
    save_settings();
    std::vector<std::string> numbered;
    for (const auto& [key, value] : entries_of(file())) {
        if (key.find("ColBlend") != std::string::npos || key.find("Comment") != std::string::npos)
            numbered.push_back(key + "=" + value);
    }
    EXPECT_EQ(numbered,
              (std::vector<std::string>{"[Color] ColBlend1=255,0,0", "[Color] ColBlend2=0,255,0",
                                        "[File] Comment1=only"}));
}

// Comments up to their whole length, in lines longer than any other value, come back whole.
TEST_F(SettingsTest, LongCommentLinesRoundTrip) {
    // The longest text is 1023 characters and a terminating NUL. The second case reaches it with a
    // break inside: 600 + 2 + 421. The last one ends in an empty line, which needs a key of its
    // own for the final break to come back.
    const std::string cases[] = {
        std::string(1000, 'x'),
        std::string(600, 'a') + "\r\n" + std::string(421, 'b'),
        std::string(1023, 'z'),
        "ends with a line break\r\n",
    };
    for (const std::string& comments : cases) {
        SCOPED_TRACE(comments.size());
        set_default_settings();
        std::strcpy(file_comments, comments.c_str());
        save_settings();
        // Empties the text, so that it cannot match below without having been read from the file.
        file_comments[0] = '\0';
        load_settings();
        EXPECT_EQ(std::string(file_comments), comments);
    }
}

TEST_F(SettingsTest, ACommentTextIsCutWhereItIsFull) {
    std::string text = "[File]\n";
    for (int i = 1; i <= 10; ++i) {
        text += "Comment" + std::to_string(i) + "=" + std::string(200, 'a' + i) + "\n";
    }
    load(text);
    EXPECT_EQ(std::strlen(file_comments), 1023u);
    EXPECT_EQ(std::string(file_comments).substr(0, 202), std::string(200, 'b') + "\r\n");
}

TEST_F(SettingsTest, AHostileFileGivesDefaultsWhereItsValuesAreUnusable) {
    struct Case {
        const char* name;
        // A std::string and not a const char*, as a text here can hold NUL bytes and has to keep
        // its full length.
        std::string text;
    };
    // Each empty comment adds only a line break of two characters. 513 lines would already need
    // 1024, one more than the text can hold, so most of the 10000 keys come after it is full.
    std::string many_keys = "[File]\n";
    for (int i = 1; i <= 10000; ++i) {
        many_keys += "Comment" + std::to_string(i) + "=\n";
    }
    std::string junk;
    for (int i = 0; i < 65536; ++i) {
        // 7919 is odd, so each run of 256 steps goes through every byte value once, NUL, brackets
        // and line ends included. The junk is the same in every run, and the product stays below
        // the limit of int.
        junk += static_cast<char>((i * 7919) % 256);
    }
    // The literal is split before the 4 because "\04" would be read as one octal escape and not as
    // a NUL followed by the digit.
    constexpr char with_nul_bytes[] =
        "[Color]\nCell Color=\0\0\0\n[Window]\nScale=\0"
        "4\n";
    const Case cases[] = {
        {"binary junk", junk},
        {"NUL bytes", std::string(with_nul_bytes, sizeof with_nul_bytes - 1)},
        {"10 000 keys", many_keys},
        {"a line of 1 MB", "[Color]\nCell Color=" + std::string(1 << 20, '9') + "\n" +
                               "[File]\nDescription=" + std::string(1 << 20, 'd') + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(c.text);
        // Only the bounds are checked, as they must hold whatever the file says. The texts must be
        // shorter than their arrays, so that the terminator fits too.
        EXPECT_GE(scale_shift, -3);
        EXPECT_LE(scale_shift, 5);
        EXPECT_GE(col_speed, 1u);
        EXPECT_LE(col_speed, 1000u);
        EXPECT_LE(blend_count, max_blend_colors);
        EXPECT_LT(std::strlen(file_comments), file_comments_size);
        EXPECT_LT(std::strlen(file_description), file_description_size);
        save_settings();  // and the end of the run writes it without harm
    }
    // The globals still hold the last case here, so the 1 MB line has to stay at the end of the
    // table.
    EXPECT_EQ(std::strlen(file_description), 255u);  // the 1 MB line, cut where the text is full
}

// A named pipe at the settings path (no writer ever comes) must neither hang the start nor be
// replaced at the end: the run has every default and the pipe is still there.
TEST_F(SettingsRunTest, APipeAtTheSettingsPathGivesTheDefaultsAndStays) {
    const fs::path file = settings_folder() / "morvel.ini";
    // Opening a pipe to read normally waits for a writer, so a plain open at the start would never
    // return.
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    EXPECT_EQ(run({at_idle([] {
                  EXPECT_EQ(cell_color, RGB(255, 0, 0));
                  EXPECT_EQ(scale_shift, 3);
                  EXPECT_STREQ(file_comments, "Enter your comments here");
              })}),
              0);
    EXPECT_TRUE(fs::is_fifo(file));
    // The pipe is the one entry in the folder: the save at the end left no other file beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(settings_folder()), fs::directory_iterator()),
              1);
}

// A file grown by hand: a comment line of 15 MB and 2000 numbered comment keys. Reading takes
// the lines until the comments are full; the end writes those lines back, deletes the next 512
// keys of the list and keeps everything else, the long line too.
TEST_F(SettingsTest, ABigFileIsReadAndWrittenBackWithItsOtherLinesKept) {
    // The line has no '=', so entries_of passes over it, and it stands before the first section.
    const std::string long_line = ";" + std::string(15'000'000, 'x');
    std::string text = long_line + "\n[File]\n";
    for (int i = 1; i <= 2000; ++i) {
        text += "Comment" + std::to_string(i) + "=line " + std::to_string(i) + "\n";
    }
    load(text);
    int lines = 1;
    for (const char* c = file_comments; *c != '\0'; ++c) {
        lines += *c == '\r';
    }
    ASSERT_GT(lines, 100);
    // Makes sure that there are keys beyond the deleted ones, or the test would not show that they
    // are kept.
    ASSERT_LT(lines + 512, 2000);
    save_settings();
    std::vector<int> numbers;
    for (const auto& [key, value] : entries_of(file())) {
        if (key.rfind("[File] Comment", 0) == 0) {
            // "[File] Comment" is 14 characters long; the number follows it.
            const int number = std::stoi(key.substr(14));
            numbers.push_back(number);
            const std::string line = "line " + std::to_string(number);
            // The last line read is cut where the comments were full.
            EXPECT_EQ(value, number == lines ? line.substr(0, value.size()) : line);
        }
    }
    std::vector<int> expected;
    for (int i = 1; i <= 2000; ++i) {
        // With 114 lines read, keys 1 to 114 are written back, 115 to 626 are deleted and 627 to
        // 2000 stay. The comparison checks their order too.
        if (i <= lines || i > lines + 512) {
            expected.push_back(i);
        }
    }
    EXPECT_EQ(numbers, expected);
    const std::string written = file_text(file());
    EXPECT_EQ(written.substr(0, long_line.size() + 1), long_line + "\n");
}

// What a run leaves, the next run starts with: through the real program, twice.
TEST_F(SettingsRunTest, TheNextStartOpensAsTheLastRunEnded) {
    // Filled in by a step of the first run and compared in the second; both lambdas hold it by
    // reference, so it has to outlive both runs.
    RECT boxes_placed{};
    EXPECT_EQ(run({
                  menu(command::view_boxes),
                  [](platform::HeadlessBackend& b) { b.maximize(main_hwnd); },
                  at_idle([&] {
                      MoveWindow(boxes_view_hwnd, 300, 200, 150, 120, TRUE);
                      // Read back from the window and not worked out from the numbers above, so
                      // that the second run is held to the place the window really had.
                      GetWindowRect(boxes_view_hwnd, &boxes_placed);
                      // Set straight in the globals, from which the end of the run writes the
                      // file.
                      scale_shift = 4;
                      tick_delay = 77;
                  }),
              }),
              0);
    // Looked at before anything else happens (run() would give the window a size first).
    backend.then([&](platform::HeadlessBackend& b) {
        WINDOWPLACEMENT placement;
        GetWindowPlacement(main_hwnd, &placement);
        EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
        EXPECT_TRUE(IsWindowVisible(boxes_view_hwnd));
        RECT boxes;
        GetWindowRect(boxes_view_hwnd, &boxes);
        EXPECT_EQ(boxes.left, boxes_placed.left);
        EXPECT_EQ(boxes.top, boxes_placed.top);
        EXPECT_EQ(boxes.right, boxes_placed.right);
        EXPECT_EQ(boxes.bottom, boxes_placed.bottom);
        EXPECT_EQ(scale_shift, 4);
        EXPECT_EQ(tick_delay, 77);
        // run() is not used here, so the step has to type the Q that ends the program itself.
        b.type_char('Q');
    });
    EXPECT_EQ(platform::run_program(WinMain, program_resources, backend), 0);
}

}  // namespace
}  // namespace morvel::testing_support
