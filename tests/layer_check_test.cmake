# The layer check itself: on a small tree with known crossings it fails and names exactly those,
# and leaves alone what each layer may include.
# Run as: cmake -DCHECK=<layer_check.cmake> -DFIXTURE=<layer_check_fixture> -P layer_check_test.cmake

execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${FIXTURE} -P ${CHECK}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "the layer check passed a tree that crosses layers:\n${output}")
endif()

set(crossings
  "engine/plane.h: platform/win_user.h"
  "patterns/reader.cpp: QWidget"
  "framework/window.cpp: platform/core/core.h"
  "framework/tests/window_test.cpp: platform/core/internal/core_state.h"
  "app/bench/run_bench.cpp: platform/core/internal/core_state.h"
  "display/status.cpp: app/main_window.h"
  "display/status.cpp: engine/step_mirror.h"
  "platform/core/gdi.cpp: platform/qt/qt_backend.h"
  "platform/qt/view.cpp: platform/core/internal/core_state.h"
  "platform/headless/driver.cpp: platform/core/internal/names.h"
  "patterns/reader.cpp: fuzz/fuzz_support.h"
  "app/main.cpp: runner/runner_ui.h"
  "platform/qt/view.cpp: e2e/support/x_server.h"
  "runner/main.cpp: platform/win_user.h"
  "bench/step_bench.cpp: display/cell_renderer.h"
  "bench/step_bench.cpp: QElapsedTimer"
  "fuzz/reader_target.cpp: runner/runner_options.h"
  "fuzz/reader_target.cpp: app/settings.h"
  "e2e/support/screen.cpp: platform/core/core.h"
  "e2e/support/screen.cpp: desktop/icon.h"
  "e2e/tests/run_test.cpp: app/main_window.h"
  "desktop/icon_png.cpp: e2e/support/screen.h"
  "desktop/icon_png.cpp: QPainter"
  "desktop/tests/install_test.cpp: bench/step_bench.h"
  "desktop/tests/install_test.cpp: e2e/tests/run_test.h")
set(allowed
  "app/main.cpp: platform/qt/qt_program.h"
  "framework/window.cpp: platform/win_user.h"
  "framework/tests/window_test.cpp: platform/headless/headless_backend.h"
  "app/bench/run_bench.cpp: platform/headless/headless_backend.h"
  "platform/core/gdi.cpp: platform/core/internal/core_state.h"
  "platform/qt/view.cpp: platform/core/core.h"
  "patterns/reader.cpp: engine/life_plane.h"
  "engine/plane.h: engine/step_mirror.h"
  "runner/main.cpp: patterns/pattern_reader.h"
  "runner/main.cpp: engine/engine_ui.h"
  "runner/main.cpp: base/replace_file.h"
  "bench/step_bench.cpp: engine/life_plane.h"
  "bench/step_bench.cpp: benchmark/benchmark.h"
  "fuzz/reader_target.cpp: fuzz/fuzz_support.h"
  "fuzz/reader_target.cpp: patterns/pattern_reader.h"
  "e2e/support/screen.cpp: QImage"
  "e2e/tests/run_test.cpp: engine/generation_step.h"
  "e2e/tests/run_test.cpp: e2e/support/screen.h"
  "desktop/icon_png.cpp: app/program_icon.h"
  "desktop/tests/install_test.cpp: e2e/support/screen.h")

foreach(crossing IN LISTS crossings)
  string(FIND "${output}" "${crossing} (" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "the layer check missed ${crossing}:\n${output}")
  endif()
endforeach()
foreach(include IN LISTS allowed)
  string(FIND "${output}" "${include} (" found)
  if(NOT found EQUAL -1)
    message(FATAL_ERROR "the layer check refused ${include}, which its layer may include:\n${output}")
  endif()
endforeach()
message(STATUS "layer check test: every crossing found, nothing allowed refused")
