// Undo and redo through the keys and the Edit menu: every kind of change taken back and brought
// again with the plane compared exactly, runs that give the same figures again after an undo, the
// menu's marks, and the bounds of the history.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/benchmark_dialog.h"
#include "app/command_ids.h"
#include "app/edit_history.h"
#include "app/options_dialog.h"
#include "display/display_state.h"
#include "display/run_state.h"
#include "engine/engine_ui.h"
#include "engine/generation_step.h"
#include "engine/life_plane.h"
#include "engine/rule_tables.h"
#include "patterns/patterns_state.h"
#include "program_fixture.h"

namespace morvel::testing_support {
namespace {

// Drives the program through keys, mouse, menu and dialogs and checks that undo and redo bring
// back exact snapshots of the plane and its settings. Table rows each supply the steps of one kind
// of change, and a shared test body takes a snapshot before and after it, then undoes and redoes
// it by key and by menu. The steps are only queued while a test is being built and take effect
// inside run(), so the checks sit in at_idle steps among them. Start cells are placed relative to
// this origin, and the last tests use the history class alone, without the program.
constexpr std::uint32_t origin = 2100000000;

// What undo must put back, exactly: the boxes in list order with their cells and empty steps,
// the counters, the rule, the colours, the title and the pattern's texts.
struct Seen {
    // Flat, five values per box: a difference at index 7 is cells[0] of the second box.
    std::vector<std::uint32_t> boxes;  // x, y, cells, empty_gens of each box in list order
    std::uint32_t generation = 0;
    std::uint32_t boxes_in_use = 0;
    std::uint32_t cells = 0;
    RuleAndColours rule_and_colours;
    std::string title;
    std::string description;
    std::string comments;

