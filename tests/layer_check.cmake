# Reads the #include lines of every source file of the layers and fails when a file reaches where
# its layer must not:
#   - base/, engine/ and patterns/ use nothing of the window system, of the program's layers or of
#     Qt (engine/ not patterns/ either; base/ neither of them);
#   - framework/, display/ and app/ use only the interface headers at the top of platform/ (and no
#     Qt); their tests and benchmarks, and a program's main.cpp, may also use the core's public
#     headers and the backends;
#   - platform/core/ never includes a backend; platform/core/internal/ is included only from
#     platform/core/;
#   - runner/, bench/ and fuzz/ work without a window: they use only base/, engine/ and patterns/
#     (and no Qt);
#   - e2e/ drives the real programs from outside, through X: it uses none of the window system or
#     the program's layers, only base/, engine/ and patterns/ to work out what the screen should
#     show, and Qt to read screenshots;
#   - desktop/ uses the program's layers as they do (the interface headers of platform/, no Qt),
#     and its tests the end-to-end kit of e2e/support/;
#   - the generation step's copy of the plane and its passes (step_mirror.h, link_needs.h,
#     link_pass.h, next_state_pass.h, next_cells.h) are the engine's own: no file outside engine/
#     includes them;
#   - no layer uses runner/, bench/, fuzz/, e2e/ or desktop/, and none of those uses another,
#     except as just said.
# Run as: cmake -DROOT=<source folder> -P layer_check.cmake

if(NOT ROOT)
  message(FATAL_ERROR "layer_check: set ROOT to the source folder")
endif()

set(program_layers "framework|display|app")
set(window_system "platform|${program_layers}")
set(tool_folders runner bench fuzz e2e desktop)
list(JOIN tool_folders "|" tools)
set(step_copy "engine/(step_mirror|link_needs|link_pass|next_state_pass|next_cells)\\.h$")
set(violations "")

function(forbid file include pattern why)
  if(include MATCHES "${pattern}")
    set(violations "${violations}\n  ${file}: ${include} (${why})" PARENT_SCOPE)
  endif()
endfunction()

file(GLOB_RECURSE sources RELATIVE "${ROOT}"
  "${ROOT}/base/*.h" "${ROOT}/base/*.cpp"
  "${ROOT}/engine/*.h" "${ROOT}/engine/*.cpp"
  "${ROOT}/patterns/*.h" "${ROOT}/patterns/*.cpp"
  "${ROOT}/platform/*.h" "${ROOT}/platform/*.cpp"
  "${ROOT}/framework/*.h" "${ROOT}/framework/*.cpp"
  "${ROOT}/display/*.h" "${ROOT}/display/*.cpp"
  "${ROOT}/app/*.h" "${ROOT}/app/*.cpp")
