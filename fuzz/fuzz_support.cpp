/*
 * Gives the fuzz targets an engine that runs without windows: the first call of set_up_once
 * installs the silent interface before preparing the plane and the rule tables, and later calls do
 * nothing, so the plane's cells carry over from one input to the next unless the target clears
 * them.
 */
#include "fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>

#include "engine/box.h"
#include "engine/engine_ui.h"
#include "engine/life_plane.h"
#include "engine/rule_tables.h"

namespace morvel::fuzz {
namespace {

class QuietUi final : public EngineUi {
  public:
    void send_command(UiWindow, unsigned) override {}
    void message_box(const UiWindow*, const char*, const char*, MessageIcon) override {}
    void repaint(UiWindow) override {}
    bool is_open(UiWindow) override { return false; }
    void set_title(UiWindow, const char*) override {}
    [[noreturn]] void exit_program(int) override { std::abort(); }
};

}  // namespace

void set_up_once() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    static QuietUi ui;
    set_engine_ui(&ui);
    plane_init();
    build_rule_tables();
}

// Looks into boxes whatever their empty_gens, which for_each_live_cell does not, so a live cell in
// a box that walk passes over still appears in the set.
std::set<Cell> live_cells() {
    std::set<Cell> cells;
    for (const Box* box = box_list; box != nullptr; box = box->list_next) {
        for (unsigned row = 0; row < 8; ++row) {
            for (unsigned col = 0; col < 8; ++col) {
                if (box_test_bit(box, col, row)) {
                    cells.insert({box->x + col, box->y + row});
                }
            }
        }
    }
    return cells;
}

void check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "pattern fuzz check failed: %s\n", what);
        std::abort();
    }
}

}  // namespace morvel::fuzz
