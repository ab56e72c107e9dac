#include "runner/runner_options.h"
#include "app/settings.h"
#include "fuzz/fuzz_support.h"
#include "patterns/pattern_reader.h"