foreach(folder IN LISTS tool_folders)
  file(GLOB_RECURSE tool_sources RELATIVE "${ROOT}" "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  list(APPEND sources ${tool_sources})
endforeach()

set(checked 0)
foreach(file IN LISTS sources)
  math(EXPR checked "${checked} + 1")
  file(STRINGS "${ROOT}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  # A test, a benchmark, or a program's entry point, chooses a backend; the rest of a layer may not.
  set(test_or_main FALSE)
  if(file MATCHES "(^|/)(tests|bench)/" OR file MATCHES "(^|/)main\\.cpp$")
    set(test_or_main TRUE)
  endif()
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" include "${line}")
    set(qt FALSE)
    if(include MATCHES "^Q[A-Za-z]*$" OR include MATCHES "^Qt[A-Za-z]*/")
      set(qt TRUE)
    endif()

    # The folders of runner/, bench/, fuzz/, e2e/ and desktop/ other than the file's own.
    string(REGEX REPLACE "/.*$" "" layer "${file}")
    set(other_tools "${tool_folders}")
    list(REMOVE_ITEM other_tools "${layer}")
    list(JOIN other_tools "|" other_tools)

    if(NOT file MATCHES "^engine/")
      forbid("${file}" "${include}" "^${step_copy}" "the step's copy of the plane is the engine's own")
    endif()

    if(file MATCHES "^base/")
      forbid("${file}" "${include}" "^(engine|patterns|${window_system}|${tools})/" "base/ is below every layer")
    elseif(file MATCHES "^engine/")
      forbid("${file}" "${include}" "^(patterns|${window_system}|${tools})/" "the engine uses no layer above it")
    elseif(file MATCHES "^patterns/")
      forbid("${file}" "${include}" "^(${window_system}|${tools})/" "patterns/ uses only base/ and engine/")
    elseif(file MATCHES "^platform/core/")
      forbid("${file}" "${include}" "^platform/(headless|qt|demo|tests|bench)/" "the core never uses a backend")
      forbid("${file}" "${include}" "^(${program_layers}|${tools})/" "the window system is below the program")
    elseif(file MATCHES "^platform/")
      forbid("${file}" "${include}" "^platform/core/internal/" "only the core's own files share its internals")
      forbid("${file}" "${include}" "^(${program_layers}|${tools})/" "the window system is below the program")
      if(file MATCHES "^platform/headless/")
        forbid("${file}" "${include}" "^platform/qt/" "the headless backend does not use the Qt one")
      endif()
      if(file MATCHES "^platform/[^/]+$")
        forbid("${file}" "${include}" "^platform/(headless|qt)/" "the interface names no backend")
      endif()
      if(file MATCHES "^platform/demo/" AND NOT test_or_main)
        forbid("${file}" "${include}" "^platform/(core|headless|qt|tests|bench)/" "a program uses only the interface headers")
      endif()
    elseif(file MATCHES "^(runner|bench|fuzz)/")
      forbid("${file}" "${include}" "^(${window_system}|${other_tools})/" "${layer}/ uses only base/, engine/ and patterns/")
      if(qt)
        set(violations "${violations}\n  ${file}: ${include} (${layer}/ works without Qt)")
      endif()
    elseif(file MATCHES "^e2e/")
      forbid("${file}" "${include}" "^(${window_system}|${other_tools})/" "e2e/ drives the programs from outside, through X")
    else()  # framework/, display/, app/, desktop/
      if(NOT test_or_main)
        forbid("${file}" "${include}" "^platform/.+/" "a program layer uses only the interface headers of platform/")
      endif()
      forbid("${file}" "${include}" "^platform/core/internal/" "only the core's own files share its internals")
      if(layer STREQUAL "framework")
        forbid("${file}" "${include}" "^(display|app)/" "the framework is below the program's layers")
      elseif(layer STREQUAL "display")
        forbid("${file}" "${include}" "^app/" "display/ is below app/")
      endif()
      if(NOT layer STREQUAL "desktop")
        forbid("${file}" "${include}" "^(${tools})/" "the program's layers are below runner/, bench/, fuzz/, e2e/ and desktop/")
      elseif(file MATCHES "^desktop/tests/")
        forbid("${file}" "${include}" "^(runner|bench|fuzz|e2e/tests)/" "the tests of desktop/ use only the end-to-end kit besides the program")
      else()
        forbid("${file}" "${include}" "^(${other_tools})/" "desktop/ uses only the program's layers")
      endif()
    endif()

    if(qt AND NOT test_or_main AND NOT file MATCHES "^(platform/qt|e2e|runner|bench|fuzz)/")
      set(violations "${violations}\n  ${file}: ${include} (only platform/qt/ and e2e/ use Qt)")
    endif()
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "layer_check: includes that cross a layer's bounds:${violations}")
endif()
if(checked EQUAL 0)
  message(FATAL_ERROR "layer_check: no source file found under ${ROOT}")
endif()
message(STATUS "layer_check: ${checked} files keep to their layers")
