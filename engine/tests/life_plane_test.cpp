#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "engine/generation_step.h"
#include "engine/step_mirror.h"
#include "engine/tests/plane_checker.h"
#include "engine/tests/plane_fixture.h"

namespace morvel::testing {
namespace {

using LifePlaneTest = PlaneTest;

TEST_F(LifePlaneTest, InitSetsDefaultsAndAnEmptyPlane) {
    EXPECT_EQ(birth_mask, 8);
    EXPECT_EQ(survive_mask, 12);
    EXPECT_EQ(empty_box_limit, 10u);
    EXPECT_EQ(generation_count, 0u);
    EXPECT_EQ(box_count, 0u);
    EXPECT_EQ(cell_count, 0u);
    EXPECT_EQ(box_list, nullptr);
    EXPECT_EQ(free_boxes, nullptr);
    for (unsigned bucket = 0; bucket < box_hash_size; ++bucket) {
        ASSERT_EQ(box_hash[bucket], nullptr) << bucket;
    }
}

TEST_F(LifePlaneTest, InitWithoutMemoryShowsTheMessageAndExitsWithMinusOne) {
    plane_shutdown();
    // Each of the three blocks in turn is the one that cannot be had.
    for (long successes : {0L, 1L, 2L}) {
        // Each round fails one allocation later, and the calls are cleared so that the comparison
        // sees only this round's message and exit.
        ui.calls.clear();
        set_heap_failure_after(successes);
        // The recording EngineUi throws ProgramExit in place of ending the process, so control
        // comes back here with the status.
        try {
            plane_init();
            FAIL() << "plane_init returned with allocation " << successes << " failing";
        } catch (const ProgramExit& exit) {
            EXPECT_EQ(exit.status, -1);
        }
        EXPECT_EQ(ui.calls,
                  (std::vector<std::string>{"message_box owner=none icon=none caption=Morvel "
                                            "text=Unable to allocate memory",
                                            "exit_program -1"}))
            << successes;
    }
    // Lifts the failure and builds a working plane again, like the one the test was given.
    set_heap_failure_after(-1);
    plane_init();
    build_rule_tables();
}

// Without an installed EngineUi the console stand-in prints the message and ends the process.
TEST(ConsoleEngineUiTest, InitWithoutMemoryEndsTheProcessWithMinusOne) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    // The process status keeps only the low 8 bits, so -1 is seen as 255.
    EXPECT_EXIT(
        {
            set_heap_failure_after(0);
            plane_init();
        },
        ::testing::ExitedWithCode(255), "Morvel: Unable to allocate memory");
}

TEST_F(LifePlaneTest, CellAtTheRightEdgeOfThePlaneBelongsToTheLastBoxColumn) {
    ASSERT_EQ(set_cell(0xFFFFFFFFu, 5), 0);
    Box* box = find_box(0xFFFFFFFFu, 5);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->x, 0xFFFFFFF8u);
    EXPECT_EQ(box->y, 0u);
    // A bucket is the box column modulo 128, times 128, plus the box row modulo 128. The last
    // column gives 127 and row 5 lies in box row 0.
    EXPECT_EQ(box_hash_bucket(0xFFFFFFFFu, 5), 127u * 128u);
    EXPECT_EQ(box_hash[127 * 128], box);
    EXPECT_NE(box_test_bit(box, 7, 5), 0u);

    // The right column is live, so the step links the right neighbour across the wrap.
    set_cell(0xFFFFFFFFu, 4);
    set_cell(0xFFFFFFFFu, 6);
    // Rows 4..6 of the last column form a blinker, so this step also gives birth to a cell at (0,
    // 5), beyond the wrap.
    generation_step();
    ASSERT_NE(box->right, nullptr);
    EXPECT_EQ(box->right->x, 0u);
    EXPECT_EQ(box->right->y, 0u);
    EXPECT_EQ(find_box(0, 0), box->right);
    EXPECT_EQ(check_plane(), "");
}

