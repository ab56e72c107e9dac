/*
 * Defines the shared colour and drawing settings with the values a program starts with.
 */
#include "display/display_settings.h"

namespace morvel {

COLORREF cell_color = default_cell_color;
COLORREF background_color = default_background_color;
std::int16_t color_advance = 0;
std::int16_t cells_3d = 0;
COLORREF draw_color = default_cell_color;

}  // namespace morvel
