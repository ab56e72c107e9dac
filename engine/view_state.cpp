/*
 * Storage for the view globals, each beginning at its start value.
 */
#include "engine/view_state.h"

namespace morvel {

uint32_t view_x = start_view_origin;
uint32_t view_y = start_view_origin;
int16_t scale_shift = 3;
int16_t client_width = 0;
int16_t client_height = 0;

}  // namespace morvel
