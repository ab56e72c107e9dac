#pragma once
// The two-pass generation step that spreads counts through the records, kept as the reference
// against which the engine's step is compared.

namespace morvel::testing {

// One generation, with exactly the observable effects of generation_step.
void reference_generation_step();

}  // namespace morvel::testing
