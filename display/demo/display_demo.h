#pragma once
// A program that shows a random soup through the display layer, to look at its drawing on a
// real screen: a stand-in main window with the Status window and the Boxes View, repainted
// with paint_all and, on its timer, stepped and drawn with paint_changed.

#include <cstdint>

#include "platform/win_resources.h"
#include "platform/win_types.h"

namespace morvel::display_demo {

struct DemoOptions {
    std::int16_t scale = 3;          // 1..5
    std::int16_t raised = 0;         // 3D cells
    std::int16_t show_boxes = 1;     // the Boxes View shown
    int density_percent = 35;        // of the view's cells live at the start
    int generations = 10;            // computed and drawn on the timer, then the run stops
};

// Read from words such as "scale=1 3d=1 boxes=0 density=35 gens=10"; others are left alone.
DemoOptions parse_options(const char* command_line);

// The program: the display's resources, and its entry point, which takes its options from the
// command line.
extern const ResourceTable demo_resources;
int demo_main(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show);

}  // namespace morvel::display_demo
