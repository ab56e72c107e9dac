#pragma once
// A window's screen rectangle as the settings file keeps it: four signed 16-bit numbers, left,
// top, right and bottom. The main window and the Boxes View keep their places in it.

#include <cstdint>

namespace morvel {

struct ScreenRect16 {
    std::int16_t left;
    std::int16_t top;
    std::int16_t right;
    std::int16_t bottom;
};

}  // namespace morvel
