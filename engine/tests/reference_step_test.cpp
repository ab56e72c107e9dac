// The generation step against a naive model: a set of live cells stepped cell by cell, and a map
// of the boxes that exist with their empty-step counts, kept by the box rules written plainly.

#include <map>
#include <random>

#include "engine/generation_step.h"
#include "engine/tests/plane_checker.h"
#include "engine/tests/plane_fixture.h"

namespace morvel::testing {
namespace {

// The model keys live cells by absolute position and boxes by the position of their top-left cell,
// both as unsigned 32-bit pairs, so arithmetic past either end of an axis wraps to the other end.
// A step creates boxes from the old cells, replaces the cells, then ages the boxes from the new
// cells.
class ReferencePlane {
  public:
    std::set<Cell> cells;
    std::map<Cell, uint32_t> boxes;  // origin -> empty_gens

    void set(uint32_t x, uint32_t y) {
        cells.insert({x, y});
        // Clearing the low three bits gives the box origin, so cell (10, 17) belongs to box (8,
        // 16).
        boxes[{x & ~7u, y & ~7u}] = 0;
    }

    void step(uint16_t birth, uint16_t survive) {
        // This must come before the cells change, because the old generation decides which boxes
        // are needed. A box made here is aged in the same step, so one that stays empty ends the
        // step with a count of 1.
        create_needed_boxes();
        std::map<Cell, unsigned> neighbours;
        for (auto [x, y] : cells) {
            // ~0u acts as -1 modulo 2^32, so a cell at x = 0 adds to the count at x = 0xFFFFFFFF.
            for (uint32_t dy : {~0u, 0u, 1u}) {
                for (uint32_t dx : {~0u, 0u, 1u}) {
                    if (dx != 0 || dy != 0) {
                        ++neighbours[{x + dx, y + dy}];
                    }
                }
            }
        }
        std::set<Cell> next;
        for (const Cell& cell : cells) {
            auto found = neighbours.find(cell);
            // A live cell with no live neighbour has no entry in the map, yet it must still be
            // tested against survival bit 0.
            const unsigned n = found == neighbours.end() ? 0 : found->second;
            if ((survive >> n) & 1) {
                next.insert(cell);
            }
        }
        // The map holds just the cells with at least one live neighbour, so this model cannot show
        // birth on 0. None of the cases below sets birth bit 0.
        for (auto [cell, n] : neighbours) {
            if (cells.count(cell) == 0 && ((birth >> n) & 1) != 0) {
                next.insert(cell);
            }
        }
        cells = next;
        std::set<Cell> live_boxes;
        for (auto [x, y] : cells) {
            live_boxes.insert({x & ~7u, y & ~7u});
        }
        for (auto it = boxes.begin(); it != boxes.end();) {
            // A box is erased on its eleventh empty step in a row, when the count passes 10. A
            // live cell in the new generation puts the count back to 0.
            it->second = live_boxes.count(it->first) != 0 ? 0 : it->second + 1;
            it = it->second > 10 ? boxes.erase(it) : std::next(it);
        }
    }

  private:
    // A box with a live cell in its top row, bottom row, left or right column needs that
    // neighbour; a live corner cell needs the diagonal neighbour.
    void create_needed_boxes() {
        std::set<Cell> needed;
        for (auto [x, y] : cells) {
            const uint32_t bx = x & ~7u;
            const uint32_t by = y & ~7u;
            const uint32_t c = x & 7;
            const uint32_t r = y & 7;
            // ~7u is -8 modulo 2^32. Cell (16, 23) lies in box (16, 16) with c = 0 and r = 7, so
            // it asks for boxes (8, 16), (16, 24) and (8, 24). An offset of 0 merely repeats a box
            // already asked for or names the cell's own.
            const uint32_t dx = c == 0 ? ~7u : c == 7 ? 8u : 0u;
            const uint32_t dy = r == 0 ? ~7u : r == 7 ? 8u : 0u;
            needed.insert({bx + dx, by});
            needed.insert({bx, by + dy});
            needed.insert({bx + dx, by + dy});
        }
        for (const Cell& origin : needed) {
            // An existing box keeps its count, so being needed does not stop an empty box from
            // ageing.
            boxes.emplace(origin, 0);
        }
    }
};

struct ReferenceCase {
    const char* name;
    uint16_t birth;
    uint16_t survive;
    uint32_t left;  // top-left corner of the random square
    uint32_t top;
    uint32_t size;  // cells across and down
    double density;
    int steps;
};

TEST_F(PlaneTest, StepMatchesTheNaiveModel) {
    // Bit n of a mask stands for n live neighbours: 8 is birth on 3, 12 is survival on 2 or 3, and
    // 0x48 is birth on 3 or 6.
    const ReferenceCase cases[] = {
        {"Life", 8, 12, 2100000003, 2100000005, 40, 0.35, 60},
        {"Life across both wraps", 8, 12, 0xFFFFFFF0u, 0xFFFFFFEDu, 36, 0.4, 60},
        {"HighLife B36/S23", 0x48, 12, 1000, 2000, 32, 0.3, 40},
        {"Seeds B2/S", 4, 0, 5000, 5000, 12, 0.25, 12},
        {"survival on 0: B3/S023", 8, 13, 77, 901, 30, 0.2, 30},
        {"B1/S1, birth on one neighbour", 2, 2, 0xFFFFFFFCu, 40, 6, 0.3, 8},
        {"everything survives: B3/S012345678", 8, 0x1FF, 300, 300, 24, 0.3, 20},
    };
    // The fixed seed makes each run repeat the same cells. The generator runs on through the
    // cases, so adding or resizing one changes the cells of those after it.
    std::mt19937 generator(12345);
    for (const ReferenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        clear_plane();
        birth_mask = c.birth;
        survive_mask = c.survive;
        build_rule_tables();
        ReferencePlane reference;
        std::bernoulli_distribution live(c.density);
        for (uint32_t dy = 0; dy < c.size; ++dy) {
            for (uint32_t dx = 0; dx < c.size; ++dx) {
                if (live(generator)) {
                    // The sums may wrap: with left at 0xFFFFFFF0, column 16 of the square lands on
                    // x = 0.
                    set_cell(c.left + dx, c.top + dy);
                    reference.set(c.left + dx, c.top + dy);
                }
            }
        }
        for (int step = 1; step <= c.steps; ++step) {
            generation_step();
            reference.step(c.birth, c.survive);
            ASSERT_EQ(live_cells(), reference.cells) << "step " << step;
            ASSERT_EQ(cell_count, reference.cells.size()) << "step " << step;
            std::set<Cell> reference_boxes;
            for (const auto& entry : reference.boxes) {
                reference_boxes.insert(entry.first);
            }
            // The origins are compared first because the loop below dereferences find_box for each
            // box of the model.
            ASSERT_EQ(box_origins(), reference_boxes) << "step " << step;
            for (const auto& [origin, empty_gens] : reference.boxes) {
                ASSERT_EQ(find_box(origin.first, origin.second)->empty_gens, empty_gens)
                    << "step " << step;
            }
            ASSERT_EQ(check_plane(), "") << "step " << step;
        }
    }
}

}  // namespace
}  // namespace morvel::testing
