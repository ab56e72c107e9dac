#pragma once
// A fresh plane with the default rule, count_cells on, the seed at its start value and a
// recording EngineUi installed; the plane is shut down and every test hook reset afterwards.

#include <gtest/gtest.h>

#include "engine/box_records.h"
#include "engine/engine_heap.h"
#include "engine/engine_ui.h"
#include "engine/life_plane.h"
#include "engine/plane_operations.h"
#include "engine/rule_tables.h"
#include "engine/tests/recording_engine_ui.h"

namespace morvel::testing {

class PlaneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        set_engine_ui(&ui);
        plane_init();
        build_rule_tables();
        count_cells = 1;
        random_seed = 1;
    }
    void TearDown() override {
        plane_shutdown();
        set_box_record_limit(unlimited_box_records);
        set_heap_failure_after(-1);
        set_engine_ui(nullptr);
    }

    RecordingEngineUi ui;
};

}  // namespace morvel::testing
