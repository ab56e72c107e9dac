#pragma once
// A plane made for one benchmark and freed after it, counting cells as the runner does.

#include "engine/life_plane.h"
#include "engine/rule_tables.h"

namespace morvel {

class BenchPlane {
  public:
    BenchPlane() {
        plane_init();
        build_rule_tables();
        count_cells = 1;
    }
    ~BenchPlane() { plane_shutdown(); }
    BenchPlane(const BenchPlane&) = delete;
    BenchPlane& operator=(const BenchPlane&) = delete;
};

}  // namespace morvel