    // Memberwise, so the same cells held in boxes of a different list order count as unequal.
    bool operator==(const Seen&) const = default;
};

Seen seen_now() {
    Seen seen;
    for (const Box* box = box_list; box != nullptr; box = box->list_next) {
        seen.boxes.insert(seen.boxes.end(),
                          {box->x, box->y, box->cells[0], box->cells[1], box->empty_gens});
    }
    // The counters are read on their own rather than summed from the list, so an undo that rebuilt
    // the boxes but left a stale counter is noticed.
    seen.generation = generation_count;
    seen.boxes_in_use = box_count;
    seen.cells = cell_count;
    seen.rule_and_colours = capture_rule_and_colours();
    char title[300];
    GetWindowText(main_hwnd, title, sizeof title);
    seen.title = title;
    seen.description = file_description;
    seen.comments = file_comments;
    return seen;
}

// At scale 3 a cell is 4 pixels square.
POINT cell_centre(int cx, int cy) {
    // The added 2 moves the point from the cell's corner to its middle: cell (40, 40) gives pixel
    // (162, 162).
    return POINT{4 * cx + 2, 4 * cy + 2};
}

// A letter's virtual key code is its capital's character code, and with Ctrl held the character
// becomes its place in the alphabet: 'Z' gives 26, 'Y' 25. The letter must therefore be passed as
// a capital.
Step press_control(char letter) {
    return Action{[letter](platform::HeadlessBackend& b) {
        b.press_key(static_cast<WORD>(letter), static_cast<char>(letter - 'A' + 1));
    }};
}
Step undo_key() {
    return press_control('Z');
}
Step redo_key() {
    return press_control('Y');
}

// A glider and a blinker, so that runs have something to compute.
void place_start_cells() {
    const int cells[][2] = {{11, 10}, {12, 11}, {10, 12}, {11, 12},
                            {12, 12}, {30, 20}, {31, 20}, {32, 20}};
    // Cells go straight into the plane through set_cell, not through mouse input.
    for (const auto& cell : cells) {
        set_cell(origin + static_cast<std::uint32_t>(cell[0]),
                 origin + static_cast<std::uint32_t>(cell[1]));
    }
}

// A row holds a function rather than finished steps, so that side effects such as writing the
// pattern file happen when its own test runs, not when the table is initialised.
struct ChangeCase {
    const char* name;
    std::function<std::vector<Step>()> change;
};

const ChangeCase changes[] = {
    {"MouseStroke",
     [] {
         // Button down, two moves and button up reach the program as four events, yet the shared
         // test demands a single undo step for them.
         return std::vector<Step>{
             Action{[](platform::HeadlessBackend& b) {
                 b.mouse_down(main_hwnd, cell_centre(40, 40));
             }},
             Action{[](platform::HeadlessBackend& b) {
                 b.mouse_move(main_hwnd, cell_centre(41, 40));
             }},
             Action{[](platform::HeadlessBackend& b) {
                 b.mouse_move(main_hwnd, cell_centre(42, 41));
             }},
             Action{
                 [](platform::HeadlessBackend& b) { b.mouse_up(main_hwnd, cell_centre(42, 41)); }},
         };
     }},
    {"ErasingStroke",
     [] {
         // Starts on a live cell of the blinker, which is what makes this stroke erase. It depends
         // on the blinker lying flat again after the two generations made in the test's
         // preparation.
         return std::vector<Step>{
             Action{[](platform::HeadlessBackend& b) {
                 b.mouse_down(main_hwnd, cell_centre(30, 20));
             }},
             Action{[](platform::HeadlessBackend& b) {
                 b.mouse_move(main_hwnd, cell_centre(31, 20));
             }},
             Action{
                 [](platform::HeadlessBackend& b) { b.mouse_up(main_hwnd, cell_centre(31, 20)); }},
         };
     }},
    {"Randomize", [] { return std::vector<Step>{keys("!")}; }},
    {"OpenedFile",
     [] {
         const std::filesystem::path file =
             std::filesystem::temp_directory_path() /
             ("morvel-undo-open-" + std::to_string(::getpid()) + ".rle");
         // The temporary stream is destroyed at the end of this statement, which flushes and
         // closes the file before the program opens it. The pattern brings its own rule, so undo
         // has more than cells to put back.
         std::ofstream(file) << "#N Opened\nx = 3, y = 1, rule = B36/S23\n3o!\n";
         return std::vector<Step>{
             [file](platform::HeadlessBackend& b) {
                 // The answer has to be queued before the Open command asks for a file. The file
                 // is removed once the program is idle again, so the later redo has to work
                 // without it.
                 b.answer_file_dialog({file.string(), 1, {}});
             },
             menu(command::open),
             at_idle([file] { std::filesystem::remove(file); }),
         };
     }},
    {"Clear", [] { return std::vector<Step>{keys("C")}; }},
    {"SingleStepsInARow",
     [] {
         // Three separate key presses that must end up as one step of the history, since single
         // generations in a row are grouped.
         return std::vector<Step>{keys("o"), keys("o"), keys("o")};
     }},
    {"RunFromGoToStop",
     [] {
         // The first key starts the run and the second stops it, so the plane is at rest when the
         // snapshot after the change is taken.
         return std::vector<Step>{keys("g"), wait(500), keys("g")};
     }},
    {"BenchmarkRun",
     [] {
         return std::vector<Step>{
             keys("B"),
             [](platform::HeadlessBackend& b) {
                 b.set_control_text(b.dialog(), benchmark_control::generations, "37");
                 b.click_control(b.dialog(), benchmark_control::go);
             },
             [](platform::HeadlessBackend& b) { b.click_control(b.dialog(), IDCANCEL); },
         };
     }},
    {"RuleAndColoursInOptions",
     [] {
         return std::vector<Step>{
             keys("O"),
             [](platform::HeadlessBackend& b) {
                 // The colour answer is queued before the click that opens the chooser. Rule and
                 // colour are both changed before OK, so one undo must bring back the two
                 // together.
                 b.answer_color_chooser({RGB(0, 0, 80), std::nullopt});
                 b.set_control_text(b.dialog(), options_control::birth, "36");
                 b.click_control(b.dialog(), options_control::background_color);
             },
             [](platform::HeadlessBackend& b) { b.click_control(b.dialog(), IDOK); },
         };
     }},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ChangeCase. Without it a failing row would be printed as raw bytes instead of its name.
void PrintTo(const ChangeCase& row, std::ostream* out) {
    *out << row.name;
}

class UndoChange : public ProgramTest, public ::testing::WithParamInterface<ChangeCase> {};

// Every kind of change goes back in one step to the state before it and comes again in one.
TEST_P(UndoChange, GoesBackExactlyAndComesAgain) {
    // Captured by reference in the queued steps, so both must outlive the call to run().
    Seen before;
    Seen after;
    std::vector<Step> steps = {
        at_idle([] {
            // The blinker stands upright after the generation made here and lies flat again after
            // the one from the key that follows, so cells (30, 20) and (31, 20) are alive when a
            // row begins.
            place_start_cells();
            // Some boxes have stayed empty for a step: their counters must come back too.
            generation_step();
        }),
        keys("o"),
        press_control('C'),  // a step that is not a change: nothing to do with the history
        at_idle([&] {
            // Drops what the preparation recorded, so that the count of one checked later belongs
            // to the row's change alone. The history is cleared directly here, hence the explicit
            // menu update.
            edit_history.clear();
            update_edit_menu();
            before = seen_now();
        }),
    };
    // The returned vector lives until the loop ends, so its steps can be moved out safely.
    for (Step& step : GetParam().change()) {
        steps.push_back(std::move(step));
    }
    steps.push_back(at_idle([&] {
        after = seen_now();
        // Guards the comparisons below: if the change did nothing, undo and redo would pass
        // without being tested.
        EXPECT_NE(after, before) << "the change changed nothing";
        EXPECT_EQ(edit_history.undo_steps(), 1u) << "one step for the whole change";
    }));
    steps.push_back(undo_key());
    steps.push_back(at_idle([&] {
        EXPECT_TRUE(seen_now() == before) << "undo";
        EXPECT_EQ(run_state, run_stopped);
    }));
    steps.push_back(redo_key());
    steps.push_back(at_idle([&] { EXPECT_TRUE(seen_now() == after) << "redo"; }));
    // The second round starts from the redone state, so it also shows that a redo leaves the step
    // ready to be undone again.
    steps.push_back(menu(command::undo));
    steps.push_back(at_idle([&] { EXPECT_TRUE(seen_now() == before) << "undo from the menu"; }));
    steps.push_back(menu(command::redo));
    steps.push_back(at_idle([&] { EXPECT_TRUE(seen_now() == after) << "redo from the menu"; }));
    EXPECT_EQ(run(std::move(steps)), 0);
}

// Row names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Table, UndoChange, ::testing::ValuesIn(changes),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

using UndoTest = ProgramTest;

UINT menu_state(WORD id) {
    return GetMenuState(GetMenu(main_hwnd), id, MF_BYCOMMAND);
}
bool grayed(WORD id) {
    return (menu_state(id) & MF_GRAYED) != 0;
}

// Undo of a run stops it and puts back the start; the run made again gives the same figures.
TEST_F(UndoTest, ARunUndoneWhileRunningGivesTheSameFiguresAgain) {
    Seen start;
    Seen after_ten;
    EXPECT_EQ(run({
                  at_idle([&] {
                      place_start_cells();
                      start = seen_now();
                  }),
                  keys("g"),
                  wait(300),
                  undo_key(),
                  at_idle([&] {
                      // The undo key came while the run was still going, so it has to stop the run
                      // as well as restore the plane.
                      EXPECT_EQ(run_state, run_stopped);
                      EXPECT_TRUE(seen_now() == start);
                  }),
                  keys("oooooooooo"),
                  at_idle([&] { after_ten = seen_now(); }),
                  undo_key(),
                  at_idle([&] { EXPECT_TRUE(seen_now() == start); }),
                  keys("oooooooooo"),
                  at_idle([&] {
                      // Ten single steps from generation 0. One undo took all ten back before they
                      // were made again, so equality here shows that nothing left over from the
                      // first pass affects the second.
                      EXPECT_EQ(after_ten.generation, 10u);
                      EXPECT_TRUE(seen_now() == after_ten);
                  }),
              }),
              0);
}

TEST_F(UndoTest, TheMenuGraysWhatCannotBeDoneAndANewChangeDropsTheRedoSteps) {
    EXPECT_EQ(run({
                  at_idle([] {
                      EXPECT_TRUE(grayed(command::undo));
                      EXPECT_TRUE(grayed(command::redo));
                  }),
                  keys("!"),
                  at_idle([] {
                      EXPECT_FALSE(grayed(command::undo));
                      EXPECT_TRUE(grayed(command::redo));
                  }),
                  keys("o"),
                  undo_key(),
                  at_idle([] {
                      // Randomize and one generation were recorded and the generation was undone,
                      // leaving one step on each side.
                      EXPECT_FALSE(grayed(command::undo));
                      EXPECT_FALSE(grayed(command::redo));
                  }),
                  keys("C"),
                  at_idle([] {
                      EXPECT_FALSE(grayed(command::undo));
                      EXPECT_TRUE(grayed(command::redo)) << "the step undone is gone";
                      EXPECT_EQ(edit_history.undo_steps(), 2u);  // Randomize, Clear
                  }),
                  undo_key(),
                  undo_key(),
                  at_idle([] {
                      // The plane was empty before Randomize, so undoing Clear and then Randomize
                      // ends with no boxes.
                      EXPECT_EQ(box_count, 0u);
                      EXPECT_TRUE(grayed(command::undo));
                  }),
                  undo_key(),        // nothing left: nothing happens
                  keys("\x1b\x1b"),  // the menu taken away and back keeps the marks
                  at_idle([] {
                      EXPECT_TRUE(grayed(command::undo));
                      EXPECT_FALSE(grayed(command::redo));
                  }),
              }),
              0);
}

// The history on its own: its two bounds, oldest first.
EditState state_of_generation(std::uint32_t generation, std::size_t boxes) {
    // The generation number serves as a label to recognise the state by, and the box count gives
    // it a size in memory.
    EditState state;
    state.plane.generation_count = generation;
    state.plane.boxes.resize(boxes);
    return state;
}

TEST(EditHistoryBounds, TheOldestStepsGoFirstPastEitherBound) {
    struct Bound {
        const char* name;
        std::size_t max_steps;
        std::size_t max_bytes;
        std::size_t boxes_each;
        std::size_t kept;
    };
    // Measured rather than written as a number, so the byte bounds follow any change in the size
    // of a box or state.
    const std::size_t one_step = state_of_generation(0, 1000).memory_bytes();
    // Five states are recorded per row. Under the step bound 3, 4 and 5 remain; a limit of three
    // and a half states also holds three, as a fourth would pass it; half a state holds none.
    const Bound bounds[] = {
        {"Steps", 3, std::size_t{1} << 30, 1000, 3},
        {"Bytes", 100, 3 * one_step + one_step / 2, 1000, 3},
        {"AStepLargerThanTheWhole", 100, one_step / 2, 1000, 0},
    };
    for (const Bound& bound : bounds) {
        SCOPED_TRACE(bound.name);
        EditHistory history(bound.max_steps, bound.max_bytes);
        for (std::uint32_t generation = 1; generation <= 5; ++generation) {
            history.record(state_of_generation(generation, bound.boxes_each));
        }
        EXPECT_EQ(history.undo_steps(), bound.kept);
        EXPECT_LE(history.memory_bytes(), bound.max_bytes);
        // What is left are the newest steps, newest first.
        for (std::uint32_t expected = 5; expected > 5 - bound.kept; --expected) {
            const std::optional<EditState> undone = history.undo(state_of_generation(99, 1000));
            // An ASSERT leaves the test at once, so the empty optional is never dereferenced
            // below.
            ASSERT_TRUE(undone.has_value());
            EXPECT_EQ(undone->plane.generation_count, expected);
        }
        EXPECT_FALSE(history.can_undo());
        // undo() is handed the present state as well as giving back an old one, so the byte bound
        // is checked again afterwards.
        EXPECT_LE(history.memory_bytes(), bound.max_bytes);
    }
}

TEST(EditHistoryBounds, GenerationsAreOneStepUntilTheGroupCloses) {
    EditHistory history;
    // True means a new step was begun, false that the generation joined the open group. State 2
    // joins 1, closing the group makes 3 a new step, and the ordinary record of 4 ends the group
    // too, so 5 is new again: steps 1, 3, 4 and 5 make four.
    EXPECT_TRUE(history.record_generations(state_of_generation(1, 0)));
    EXPECT_FALSE(history.record_generations(state_of_generation(2, 0)));
    history.close_generations();
    EXPECT_TRUE(history.record_generations(state_of_generation(3, 0)));
    history.record(state_of_generation(4, 0));
    EXPECT_TRUE(history.record_generations(state_of_generation(5, 0)));
    EXPECT_EQ(history.undo_steps(), 4u);
}

}  // namespace
}  // namespace morvel::testing_support