TEST_F(LifePlaneTest, BoxesSharingABucketAreFoundWhicheverCameLast) {
    // 1032 is 8 + 1024, and 1024 is 128 boxes of 8 cells, so both columns fall into one bucket.
    // Running both orders puts each box once at the head of the chain and once behind the other.
    for (bool near_first : {true, false}) {
        clear_plane();
        const uint32_t first_x = near_first ? 8 : 1032;
        const uint32_t second_x = near_first ? 1032 : 8;
        set_cell(first_x + 1, 16 + 2);
        set_cell(second_x + 3, 16 + 4);
        ASSERT_EQ(box_hash_bucket(8, 16), box_hash_bucket(1032, 16));
        EXPECT_EQ(box_hash[box_hash_bucket(8, 16)], find_box(second_x, 16));  // newest first
        EXPECT_EQ(find_box(first_x + 5, 16 + 5)->x, first_x);
        EXPECT_EQ(find_box(second_x + 5, 16 + 5)->x, second_x);
        EXPECT_EQ(test_cell(first_x + 1, 18), 1);
        // The bit is set in the other box of the chain, so a lookup that compared only buckets
        // would answer 1 here.
        EXPECT_EQ(test_cell(second_x + 1, 18), 0);
        EXPECT_EQ(test_cell(second_x + 3, 20), 1);
        clear_cell(second_x + 1, 18);  // dead cell in the other box: nothing changes
        EXPECT_EQ(test_cell(first_x + 1, 18), 1);
        clear_cell(first_x + 1, 18);
        EXPECT_EQ(test_cell(first_x + 1, 18), 0);
        EXPECT_EQ(test_cell(second_x + 3, 20), 1);
        EXPECT_EQ(cell_count, 1u);
        EXPECT_EQ(check_plane(), "");
    }
}

TEST_F(LifePlaneTest, TestAndClearOfACellWithoutABoxChangeNothing) {
    EXPECT_EQ(test_cell(100, 200), 0);
    clear_cell(100, 200);
    EXPECT_EQ(box_count, 0u);
    EXPECT_EQ(cell_count, 0u);
    EXPECT_EQ(find_box(100, 200), nullptr);
}

TEST_F(LifePlaneTest, SetCellCountsOnceAndAlwaysResetsEmptyGens) {
    ASSERT_EQ(set_cell(2100000003u, 2100000005u), 0);
    Box* box = find_box(2100000003u, 2100000005u);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->x, 2100000000u);
    EXPECT_EQ(box->cells[1], 1u << (8 * 1 + 3));
    // A value no edit would leave by itself, so the second set_cell has to reset it although the
    // cell is already live.
    box->empty_gens = 5;
    ASSERT_EQ(set_cell(2100000003u, 2100000005u), 0);
    EXPECT_EQ(cell_count, 1u);
    EXPECT_EQ(box->empty_gens, 0u);
    EXPECT_EQ(box_count, 1u);
}

TEST_F(LifePlaneTest, ClearingTheLastCellKeepsTheBoxAndItsEmptyGens) {
    set_cell(40, 40);
    Box* box = find_box(40, 40);
    box->empty_gens = 3;
    clear_cell(40, 40);
    EXPECT_EQ(find_box(40, 40), box);
    EXPECT_EQ(box->empty_gens, 3u);
    EXPECT_EQ(box->cells[0] | box->cells[1], 0u);
    EXPECT_EQ(cell_count, 0u);
    EXPECT_EQ(box_count, 1u);
}

// (0, 0) and (1024, 1024) share bucket 0 while (16, 0) has another, so b ends up in the middle of
// the list and at the head of its chain at once.
TEST_F(LifePlaneTest, CreatedBoxesGoToTheHeadOfTheListAndTheirChain) {
    Box* a = create_box(0, 0, box_hash_bucket(0, 0));
    Box* b = create_box(1024, 1024, box_hash_bucket(1024, 1024));
    Box* c = create_box(16, 0, box_hash_bucket(16, 0));
    EXPECT_EQ(box_list, c);
    EXPECT_EQ(c->list_next, b);
    EXPECT_EQ(b->list_next, a);
    EXPECT_EQ(a->list_prev, b);
    EXPECT_EQ(box_hash[0], b);
    EXPECT_EQ(b->hash_next, a);
    EXPECT_EQ(a->hash_prev, b);
    EXPECT_EQ(box_count, 3u);
    EXPECT_EQ(check_plane(), "");

    release_box(b);  // middle of the list, head of its chain
    EXPECT_EQ(box_list, c);
    EXPECT_EQ(c->list_next, a);
    EXPECT_EQ(box_hash[0], a);
    EXPECT_EQ(free_boxes, b);
    EXPECT_EQ(box_count, 2u);
    EXPECT_EQ(check_plane(), "");
    release_box(c);  // head of the list
    EXPECT_EQ(box_list, a);
    EXPECT_EQ(check_plane(), "");
}

