#include "app/main_window.h"
#include "engine/step_mirror.h"
