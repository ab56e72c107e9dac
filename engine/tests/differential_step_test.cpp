// The engine's step against the plain two-pass reference: each scenario runs once with the
// reference and once with the engine's step on each of one, two and the default number of
// threads, and on one thread once more with each narrower form of the next-state pass that the
// processor has, each on a fresh plane, with the same edits between generations, and the whole
// observable plane is compared after every generation. Before and after every step of the engine
// its mirror is checked against the records: before, for writes that were not noted; after, for all
// of it. Then every scenario runs once more in runs of several generations (generation_steps), the
// edits made only between runs, the reference stepping the same runs, and the plane compared after
// each run.

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/generation_step.h"
#include "engine/next_state_parts.h"
#include "engine/next_state_pass.h"
#include "engine/step_mirror.h"
#include "engine/step_workers.h"
#include "engine/tests/plane_fixture.h"
#include "engine/tests/plane_snapshot.h"
#include "engine/tests/reference_generation_step.h"
#include "engine/view_state.h"

namespace morvel::testing {
namespace {

// A multiple of 8, so centre is the first column or row of a box and centre + 7 the last. The
// small offsets that scenarios add to it decide where their cells lie against the box edges.
constexpr uint32_t centre = 2100000000;

// One thread, two, and the default, each once.
std::vector<unsigned> thread_counts() {
    std::vector<unsigned> counts{1, 2};
    if (default_step_threads() > 2) {
        counts.push_back(default_step_threads());
    }
    return counts;
}

// The forms of the next-state pass narrower than the widest, which runs on every thread count.
std::vector<NextStateForm> narrower_forms() {
    std::vector<NextStateForm> forms;
    for (const NextStateForm form : {NextStateForm::portable, NextStateForm::avx2}) {
        if (form < widest_next_state_form()) {
            forms.push_back(form);
        }
    }
    return forms;
}

const char* form_name(NextStateForm form) {
    switch (form) {
        case NextStateForm::portable:
            return "portable";
        case NextStateForm::avx2:
            return "AVX2";
        case NextStateForm::avx512:
            return "AVX-512";
    }
    return "?";
}

// setup and between are called again for the second step function, so both must make the same
// edits each time. State they keep outside the plane, such as a random generator, has to be put
// back in setup.
struct Scenario {
    std::string name;
    std::function<void()> setup;
    int generations;
    // Called before generation g (1..generations) is stepped; may edit the plane.
    std::function<void(int g)> between = [](int) {};
};

class DifferentialStepTest : public PlaneTest {
  protected:
    // The threads of the engine's step on the next fresh plane. On more than one, every plane is
    // split, whatever its size: into parts of small_part_groups groups of four boxes, or (not
    // small_parts) into one stretch for each thread as a big plane is.
    unsigned threads = 1;
    bool small_parts = true;
    uint32_t small_part_groups = 1;
    NextStateForm form = widest_next_state_form();
    // The lengths of the runs of generations stepped at once, over and over; empty for one
    // generation_step call a generation. Edits are made only before each run.
    std::vector<uint32_t> run_lengths;
    // Whether the engine's step is running, not the reference's.
    bool engine_stepping = false;

    // A fresh plane as plane_init and the program's start leave it.
    void restart_plane() {
        plane_shutdown();
        reset_engine_globals();
        set_step_threads(threads);
        if (threads > 1) {
            set_next_state_parts(0, small_parts ? small_part_groups : default_part_groups);
        }
        use_next_state_form(form);
        set_engine_ui(&ui);
        plane_init();
        build_rule_tables();
        count_cells = 1;
        view_x = centre;
        view_y = centre;
        scale_shift = 1;
        client_width = 200;
        client_height = 160;
        ui.calls.clear();
        ui.boxes_view_open = true;
    }

    // The reference's generations one by one, as many as `count`, ending after one that reports
    // a failure, as a run of the engine's ends.
    uint32_t reference_steps(uint32_t count) {
        for (uint32_t taken = 1; taken <= count; ++taken) {
            const std::size_t calls = ui.calls.size();
            reference_generation_step();
            if (ui.calls.size() != calls) {
                return taken;
            }
        }
        return count;
    }

    // The engine's generations: one generation_step call each, or runs of run_lengths.
    uint32_t engine_steps(uint32_t count) {
        if (run_lengths.empty()) {
            generation_step();
            return 1;
        }
        return generation_steps(count);
    }

