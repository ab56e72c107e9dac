#pragma once
// The generation step's link pass: every box on the link list gets the neighbours its edge cells
// need, found or created and linked exactly as the plain two-pass step would (the reference step
// of the engine's tests, tests/reference_generation_step.cpp).

#include <cstdint>

namespace morvel {

// Links the boxes of the link list (StepMirror::visits, link_count); `edited` is the number of
// boxes whose noted edits this step took in. Boxes are created only here and in the plain step's
// order. Throws Exception when a box cannot be allocated; the boxes and links are then those the
// plain step leaves when the same creation fails, and the link list still holds every box that
// lacks a link.
void link_listed(uint32_t edited);

}  // namespace morvel