TEST_F(LifePlaneTest, ReleaseClearsTheNeighboursLinksAndTheRecordIsReusedZeroed) {
    // A full right column links the right neighbour in the first step.
    for (uint32_t y = 0; y < 8; ++y) {
        set_cell(7, y);
    }
    generation_step();
    Box* left = find_box(0, 0);
    Box* right = find_box(8, 0);
    ASSERT_NE(right, nullptr);
    ASSERT_EQ(left->right, right);
    ASSERT_EQ(right->left, left);

    release_box(right);
    EXPECT_EQ(left->right, nullptr);
    EXPECT_EQ(find_box(8, 0), nullptr);
    EXPECT_EQ(check_plane(), "");

    // Dirties the free record, so the zeros found after reuse must come from create_box.
    right->cells[0] = 0xFFFFFFFF;  // left as it was by release_box
    Box* reused = create_box(800, 800, box_hash_bucket(800, 800));
    EXPECT_EQ(reused, right);
    EXPECT_EQ(reused->x, 800u);
    EXPECT_EQ(reused->y, 800u);
    EXPECT_EQ(reused->cells[0] | reused->cells[1] | reused->old_cells[0] | reused->old_cells[1] |
                  reused->empty_gens,
              0u);
    EXPECT_EQ(reused->up, nullptr);
    EXPECT_EQ(reused->left, nullptr);
    EXPECT_EQ(reused->right, nullptr);
    EXPECT_EQ(reused->down, nullptr);
    EXPECT_EQ(check_plane(), "");
}

TEST_F(LifePlaneTest, FreeAllBoxesEmptiesListsAndCounters) {
    for (uint32_t i = 0; i < 300; ++i) {
        set_cell(i * 8, i * 3);
    }
    generation_step();
    ASSERT_GT(box_count, 0u);
    free_all_boxes();
    EXPECT_EQ(box_list, nullptr);
    EXPECT_EQ(free_boxes, nullptr);
    EXPECT_EQ(generation_count, 0u);
    EXPECT_EQ(box_count, 0u);
    EXPECT_EQ(cell_count, 0u);
    EXPECT_EQ(box_records_allocated(), 0u);
    // The test empties the hash table itself, because its chains may still point at the freed
    // records and check_plane would follow them.
    std::memset(box_hash, 0, box_hash_size * sizeof(Box*));
    EXPECT_EQ(check_plane(), "");
}

