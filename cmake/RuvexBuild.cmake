# Shared build rules: warnings, floating-point discipline, sanitizers, ccache,
# and the one-static-library-per-folder convention.

find_program(RUVEX_CCACHE ccache)
if(RUVEX_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${RUVEX_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${RUVEX_CCACHE})
endif()

set(THREADS_PREFER_PTHREAD_FLAG ON)
find_package(Threads REQUIRED)

add_library(ruvex_options INTERFACE)
target_compile_options(ruvex_options INTERFACE -Wall -Wextra -ffp-contract=off)
target_link_libraries(ruvex_options INTERFACE Threads::Threads)
if(RUVEX_TSAN)
  target_compile_options(ruvex_options INTERFACE -O1 -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(ruvex_options INTERFACE -fsanitize=thread)
elseif(RUVEX_SANITIZE)
  target_compile_options(ruvex_options INTERFACE
    -O1 -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(ruvex_options INTERFACE -fsanitize=address,undefined)
endif()

# ruvex_library(<folder> [DEPS <targets>...])
# Builds every .cpp directly in the calling folder into the static library named
# after the folder path ("engine/core" -> ruvex_engine_core). Headers are included
# by their path from the source root, e.g. "engine/core/krString.h".
function(ruvex_library)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" name "ruvex_${rel}")
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    # Header-only until its first source lands.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ruvex_options ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ruvex_options ${ARG_DEPS})
endfunction()

# ruvex_tests([DEPS <targets>...] [THREADED <gtest filter>])
# One GoogleTest program per tests/ folder, named after the folder it mirrors.
# Tests that match the THREADED filter (for example "*Threads.*") get the ctest
# label "threaded": tools/dev/test runs them once more under ThreadSanitizer,
# building only the programs that have such tests (target ruvex_threaded_tests).
function(ruvex_tests)
  cmake_parse_arguments(ARG "" "THREADED" "DEPS" ${ARGN})
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" name "test_${rel}")
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE RUVEX_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  if(ARG_THREADED)
    gtest_discover_tests(${name} TEST_FILTER "-${ARG_THREADED}" DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 60)
    gtest_discover_tests(${name} TEST_FILTER "${ARG_THREADED}" DISCOVERY_TIMEOUT 60
                         PROPERTIES TIMEOUT 60 LABELS threaded)
    add_dependencies(ruvex_threaded_tests ${name})
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 60)
  endif()
endfunction()

# ruvex_benchmarks([DEPS <targets>...])
# One Google Benchmark program per .cpp in the calling benchmarks/ folder, named
# bench_<folder>_<file>; each prints its figures beside a baseline measured in
# the same run (benchmarks/support).
function(ruvex_benchmarks)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/benchmarks ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" prefix "bench_${rel}")
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(source ${sources})
    get_filename_component(stem ${source} NAME_WE)
    add_executable(${prefix}_${stem} ${source})
    target_link_libraries(${prefix}_${stem} PRIVATE ${ARG_DEPS} ruvex_benchmarks_support)
    target_compile_definitions(${prefix}_${stem} PRIVATE RUVEX_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  endforeach()
endfunction()
