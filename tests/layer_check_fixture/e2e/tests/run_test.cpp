#include "app/main_window.h"
#include "engine/generation_step.h"
#include "e2e/support/screen.h"
