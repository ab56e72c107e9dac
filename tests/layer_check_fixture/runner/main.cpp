#include "platform/win_user.h"
#include "patterns/pattern_reader.h"
#include "engine/engine_ui.h"
#include "base/replace_file.h"