    // A snapshot at the start and after each run (each generation without run lengths).
    std::vector<PlaneSnapshot> run(const Scenario& scenario, bool engine) {
        restart_plane();
        scenario.setup();
        std::vector<PlaneSnapshot> snapshots{take_snapshot(ui.calls)};
        std::size_t next_length = 0;
        for (int g = 1; g <= scenario.generations;) {
            uint32_t length = 1;
            if (!run_lengths.empty()) {
                length = std::min(run_lengths[next_length++ % run_lengths.size()],
                                  static_cast<uint32_t>(scenario.generations - g + 1));
            }
            scenario.between(g);
            if (engine) {
                // What was written between the steps without being noted.
                const std::string fault = step_mirror_fault(PendingEdits::noted);
                EXPECT_EQ(fault, "") << "mirror before generation " << g;
                if (!fault.empty()) {
                    break;
                }
            }
            engine_stepping = engine;
            const uint32_t taken = engine ? engine_steps(length) : reference_steps(length);
            engine_stepping = false;
            snapshots.push_back(take_snapshot(ui.calls));
            if (engine) {
                const std::string fault = step_mirror_fault();
                EXPECT_EQ(fault, "") << "mirror after generations " << g << " to " << g + taken - 1;
                if (!fault.empty()) {
                    break;
                }
            }
            g += static_cast<int>(taken);
        }
        return snapshots;
    }

    // The engine's step runs on each thread count with the widest form of the pass; on more
    // than one, every plane is split into parts of a single group of four boxes, so that even a
    // small plane's neighbouring boxes are computed on different threads and its lists are
    // joined from many parts, and on two into parts of three groups, so that a pass of eight
    // boxes at a time starts at odd and even groups and ends on a group of four. Then the
    // narrower forms run on one thread. All of it stepped as run_lengths say.
    void expect_same_stepping(const Scenario& scenario) {
        SCOPED_TRACE(scenario.name + (run_lengths.empty() ? "" : ", in runs"));
        const std::vector<PlaneSnapshot> expected = run(scenario, false);
        EXPECT_EQ(expected.back().structure_fault, "");
        const auto expect_same = [&](unsigned count, NextStateForm pass_form) {
            SCOPED_TRACE(std::to_string(count) + " threads, " + form_name(pass_form));
            threads = count;
            small_part_groups = count == 2 ? 3 : 1;
            form = pass_form;
            const std::vector<PlaneSnapshot> actual = run(scenario, true);
            ASSERT_EQ(expected.size(), actual.size());
            for (std::size_t i = 0; i < expected.size(); ++i) {
                const std::string difference = first_difference(expected[i], actual[i]);
                ASSERT_EQ(difference, "") << "after generation " << actual[i].generation_count;
            }
        };
        for (const unsigned count : thread_counts()) {
            expect_same(count, widest_next_state_form());
            if (HasFatalFailure()) {
                break;
            }
        }
        for (const NextStateForm narrower : narrower_forms()) {
            if (HasFatalFailure()) {
                break;
            }
            expect_same(1, narrower);
        }
        form = widest_next_state_form();
    }

    // One generation at a time, then in runs of several lengths, so that runs start at many
    // generations of each scenario.
    void expect_same_as_reference(const Scenario& scenario) {
        run_lengths.clear();
        expect_same_stepping(scenario);
        if (HasFatalFailure()) {
            return;
        }
        run_lengths = {1, 2, 3, 7, 16};
        expect_same_stepping(scenario);
        run_lengths.clear();
    }

