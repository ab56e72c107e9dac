#pragma once
// A fresh plane with the default rule, every engine global at its start value but count_cells
// on, and a recording EngineUi installed; afterwards the plane is shut down and the globals,
// test hooks included, are put back (reset_engine_globals).

#include <gtest/gtest.h>

#include "engine/box_records.h"
#include "engine/engine_heap.h"
#include "engine/engine_state.h"
#include "engine/engine_ui.h"
#include "engine/life_plane.h"
#include "engine/plane_operations.h"
#include "engine/rule_tables.h"
#include "engine/tests/recording_engine_ui.h"

namespace morvel::testing {

class PlaneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        reset_engine_globals();
        set_engine_ui(&ui);
        plane_init();
        build_rule_tables();
        count_cells = 1;
    }
    void TearDown() override {
        plane_shutdown();
        reset_engine_globals();
    }

    RecordingEngineUi ui;
};

}  // namespace morvel::testing