// Rows, columns and diagonals of boxes fill runs of the index that removals must keep searchable:
// every box is still found after its neighbours in the run went, and none that went is found, also
// once the step's copy has given the boxes new indices. The square is big enough for the index to
// move from the heap into a mapping of its own.
TEST_F(LifePlaneTest, TheBoxIndexFindsEveryBoxOfAnyShapeAfterReleases) {
    struct Shape {
        const char* name;
        uint32_t length;
        uint32_t columns;  // boxes a row; a row of boxes goes on in the next row of the shape
        uint32_t dx;
        uint32_t dy;
    };
    const Shape shapes[] = {{"row", 6000, 6000, 8, 0},
                            {"column", 6000, 6000, 0, 8},
                            {"diagonal", 6000, 6000, 8, 8},
                            {"square of 150000", 150000, 400, 8, 0}};
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        // Across the seam of the plane's coordinates.
        const auto x_of = [&shape](uint32_t i) {
            return 0xFFFF0000u + (i % shape.columns) * shape.dx;
        };
        const auto y_of = [&shape](uint32_t i) {
            return 0xFFFF8000u + (i % shape.columns) * shape.dy + (i / shape.columns) * 8;
        };
        std::vector<Box*> boxes;
        for (uint32_t i = 0; i < shape.length; ++i) {
            boxes.push_back(find_or_create_box(x_of(i), y_of(i)));
        }
        std::mt19937 generator(3);
        std::vector<uint32_t> order(shape.length);
        for (uint32_t i = 0; i < shape.length; ++i) {
            order[i] = i;
        }
        std::shuffle(order.begin(), order.end(), generator);
        for (uint32_t k = 0; k < shape.length; ++k) {
            if (order[k] % 3 != 0) {
                release_box(boxes[order[k]]);
            }
        }
        for (const bool renumbered : {false, true}) {
            SCOPED_TRACE(renumbered ? "renumbered" : "as released");
            if (renumbered) {
                renumber_mirror();
            }
            for (uint32_t i = 0; i < shape.length; ++i) {
                const Box* found = find_box(x_of(i) + 5, y_of(i) + 2);
                ASSERT_EQ(found, i % 3 == 0 ? boxes[i] : nullptr) << i;
            }
            EXPECT_EQ(check_plane(), "");
            EXPECT_EQ(step_mirror_fault(), "");
        }
        clear_plane();
    }
}

TEST_F(LifePlaneTest, BoxBitsFollowTheRowLayout) {
    Box* box = create_box(0, 0, 0);
    box_write_bit(box, 5, 6, 1);
    // Rows 4..7 are in cells[1], so row 6, column 5 is bit 8 * (6 - 4) + 5 = 21. Row 1, column 2
    // below is bit 10 of cells[0].
    EXPECT_EQ(box->cells[1], 1u << 21);
    EXPECT_NE(box_test_bit(box, 5, 6), 0u);
    box_write_bit(box, 2, 1, 1);
    EXPECT_EQ(box->cells[0], 1u << 10);
    box_write_bit(box, 5, 6, 0);
    EXPECT_EQ(box->cells[1], 0u);
    box->old_cells[0] = box->old_cells[1] = 7;
    // With old_cells zeroed, a box that holds live cells no longer equals its previous generation
    // and so counts as changed.
    box_mark_changed(box);
    EXPECT_EQ(box->old_cells[0] | box->old_cells[1], 0u);
}

// The link pass and the releases rely on this order; the list lengths cross each of its forms
// (a few indices, up to 16, up to 32, more), on a plane whose released boxes left holes in the
// creation order and indices to reuse.
TEST_F(LifePlaneTest, IndicesAreSortedIntoListOrder) {
    std::mt19937 random(7);
    for (uint32_t i = 0; i < 150; ++i) {
        find_or_create_box(i * 8 * 3, (i % 7) * 8);
    }
    for (Box* box = box_list; box != nullptr;) {
        Box* const next = box->list_next;
        if (random() % 3 == 0) {
            release_box(box);
        }
        box = next;
    }
    for (uint32_t i = 0; i < 30; ++i) {
        find_or_create_box(i * 8 * 3 + 8, 100 * 8);
    }
    std::vector<uint32_t> in_list_order;
    for (const Box* box = box_list; box != nullptr; box = box->list_next) {
        in_list_order.push_back(box->mirror_index);
    }
    for (const uint32_t count : {0u, 1u, 2u, 3u, 9u, 15u, 16u, 17u, 31u, 32u, 33u, 64u, 120u}) {
        for (int round = 0; round < 8; ++round) {
            ASSERT_LE(count, in_list_order.size());
            std::vector<uint32_t> chosen = in_list_order;
            std::shuffle(chosen.begin(), chosen.end(), random);
            chosen.resize(count);
            std::vector<uint32_t> expected;
            for (const uint32_t index : in_list_order) {
                if (std::find(chosen.begin(), chosen.end(), index) != chosen.end()) {
                    expected.push_back(index);
                }
            }
            sort_into_list_order(chosen.data(), count);
            EXPECT_EQ(chosen, expected) << count;
        }
    }
}

}  // namespace
}  // namespace morvel::testing
