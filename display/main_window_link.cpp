#include "display/main_window_link.h"

namespace morvel {

HWND main_hwnd;

}  // namespace morvel
