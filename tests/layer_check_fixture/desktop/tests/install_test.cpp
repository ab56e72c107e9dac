#include "e2e/support/screen.h"
#include "bench/step_bench.h"
#include "e2e/tests/run_test.h"
