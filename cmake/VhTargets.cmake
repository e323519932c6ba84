# Helpers that keep every library's CMakeLists short: sources, tests and fuzz
# targets are picked up from their folders.
include(GoogleTest)

# vh_automoc(<target> <folder>)
# Runs moc on <target> if a header or source in <folder> declares a Qt
# meta-object (Q_OBJECT, Q_GADGET, Q_NAMESPACE).
function(vh_automoc target folder)
  file(GLOB files ${folder}/*.h ${folder}/*.cpp)
  foreach(file ${files})
    file(STRINGS ${file} declarations REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE")
    if(declarations)
      set_target_properties(${target} PROPERTIES AUTOMOC ON)
      return()
    endif()
  endforeach()
endfunction()

# vh_library(<name> <folder> [DEPS <targets>...])
# A static library of every .cpp directly inside <folder>.
function(vh_library name folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    set(scope PUBLIC)
  else()
    # A library whose sources are still to come only passes on its dependencies.
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${name} ${scope} ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  target_link_libraries(${name} ${scope} ${ARG_DEPS})
  if(sources)
    vh_automoc(${name} ${folder})
  endif()
  # The sanitizer and fuzz builds compile a library only when a test, probe
  # or fuzz target of theirs links it: instrumenting code that nothing runs
  # there costs build time and finds nothing.
  if(VH_SANITIZE OR VH_FUZZ)
    set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL TRUE)
  endif()
endfunction()

# vh_test_optimization(<target>)
# Every build compiles the test code itself at -O1; the libraries it tests
# keep their build type's optimisation (and the sanitizer builds instrument
# every access just the same). Optimising large gtest bodies at -O3 was about
# a third of a test source's build time, for code that does no heavy work of
# its own.
function(vh_test_optimization target)
  target_compile_options(${target} PRIVATE -O1)
endfunction()

# vh_gtest_pch(<target>)
# Compiles <target> with the precompiled gtest header; the first target
# builds it and the others reuse it (their compile flags are the same).
function(vh_gtest_pch target)
  get_property(owner GLOBAL PROPERTY VH_GTEST_PCH_OWNER)
  if(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  else()
    target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/pch/GTestPch.h)
    set_property(GLOBAL PROPERTY VH_GTEST_PCH_OWNER ${target})
  endif()
endfunction()

# vh_tests(<name> <folder> [QT] [SERIAL <gtest filter>] [DEPS <targets>...])
# One test binary of every .cpp in <folder>; each test is registered with the
# label "unit". QT gives the binary a main with an offscreen QApplication.
# Tests matching SERIAL run alone: they move so much data against a real
# time-out that a loaded machine (a sanitizer build on two cores) would fail
# them for want of CPU, not for a fault.
function(vh_tests name folder)
  cmake_parse_arguments(ARG "QT" "SERIAL" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  if(NOT sources OR VH_FUZZ)
    return()
  endif()
  add_executable(${name} ${sources})
  vh_automoc(${name} ${folder})
  vh_test_optimization(${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} vh_test_support GTest::gmock)
  if(ARG_QT)
    target_link_libraries(${name} PRIVATE vh_test_main_qt)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
    vh_gtest_pch(${name})
  endif()
  if(ARG_SERIAL)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST TEST_FILTER "-${ARG_SERIAL}"
      PROPERTIES LABELS unit ENVIRONMENT QT_QPA_PLATFORM=offscreen)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST TEST_FILTER "${ARG_SERIAL}"
      PROPERTIES LABELS unit RUN_SERIAL TRUE ENVIRONMENT QT_QPA_PLATFORM=offscreen)
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
      PROPERTIES LABELS unit ENVIRONMENT QT_QPA_PLATFORM=offscreen)
  endif()
endfunction()

# vh_fuzz_targets(<folder> DEPS <targets>...)
# Every .cpp in <folder> is one libFuzzer target; each runs for a bounded time
# in the test suite (label "fuzz") starting from its seed folder, if any
# (<folder>/seeds/<target name>/).
set(VH_FUZZ_SECONDS 30 CACHE STRING "Seconds each fuzz target runs in the test suite")
function(vh_fuzz_targets folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  if(NOT VH_FUZZ)
    return()
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  foreach(source ${sources})
    get_filename_component(target ${source} NAME_WE)
    add_executable(${target} ${source})
    target_link_libraries(${target} PRIVATE ${ARG_DEPS})
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    set(corpus ${CMAKE_CURRENT_BINARY_DIR}/corpus-${target})
    set(seeds ${folder}/seeds/${target})
    add_test(NAME fuzz.${target}
      COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=1
              ${CMAKE_COMMAND} -DFUZZER=$<TARGET_FILE:${target}> -DCORPUS=${corpus}
              -DSEEDS=${seeds} -DSECONDS=${VH_FUZZ_SECONDS}
              -P ${PROJECT_SOURCE_DIR}/cmake/RunFuzzer.cmake)
    set_tests_properties(fuzz.${target} PROPERTIES LABELS fuzz TIMEOUT 600)
  endforeach()
endfunction()