    void expect_all_same(const std::vector<Scenario>& scenarios) {
        for (const Scenario& scenario : scenarios) {
            expect_same_as_reference(scenario);
            // An ASSERT in a helper returns only from that helper, so the loop has to ask before
            // it goes on to the next scenario.
            if (HasFatalFailure()) {
                return;
            }
        }
    }
};

// The seed is fixed, so the reference and the engine get the same cells. The sums wrap at 32 bits:
// with left 0xFFFFFFE0 and width 64, half of the columns lie before column 0 and half from it on.
void set_soup(uint32_t left, uint32_t top, uint32_t width, uint32_t height, double density,
              unsigned seed) {
    std::mt19937 generator(seed);
    std::bernoulli_distribution live(density);
    for (uint32_t dy = 0; dy < height; ++dy) {
        for (uint32_t dx = 0; dx < width; ++dx) {
            if (live(generator)) {
                set_cell(left + dx, top + dy);
            }
        }
    }
}

using Cells = std::vector<std::pair<uint32_t, uint32_t>>;

void set_cells(const Cells& cells, uint32_t x, uint32_t y) {
    for (auto [dx, dy] : cells) {
        set_cell(x + dx, y + dy);
    }
}

// Offsets are x first, then y downwards, from the top left corner of the pattern. This glider
// travels right and down, one cell each way in four generations.
const Cells glider{{1, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};
const Cells blinker{{0, 0}, {0, 1}, {0, 2}};
const Cells block{{0, 0}, {1, 0}, {0, 1}, {1, 1}};
const Cells acorn{{1, 0}, {3, 1}, {0, 2}, {1, 2}, {4, 2}, {5, 2}, {6, 2}};
const Cells r_pentomino{{1, 0}, {2, 0}, {0, 1}, {1, 1}, {1, 2}};
const Cells gosper_gun{{24, 0}, {22, 1}, {24, 1}, {12, 2}, {13, 2}, {20, 2}, {21, 2}, {34, 2},
                       {35, 2}, {11, 3}, {15, 3}, {20, 3}, {21, 3}, {34, 3}, {35, 3}, {0, 4},
                       {1, 4}, {10, 4}, {16, 4}, {20, 4}, {21, 4}, {0, 5}, {1, 5}, {10, 5},
                       {14, 5}, {16, 5}, {17, 5}, {22, 5}, {24, 5}, {10, 6}, {16, 6}, {24, 6},
                       {11, 7}, {15, 7}, {12, 8}, {13, 8}};

// Blocks and blinkers on a 10-cell grid, so that they sit at every offset to the box edges.
void set_still_field(uint32_t x, uint32_t y, uint32_t across) {
    for (uint32_t j = 0; j < across; ++j) {
        for (uint32_t i = 0; i < across; ++i) {
            // Modulo 8 the columns 10 * i run through 0, 2, 4 and 6, and j % 3 adds the odd ones.
            // The spacing leaves several dead columns and rows between objects, so under B3/S23
            // each behaves as if alone.
            set_cells((i + j) % 2 == 0 ? block : blinker, x + 10 * i + j % 3, y + 10 * j);
        }
    }
}

// Blocks only, every one in a box of its own: a plane where every box is settled.
void set_block_field(uint32_t x, uint32_t y, uint32_t across) {
    for (uint32_t j = 0; j < across; ++j) {
        for (uint32_t i = 0; i < across; ++i) {
            // With x and y multiples of 8 a block fills columns and rows 3 and 4 of its box. The
            // three dead cells on every side keep it from touching a neighbouring box.
            set_cells(block, x + 8 * i + 3, y + 8 * j + 3);
        }
    }
}

// A soup with two empty rectangles in it and two small soups far from it and from each other,
// its cells set in a shuffled order: boxes are created in no order of place, and the first step
// finds many boxes unlinked, some neighbours missing and some far apart.
void set_scattered_soup(uint32_t x, uint32_t y, uint32_t size, unsigned seed) {
    std::mt19937 generator(seed);
    std::bernoulli_distribution live(0.4);
    Cells cells;
    const auto add_soup = [&](uint32_t left, uint32_t top, uint32_t width, uint32_t height) {
        for (uint32_t dy = 0; dy < height; ++dy) {
            for (uint32_t dx = 0; dx < width; ++dx) {
                const uint32_t cx = left + dx;
                const uint32_t cy = top + dy;
                // For size 64 the holes are columns 10..29 by rows 12..19 and columns 47..63 by
                // rows 32..55. The second has no right bound, yet it spares the far soup on the
                // right: that one ends at row 16, above size / 2 for the sizes used here, the
                // smallest being 40.
                const bool in_hole = (cx >= 10 && cx < 30 && cy >= 12 && cy < 20) ||
                                     (cx >= size - 17 && cy >= size / 2 && cy < size / 2 + 24);
                if (!in_hole && live(generator)) {
                    cells.emplace_back(cx, cy);
                }
            }
        }
    };
    add_soup(0, 0, size, size);
    add_soup(size + 300, 5, 12, 12);
    add_soup(3, size + 1000, 20, 9);
    // The shuffle goes on with the generator that drew the cells, so one seed fixes both the cells
    // and the order in which their boxes are created.
    std::shuffle(cells.begin(), cells.end(), generator);
    set_cells(cells, x, y);
}

// Bit n of a mask stands for n live neighbours: 0x48 has bits 3 and 6 set and means B36. The
// tables are derived from the masks and keep the old rule until they are built again, which some
// scenarios use on purpose by writing the masks alone.
void set_rule(uint16_t birth, uint16_t survive) {
    birth_mask = birth;
    survive_mask = survive;
    build_rule_tables();
}

TEST_F(DifferentialStepTest, SoupsOfSeveralSizesAndDensities) {
    expect_all_same({
        {"16x16 at 50 %", [] { set_soup(centre, centre, 16, 16, 0.5, 1); }, 120},
        {"64x64 at 35 %", [] { set_soup(centre + 3, centre + 5, 64, 64, 0.35, 2); }, 200},
        {"150x100 at 20 %", [] { set_soup(centre, centre, 150, 100, 0.2, 3); }, 150},
        {"40x40 at 80 %", [] { set_soup(centre + 1, centre, 40, 40, 0.8, 4); }, 100},
        {"sparse 300x300 at 2 %", [] { set_soup(centre, centre, 300, 300, 0.02, 5); }, 60},
    });
}

TEST_F(DifferentialStepTest, ClassicPatterns) {
    expect_all_same({
        {"glider", [] { set_cells(glider, centre + 3, centre + 6); }, 80},
        {"acorn", [] { set_cells(acorn, centre, centre); }, 700},
        {"R-pentomino", [] { set_cells(r_pentomino, centre + 4, centre + 7); }, 500},
        {"Gosper gun", [] { set_cells(gosper_gun, centre + 1, centre + 2); }, 300},
        {"still lifes and blinkers", [] { set_still_field(centre, centre, 12); }, 40},
    });
}

// Each small object at all 64 offsets within a box, one offset per pattern far from the others,
// so that every edge and corner path of the step is used.
TEST_F(DifferentialStepTest, SmallObjectsAtEveryOffsetInABox) {
    const std::pair<const char*, const Cells*> objects[] = {
        {"blinker", &blinker}, {"block", &block}, {"glider", &glider}};
    std::vector<Scenario> scenarios;
    for (auto [name, cells] : objects) {
        scenarios.push_back({std::string(name) + " at each offset",
                             [cells] {
                                 // Offset 13, for example, puts the object at column 832 + 5 and
                                 // row 1. In 30 generations a glider moves fewer than 8 cells, far
                                 // less than the 64 between objects, so none of them meet.
                                 for (uint32_t offset = 0; offset < 64; ++offset) {
                                     set_cells(*cells, centre + 64 * offset + offset % 8,
                                               centre + offset / 8);
                                 }
                             },
                             30});
    }
    expect_all_same(scenarios);
}

TEST_F(DifferentialStepTest, OtherRulesAndBirthOnZero) {
    struct RuleCase {
        const char* name;
        uint16_t birth;
        uint16_t survive;
    };
    // 0x19F has bits 0 to 4, 7 and 8 set, which gives B0123478. A cell has at most 8 neighbours,
    // so the bits above 8 in the last case match no count and must not change the result. Rules
    // with bit 0 set matter because a cell without any live neighbour is then born or survives.
    const RuleCase rules[] = {
        {"HighLife B36/S23", 0x48, 0x0C},
        {"Seeds B2/S", 0x04, 0},
        {"B1/S1", 0x02, 0x02},
        {"B3/S012345678", 0x08, 0x1FF},
        {"B3/S023 survival on 0", 0x08, 0x0D},
        {"B0/S8", 0x01, 0x100},
        {"B0123478/S01234678", 0x19F, 0x1DF},
        {"B01/S0", 0x03, 0x01},
        {"bits above 8 set B3/S23", 0xFE08, 0xFE0C},
    };
    std::vector<Scenario> scenarios;
    for (const RuleCase& rule : rules) {
        scenarios.push_back({rule.name,
                             [rule] {
                                 // The rule belongs in the setup because restart_plane has just
                                 // put the start masks back.
                                 set_rule(rule.birth, rule.survive);
                                 set_soup(centre, centre, 30, 30, 0.3, 7);
                             },
                             40});
    }
    expect_all_same(scenarios);
}

TEST_F(DifferentialStepTest, PatternsAcrossTheSeam) {
    // Column 0xFFFFFFFF lies next to column 0, and rows wrap in the same way. The last glider
    // starts with its leading column five short of column 0, so it begins to cross after about 20
    // generations and is wholly across after about 28 of its 60.
    expect_all_same({
        {"soup across both wraps", [] { set_soup(0xFFFFFFE0u, 0xFFFFFFE5u, 64, 64, 0.35, 8); },
         150},
        {"glider across the corner", [] { set_cells(glider, 0xFFFFFFFEu, 0xFFFFFFFDu); }, 40},
        {"glider running into column 0", [] { set_cells(glider, 0xFFFFFFF9u, 100); }, 60},
    });
}

// Shapes that fill few of the hash chains' buckets and long runs of the box index.
TEST_F(DifferentialStepTest, LongThinAndDiagonalPatterns) {
    expect_all_same({
        {"a row of 700 cells",
         [] {
             for (uint32_t i = 0; i < 700; ++i) {
                 set_cell(centre + i, centre + 3);
             }
         },
         60},
        {"a column of 500 cells across the seam",
         [] {
             for (uint32_t i = 0; i < 500; ++i) {
                 set_cell(5, 0xFFFFFF00u + i);
             }
         },
         60},
        {"a diagonal of blocks and a glider running into them",
         [] {
             for (uint32_t i = 0; i < 60; ++i) {
                 set_cells(block, centre + 9 * i, centre + 9 * i);
             }
             set_cells(glider, centre + 255, centre + 255);
         },
         150},
    });
}

// Boxes emptied at once are released in one pass side by side: each release changes the links,
// corners and missing links of boxes that the next release reads.
TEST_F(DifferentialStepTest, ReleasesOfBoxesSideBySide) {
    const auto clear_area = [](uint32_t left, uint32_t top, uint32_t width, uint32_t height) {
        for (uint32_t y = top; y < top + height; ++y) {
            for (uint32_t x = left; x < left + width; ++x) {
                clear_cell(x, y);
            }
        }
    };
    expect_all_same({
        {"a soup emptied around a blinker on a box corner",
         [] { set_soup(centre, centre, 48, 48, 0.45, 21); }, 30,
         [&clear_area](int g) {
             if (g == 4) {
                 clear_area(centre - 8, centre - 8, 64, 64);
                 set_cells(blinker, centre + 23, centre + 23);
             }
         }},
        {"a diagonal of boxes emptied at once beside blocks",
         [] {
             for (uint32_t i = 0; i < 12; ++i) {
                 set_cells(glider, centre + 8 * i + 2, centre + 8 * i + 2);
                 set_cells(block, centre + 8 * i + 14, centre + 8 * i + 3);
             }
         },
         30,
         [&clear_area](int g) {
             if (g == 3) {
                 for (uint32_t i = 0; i < 12; ++i) {
                     clear_area(centre + 8 * i, centre + 8 * i, 8, 8);
                 }
             }
         }},
    });
}

TEST_F(DifferentialStepTest, CellsSetAndClearedBetweenGenerations) {
    // Shared by the setup, which seeds it, and the edits, which draw from it. Without the new seed
    // in the setup, the second run would carry on where the first one stopped and make other
    // edits.
    auto edits = std::make_shared<std::mt19937>();
    expect_all_same({
        {"random edits of a soup",
         [edits] {
             *edits = std::mt19937(11);
             set_soup(centre, centre, 48, 48, 0.3, 9);
         },
         120,
         [edits](int) {
             std::uniform_int_distribution<uint32_t> position(0, 63);
             for (int i = 0; i < 6; ++i) {
                 // The range is -8 to 55 from centre: the 48-cell soup and one box all round it,
                 // so edits also fall where no box may exist yet. x, y and the coin are drawn in
                 // separate statements, which fixes their order.
                 const uint32_t x = centre - 8 + position(*edits);
                 const uint32_t y = centre - 8 + position(*edits);
                 if ((*edits)() % 2 == 0) {
                     set_cell(x, y);
                 } else {
                     clear_cell(x, y);
                 }
             }
         }},
        {"records written directly",
         [] { set_still_field(centre, centre, 6); }, 60,
         [](int g) {
             if (g % 7 == 3) {
                 // At generation 10 this is the box at offset (0, 8), and the bit written below is
                 // column 2, row 1. No box need exist at the place chosen, hence the null check.
                 Box* box = find_box(centre + 8 * (g % 5), centre + 8 * (g % 3));
                 if (box != nullptr) {
                     box_write_bit(box, g % 8, (g / 8) % 8, 1);
                     // Flips columns 1 and 6 of row 6: cells[1] holds rows 4..7, and bits 16..23
                     // are its third row. A direct write like this has to be followed by
                     // note_box_edited, or the mirror check before the step reports it.
                     box->cells[1] ^= 0x00420000;
                     note_box_edited(box);
                 }
             }
             if (g == 20) {
                 Box* box = find_box(centre, centre);
                 box->cells[0] = 0;
                 box->cells[1] = 0;
                 note_box_edited(box);
             }
         }},
        {"a cell drawn ahead of a glider", [] { set_cells(glider, centre, centre); }, 50,
         [](int g) {
             // Each of the two cells has a single neighbour, so both die in the next step and
             // leave an empty box on the diagonal the glider is travelling along.
             if (g == 12) {
                 set_cell(centre + 20, centre + 20);
                 set_cell(centre + 21, centre + 20);
             }
         }},
    });
}

TEST_F(DifferentialStepTest, RuleMasksChangedBetweenGenerations) {
    expect_all_same({
        {"masks and tables changed", [] { set_soup(centre, centre, 40, 40, 0.35, 12); }, 90,
         [](int g) {
             // B0/S8 runs for five generations only, from 40 to 44, before a rule without birth on
             // 0 takes over what it has left.
             if (g == 20) {
                 set_rule(0x48, 0x0C);
             } else if (g == 40) {
                 set_rule(0x01, 0x100);  // B0/S8
             } else if (g == 45) {
                 set_rule(0x08, 0x0C);
             }
         }},
        {"masks changed without rebuilding the tables",
         [] { set_soup(centre, centre, 40, 40, 0.35, 13); }, 60,
         [](int g) {
             // From generation 10 to 29 the masks say B2/S while the tables still hold B3/S23, and
             // both steps must follow the same one of the two. The build at 30 brings them level,
             // and from 40 on they disagree the other way round.
             if (g == 10) {
                 birth_mask = 0x04;
                 survive_mask = 0;
             } else if (g == 30) {
                 build_rule_tables();
             } else if (g == 40) {
                 birth_mask = 0x08;
                 survive_mask = 0x0C;
             }
         }},
    });
}

TEST_F(DifferentialStepTest, RandomizeClearAndMarkAllChanged) {
    expect_all_same({
        {"randomize, clear, randomize", [] { randomize(); }, 80,
         [](int g) {
             // Generation 30 steps an empty plane and 31 fills it again. The multiples of 9 pass
             // both arguments to mark_all_changed: 1 at 9, 27, 45 and 63, and 0 at 18, 36, 54 and
             // 72.
             if (g == 30) {
                 clear_plane();
             } else if (g == 31 || g == 50) {
                 randomize();
             } else if (g % 9 == 0) {
                 mark_all_changed(g % 2);
             }
         }},
        {"settled blocks marked changed", [] { set_block_field(centre, centre, 8); }, 30,
         [](int g) {
             // Marked twice in a row, then once more after the blocks have had several generations
             // to settle again.
             if (g == 10 || g == 11 || g == 20) {
                 mark_all_changed(0);
             }
         }},
        {"counting switched off and on", [] { set_soup(centre, centre, 32, 32, 0.4, 14); }, 40,
         [](int g) { count_cells = static_cast<int16_t>(g / 10 % 2 == 0 ? 1 : 0); }},
    });
}

TEST_F(DifferentialStepTest, PlanesPlacedOrEditedInBulk) {
    expect_all_same({
        {"scattered soup with holes and far clusters",
         [] { set_scattered_soup(centre + 5, centre + 3, 64, 17); }, 60},
        {"soup set row by row", [] { set_soup(centre, centre, 96, 80, 0.35, 18); }, 20},
        {"soup across the seam set in shuffled order",
         [] { set_scattered_soup(0xFFFFFFD0u, 0xFFFFFFE3u, 48, 19); }, 30},
        // Many new boxes beside boxes that are linked already, some of them on the link list
        // and some settled, while others are released.
        {"running soup overwritten in bulk", [] { set_soup(centre, centre, 48, 48, 0.35, 20); }, 60,
         [](int g) {
             // set_cell only adds, so live cells of the running soup stay where the new one
             // overlaps it.
             if (g == 15) {
                 set_scattered_soup(centre + 20, centre - 30, 56, 21);
             } else if (g == 40) {
                 clear_plane();
                 set_soup(centre + 2, centre + 9, 40, 40, 0.5, 22);
             }
         }},
    });
}

// Free records are chained through list_next, the same link that joins the boxes in use.
uint32_t free_record_count() {
    uint32_t free_records = 0;
    for (const Box* record = free_boxes; record != nullptr; record = record->list_next) {
        ++free_records;
    }
    return free_records;
}

// Generation g's first pass runs out of records after `k` creations: the free records are first
// taken by empty boxes far from the pattern (which only wait for their release), then no more
// than k records may be allocated.
void take_free_records() {
    for (uint32_t i = free_record_count(); i-- > 0;) {
        find_or_create_box(16 * i, 16 * i);
    }
}

Scenario failing_step(const std::string& name, std::function<void()> setup, int g, uint32_t k) {
    return {name + ", failure after " + std::to_string(k) + " creations", std::move(setup), g + 12,
            [g, k](int at) {
                if (at == g) {
                    take_free_records();
                    set_box_record_limit(box_records_allocated() + k);
                } else if (at == g + 1) {
                    set_box_record_limit(unlimited_box_records);
                }
            }};
}

class AllocationFailureDifferentialTest : public DifferentialStepTest {
  protected:
    // Runs the reference to the first generation from `earliest` on that creates boxes, then
    // fails that step at every creation.
    void expect_same_at_every_failure(const std::string& name, const std::function<void()>& setup,
                                      int earliest) {
        restart_plane();
        setup();
        int g = 0;
        uint32_t creations = 0;
        // Gives up after 100 generations past earliest, so a setup that never creates a box fails
        // the assertion below and does not loop for ever.
        while (creations == 0 && g < earliest + 100) {
            const std::set<Cell> before = box_origins();
            reference_generation_step();
            ++g;
            if (g >= earliest) {
                // Only origins that were not there before the step are counted, so boxes released
                // in the same step do not lower the number.
                for (const Cell& origin : box_origins()) {
                    creations += before.count(origin) == 0 ? 1 : 0;
                }
            }
        }
        ASSERT_GT(creations, 0u) << name << ": a step must create boxes";
        // With three creations, k = 0, 1 and 2 fail at the first, second and third, and k = 3 is
        // just enough for all. failing_step edits nothing before generation g, so it reaches the
        // same step that was counted here.
        for (uint32_t k = 0; k <= creations; ++k) {
            expect_same_as_reference(failing_step(name, setup, g, k));
            if (HasFatalFailure()) {
                return;
            }
        }
    }
};

// A run of several generations runs out of records at each creation in turn, with the records
// left behind by the run's earlier steps: the free records are first taken by empty boxes far
// from the pattern (released only after the run), then k more records may be allocated, for every
// k up to the records the run takes when nothing fails.
TEST_F(AllocationFailureDifferentialTest, AtEveryCreationInsideARun) {
    // Seeds (B2/S) spreads at the speed of light: by the run, boxes are made at every step.
    const auto setup = [] {
        set_rule(0x04, 0);
        for (uint32_t i = 0; i < 3; ++i) {
            set_soup(centre + 200 * i, centre, 8, 8, 0.3, 2);
        }
    };
    constexpr int first = 12;
    constexpr uint32_t length = 6;
    // The records the run takes beyond the free ones: the least k with which it does not fail.
    const auto fails_with = [&](uint32_t k) {
        restart_plane();
        setup();
        for (int g = 1; g < first; ++g) {
            reference_generation_step();
        }
        take_free_records();
        set_box_record_limit(box_records_allocated() + k);
        for (uint32_t g = 0; g < length; ++g) {
            reference_generation_step();
        }
        set_box_record_limit(unlimited_box_records);
        return !ui.calls.empty();
    };
    uint32_t taken = 0;
    while (taken < 1000 && fails_with(taken)) {
        ++taken;
    }
    ASSERT_GT(taken, 4u);
    ASSERT_LT(taken, 1000u);
    // While the failure is shown, the records are what the step leaves: a window behind the
    // message may draw them.
    std::vector<std::string> faults_when_shown;
    ui.on_message_box = [this, &faults_when_shown] {
        if (engine_stepping) {
            faults_when_shown.push_back(step_mirror_fault());
        }
    };
    for (uint32_t k = 0; k <= taken; ++k) {
        run_lengths.assign(first - 1, 1);
        run_lengths.push_back(length);
        run_lengths.resize(run_lengths.size() + 12, 1);
        expect_same_stepping({"Seeds, a run failing after " + std::to_string(k) + " new records",
                              setup, first + static_cast<int>(length) + 12, [k](int at) {
                                  if (at == first) {
                                      take_free_records();
                                      set_box_record_limit(box_records_allocated() + k);
                                  } else if (at > first) {
                                      set_box_record_limit(unlimited_box_records);
                                  }
                              }});
        if (HasFatalFailure()) {
            break;
        }
    }
    ui.on_message_box = nullptr;
    EXPECT_GE(faults_when_shown.size(), taken);
    EXPECT_EQ(std::count(faults_when_shown.begin(), faults_when_shown.end(), ""),
              static_cast<std::ptrdiff_t>(faults_when_shown.size()));
}

TEST_F(AllocationFailureDifferentialTest, AtEveryCreationOfASoupStep) {
    expect_same_at_every_failure("soup", [] { set_soup(centre, centre, 20, 20, 0.4, 15); }, 3);
}

TEST_F(AllocationFailureDifferentialTest, AtEveryCreationOfTheFirstStepAfterBulkPlacing) {
    expect_same_at_every_failure(
        "scattered soup", [] { set_scattered_soup(centre, centre, 40, 23); }, 1);
}

TEST_F(AllocationFailureDifferentialTest, WhileBoxesAreSkipped) {
    // The still field settles into skipped boxes; the glider then needs new boxes beside it.
    expect_same_at_every_failure("glider beside a still field",
                                 [] {
                                     // The field ends about column 43 and the glider starts at
                                     // column 60 moving right, so it never disturbs the settled
                                     // boxes.
                                     set_still_field(centre, centre, 5);
                                     set_cells(glider, centre + 60, centre + 2);
                                 },
                                 24);
}

// Blinkers on the right edge of their boxes, so many that the link pass and the releases load
// what they need ahead (boxes_far_apart): each blinker's boxes beside it are released after step
// 11 and made again by the link pass at step 13. Only the last generation's plane is compared
// whole (a snapshot of each would take too much memory), the counters of every generation.
TEST_F(DifferentialStepTest, ABigPlaneLinkedAndReleasedWithItsRecordsLoadedAhead) {
    const auto place = [] {
        for (uint32_t i = 0; i < 17000; ++i) {
            set_cells(blinker, centre + 16 * (i % 130) + 7, centre + 16 * (i / 130));
        }
    };
    const auto run = [&](void (*step)()) {
        restart_plane();
        place();
        bool far_apart = false;
        std::vector<std::array<uint32_t, 3>> counters;
        for (int g = 1; g <= 14; ++g) {
            step();
            far_apart = far_apart || boxes_far_apart(step_mirror);
            counters.push_back({generation_count, box_count, cell_count});
        }
        return std::make_tuple(take_snapshot(ui.calls), counters, far_apart);
    };
    const auto [expected, expected_counters, unused] = run(reference_generation_step);
    for (const unsigned count : thread_counts()) {
        SCOPED_TRACE(std::to_string(count) + " threads, a stretch for each");
        threads = count;
        small_parts = false;
        const auto [actual, actual_counters, far_apart] = run(generation_step);
        EXPECT_TRUE(far_apart);
        EXPECT_EQ(step_threads_running(), count);
        EXPECT_EQ(expected_counters, actual_counters);
        EXPECT_EQ(first_difference(expected, actual), "");
        EXPECT_EQ(step_mirror_fault(), "");
    }
    // The same generations in two runs, the second across the releases and the creations.
    for (const unsigned count : thread_counts()) {
        SCOPED_TRACE(std::to_string(count) + " threads, in runs");
        threads = count;
        small_parts = false;
        restart_plane();
        place();
        EXPECT_EQ(generation_steps(3), 3u);
        EXPECT_EQ(generation_steps(11), 11u);
        EXPECT_EQ(first_difference(expected, take_snapshot(ui.calls)), "");
        EXPECT_EQ(step_mirror_fault(), "");
    }
}

TEST_F(DifferentialStepTest, HeapExhaustedInAStep) {
    expect_all_same({
        {"heap fails at the first slab of a step", [] { set_soup(centre, centre, 16, 16, 0.5, 16); },
         10,
         [](int g) {
             if (g == 2) {
                 // A failure count of 0 lets no further heap allocation succeed, and -1 lifts this
                 // again. Both limits are in force for generation 2 alone, and the rest of the run
                 // shows how each step recovers.
                 set_box_record_limit(box_records_allocated() + free_record_count());
                 set_heap_failure_after(0);
             } else if (g == 3) {
                 set_heap_failure_after(-1);
                 set_box_record_limit(unlimited_box_records);
             }
         }},
    });
}

// The cases a step that skips settled boxes could get wrong.
TEST_F(DifferentialStepTest, SkippingCases) {
    expect_all_same({
        {"period-2 oscillator edited in the middle of its phase",
         [] { set_still_field(centre, centre, 6); }, 40,
         [](int g) {
             if (g == 9 || g == 10) {
                 // A blinker of the field at (centre + 10, centre): one cell added, then the
                 // box written back to the phase it had a generation earlier.
                 set_cell(centre + 12, centre + 3);
             }
             if (g == 16) {
                 Box* box = find_box(centre + 10, centre);
                 const uint32_t low = box->old_cells[0];
                 const uint32_t high = box->old_cells[1];
                 box->cells[0] = low;
                 box->cells[1] = high;
                 note_box_edited(box);
             }
         }},
        {"box created beside a stable tile", [] { set_still_field(centre, centre, 4); }, 30,
         [](int g) {
             if (g == 8) {
                 set_cell(centre + 40, centre + 7);
                 set_cell(centre + 40, centre + 8);
                 set_cell(centre + 40, centre + 9);
             }
         }},
        {"still life touched by a glider",
         [] {
             set_still_field(centre + 40, centre + 40, 4);
             set_cells(glider, centre, centre);
         },
         200},
        {"masks changed while boxes sit skipped", [] { set_still_field(centre, centre, 5); }, 40,
         [](int g) {
             if (g == 10) {
                 set_rule(0x08, 0x1FF);
             } else if (g == 20) {
                 survive_mask = 0x04;  // not built: the table still holds S012345678
             } else if (g == 25) {
                 build_rule_tables();
             }
         }},
        // Blocks on the right edge of their boxes, whose empty right neighbours are released
        // after step 11; before step 12 a cell is set in each of those, creating them anew in
        // bulk, each cell making a birth in its settled block's box.
        {"boxes placed in bulk beside settled blocks",
         [] {
             for (uint32_t i = 0; i < 24; ++i) {
                 set_cells(block, centre + 16 * (i % 6) + 6, centre + 16 * (i / 6) + 3);
             }
         },
         30,
         [](int g) {
             if (g == 12) {
                 for (uint32_t i = 0; i < 24; ++i) {
                     set_cell(centre + 16 * (i % 6) + 8, centre + 16 * (i / 6) + 2);
                 }
             }
         }},
        {"blinker beside boxes that are released and created again",
         [] { set_cells(blinker, centre + 7, centre); }, 40},
        {"block at a box's corner whose empty neighbours are released and made again",
         [] { set_cells(block, centre + 7, centre + 7); }, 40},
        {"cells set and cleared in settled blocks", [] { set_block_field(centre, centre, 4); }, 30,
         [](int g) {
             if (g == 10) {
                 set_cell(centre + 8 + 6, centre + 8 + 6);  // dies alone in a settled box
             } else if (g == 15) {
                 clear_cell(centre + 16 + 4, centre + 3);  // a block turned into a pre-block
             }
         }},
        {"cells set and cleared in a settled field", [] { set_still_field(centre, centre, 5); }, 40,
         [](int g) {
             if (g == 12) {
                 set_cell(centre + 4, centre + 4);  // in the first block's box
             } else if (g == 18) {
                 clear_cell(centre + 1, centre);  // a cell of that block
             } else if (g == 19) {
                 clear_cell(centre + 10, centre + 1);  // the middle of a blinker
                 set_cell(centre + 24, centre + 21);   // beside a block
             }
         }},
        {"settled field across the seam touched by a glider",
         [] {
             set_still_field(0xFFFFFFE4u, 0xFFFFFFE8u, 5);
             set_cells(glider, 0xFFFFFFC4u, 0xFFFFFFC9u);
         },
         200},
        // Single cells far from a settled field die at once; their boxes are released together
        // and the mirror is renumbered while the field stays settled.
        {"settled field beside many releases",
         [] {
             set_still_field(centre, centre, 4);
             for (uint32_t i = 0; i < 150; ++i) {
                 set_cell(centre + 500 + 24 * i, centre + 300);
             }
         },
         40},
        {"blinker at a corner whose diagonal box is released",
         [] {
             set_cell(centre + 7, centre + 7);
             set_cell(centre + 8, centre + 7);
             set_cell(centre + 9, centre + 7);
         },
         40},
    });
}

}  // namespace
}  // namespace morvel::testing
