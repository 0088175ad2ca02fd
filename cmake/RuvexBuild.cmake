# Shared build rules: warnings, floating-point discipline, sanitizers, ccache,
# the one-static-library-per-folder convention, and the fuzz harnesses.

find_program(RUVEX_CCACHE ccache)
find_program(RUVEX_ENV env)
if(RUVEX_CCACHE AND RUVEX_ENV)
  # Paths below the source root are hashed relative to it and the build folder is not
  # hashed, so a clone of the same commit in another folder (CI's) hits the cache.
  # Depend mode: a miss costs no extra preprocessor run (a fifth of a sanitizer build); hits
  # come from the sources and the headers the last compile read, which is why the batches
  # below name their sources relative to the root.
  set(launcher ${RUVEX_ENV} CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=true CCACHE_DEPEND=true
      ${RUVEX_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
endif()

set(THREADS_PREFER_PTHREAD_FLAG ON)
find_package(Threads REQUIRED)

add_library(ruvex_options INTERFACE)
target_compile_options(ruvex_options INTERFACE -Wall -Wextra -ffp-contract=off)
# __FILE__ and the debug information name sources relative to the root: unity batches
# include their sources by absolute path, which would otherwise tie every object to
# the folder of its clone.
target_compile_options(ruvex_options INTERFACE -ffile-prefix-map=${PROJECT_SOURCE_DIR}/=)
# Every target links ruvex_options: the program, tools, tests, benchmarks and fuzz harnesses alike.
if(RUVEX_WERROR)
  target_compile_options(ruvex_options INTERFACE -Werror)
endif()
target_link_libraries(ruvex_options INTERFACE Threads::Threads)
# lld links the many sanitizer-linked programs on every core, in a fraction of ld's time.
find_program(RUVEX_LLD ld.lld)
if(RUVEX_LLD)
  target_link_options(ruvex_options INTERFACE -fuse-ld=lld)
endif()
if(RUVEX_SANITIZE OR RUVEX_TSAN)
  # Sanitizer reports need line tables and function names, nothing more. Line tables are a
  # tenth of a program, too little to be worth compressing in each of its many links.
  set(CMAKE_C_FLAGS_DEBUG -g1)
  set(CMAKE_CXX_FLAGS_DEBUG -g1)
  # Merging equal strings is a fifth of lld's time on these programs and saves 1-2 % of their size.
  if(RUVEX_LLD)
    target_link_options(ruvex_options INTERFACE -Wl,-O0)
  endif()
else()
  # Full debug information is most of an optimised program; compressed, it takes a
  # fraction of the disk.
  target_link_options(ruvex_options INTERFACE -Wl,--compress-debug-sections=zlib)
endif()
if(RUVEX_TSAN)
  # -O0 as for the other sanitizers: the threaded tests run a few seconds longer, the build
  # of nearly every library under ThreadSanitizer takes a fifth less.
  target_compile_options(ruvex_options INTERFACE -O0 -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(ruvex_options INTERFACE -fsanitize=thread)
elseif(RUVEX_SANITIZE)
  # -O0: the tests run as fast as at -O1 and the build takes about half the time.
  # RUVEX_CHECKS keeps the debug checks (krAssert.h) on whatever the build type.
  # A target marked RUVEX_COMPILE_ONLY is never linked or run: it compiles without them.
  target_compile_options(ruvex_options INTERFACE -O0
    "$<$<NOT:$<BOOL:$<TARGET_PROPERTY:RUVEX_COMPILE_ONLY>>>:-fsanitize=address$<COMMA>undefined;-fno-sanitize-recover=all>"
    -fno-omit-frame-pointer)
  target_compile_definitions(ruvex_options INTERFACE RUVEX_CHECKS)
  # Position-dependent programs: the sanitizers' check records need no run-time
  # relocations, a quarter of every test program's size.
  target_link_options(ruvex_options INTERFACE -fsanitize=address,undefined -no-pie)
endif()

# The seconds ctest gives any test: only the end of a hang, ten times and more what the slowest
# test takes on a busy machine under the sanitizers. No test is timed against the clock.
set(RUVEX_HANG_GUARD 3600)

# krSourceRootPath() for tests and benchmarks (tests/support/krSourceRoot.h): one small
# generated unit instead of a definition on every command line.
if(RUVEX_TESTS OR RUVEX_BENCHMARKS)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/krSourceRoot.cpp.in ${PROJECT_BINARY_DIR}/generated/krSourceRoot.cpp @ONLY)
  add_library(ruvex_source_root STATIC ${PROJECT_BINARY_DIR}/generated/krSourceRoot.cpp)
  target_link_libraries(ruvex_source_root PUBLIC ruvex_options)
endif()

# The .cpp files directly in the calling folder and in each of the named sub-folders
# (which belong to the same library).
function(ruvex_collect_sources out)
  set(globs ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(folder ${ARGN})
    list(APPEND globs ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${globs})
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

set(RUVEX_UNITY_BATCH 64) # the most sources in one unity batch

# ruvex_unity_sources(<out> <target> <sources>...): with RUVEX_UNITY_BUILD, the sources in
# batches of at most RUVEX_UNITY_BATCH, each a generated file that includes them by their path from the root,
# so that a batch reads the same in every clone; else the sources themselves. One compiler
# run per batch parses the shared headers once, much of what a sanitizer build pays besides
# code generation. A source's own definitions (ruvex_unity_definitions) hold from its
# #include in the batch to the next source.
function(ruvex_unity_sources out target)
  if(NOT RUVEX_UNITY_BUILD)
    foreach(source ${ARGN})
      file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
      get_property(definitions GLOBAL PROPERTY RUVEX_UNITY_DEFINITIONS_${relative})
      if(definitions AND TARGET ${target})
        set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES COMPILE_DEFINITIONS "${definitions}")
      elseif(definitions)
        set_source_files_properties(${source} PROPERTIES COMPILE_DEFINITIONS "${definitions}")
      endif()
    endforeach()
    set(${out} ${ARGN} PARENT_SCOPE)
    return()
  endif()
  # As many batches as RUVEX_UNITY_BATCH needs, the sources spread evenly over them: no
  # short last batch, and the batches of a target end at about the same time.
  list(LENGTH ARGN total)
  if(total EQUAL 0)
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  math(EXPR batch_count "(${total} + ${RUVEX_UNITY_BATCH} - 1) / ${RUVEX_UNITY_BATCH}")
  set(batches)
  set(content "")
  set(index 0)
  set(position 0)
  math(EXPR batch_end "${total} / ${batch_count}")
  foreach(source ${ARGN})
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
    get_property(definitions GLOBAL PROPERTY RUVEX_UNITY_DEFINITIONS_${relative})
    set(undefine "")
    foreach(definition ${definitions})
      string(FIND "${definition}" "=" equals)
      if(equals EQUAL -1)
        set(macro ${definition})
        set(value "")
      else()
        string(SUBSTRING "${definition}" 0 ${equals} macro)
        math(EXPR equals "${equals} + 1")
        string(SUBSTRING "${definition}" ${equals} -1 value)
      endif()
      string(APPEND content "#define ${macro} ${value}\n")
      string(APPEND undefine "#undef ${macro}\n")
    endforeach()
    string(APPEND content "#include \"${relative}\"\n${undefine}")
    math(EXPR position "${position} + 1")
    if(position EQUAL batch_end)
      set(batch ${CMAKE_CURRENT_BINARY_DIR}/unity/${target}_${index}.cpp)
      file(CONFIGURE OUTPUT ${batch} CONTENT "${content}" @ONLY)
      list(APPEND batches ${batch})
      set(content "")
      math(EXPR index "${index} + 1")
      math(EXPR batch_end "${total} * (${index} + 1) / ${batch_count}")
    endif()
  endforeach()
  set(${out} ${batches} PARENT_SCOPE)
endfunction()

# ruvex_unity_definitions(<source> <NAME or NAME=VALUE>...): definitions of the source's own,
# around its #include in a unity batch; without RUVEX_UNITY_BUILD, on its command line.
function(ruvex_unity_definitions source)
  file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
  set_property(GLOBAL PROPERTY RUVEX_UNITY_DEFINITIONS_${relative} ${ARGN})
endfunction()

if(RUVEX_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "RUVEX_FUZZ needs clang; tools/dev/fuzz configures it")
  endif()
  # Coverage for libFuzzer in every library; only the harnesses link its runtime.
  target_compile_options(ruvex_options INTERFACE
    -O1 -g -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(ruvex_options INTERFACE -fsanitize=address,undefined)
endif()

# ruvex_library([FOLDERS <sub-folders>...] [SEPARATE <files>...] [DEPS <targets>...])
# Builds every .cpp in the calling folder (and its FOLDERS) into the static library
# named after the folder path ("engine/core" -> ruvex_engine_core). Headers are
# included by their path from the source root, e.g. "engine/core/base/krString.h".
# SEPARATE names files (relative to the folder) compiled on their own, outside the
# batches, for options of their own.
function(ruvex_library)
  cmake_parse_arguments(ARG "" "" "FOLDERS;SEPARATE;DEPS" ${ARGN})
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" name "ruvex_${rel}")
  ruvex_collect_sources(sources ${ARG_FOLDERS})
  if(NOT sources)
    # Header-only until its first source lands.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ruvex_options ${ARG_DEPS})
    return()
  endif()
  list(TRANSFORM ARG_SEPARATE PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  list(REMOVE_ITEM sources ${ARG_SEPARATE})
  ruvex_unity_sources(batches ${name} ${sources})
  add_library(${name} STATIC ${batches} ${ARG_SEPARATE})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ruvex_options ${ARG_DEPS})
endfunction()

# ruvex_tests([FOLDERS <sub-folders>...] [DEPS <targets>...]
#             [THREADED <gtest filter> THREADED_IN <files>... [THREADED_DEPS <targets>...]])
# One GoogleTest program per tests/ folder (with its FOLDERS), named after the
# folder it mirrors. Tests that match the THREADED filter (for example
# "*Threads.*") get the ctest label "threaded": tools/dev/test runs them once
# more under ThreadSanitizer, building only the programs that have such tests
# (target ruvex_threaded_tests), each from only the THREADED_IN files (relative
# to the folder) that hold those tests and what they need, linked with the
# THREADED_DEPS if given, else the DEPS: the fewer libraries those files need,
# the fewer the ThreadSanitizer build compiles.
function(ruvex_tests)
  cmake_parse_arguments(ARG "" "THREADED" "FOLDERS;DEPS;THREADED_IN;THREADED_DEPS" ${ARGN})
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" name "test_${rel}")
  if(ARG_THREADED AND NOT ARG_THREADED_IN)
    message(FATAL_ERROR "${name}: THREADED needs the THREADED_IN files that hold those tests")
  endif()
  if(RUVEX_TSAN AND ARG_THREADED)
    list(TRANSFORM ARG_THREADED_IN PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE sources)
    if(ARG_THREADED_DEPS)
      set(ARG_DEPS ${ARG_THREADED_DEPS})
    endif()
  else()
    ruvex_collect_sources(sources ${ARG_FOLDERS})
  endif()
  if(NOT sources)
    return()
  endif()
  ruvex_unity_sources(batches ${name} ${sources})
  add_executable(${name} ${batches})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest_main GTest::gmock)
  target_link_libraries(${name} PRIVATE ruvex_source_root)
  # Batches as for the libraries: the sanitizers' code generation for GoogleTest's
  # templates, paid once per batch instead of once per file, is most of the time.
  # GCC takes the files a unity source includes for headers and warns about
  # fixtures in anonymous namespaces, which are right in a test file.
  if(RUVEX_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  endif()
  # One process per program, not per test: a sanitized process takes about
  # 0.3 s to start and exit, which over a thousand tests was most of the run.
  # A single test runs with the program's --gtest_filter.
  if(ARG_THREADED)
    add_test(NAME ${name} COMMAND ${name} --gtest_filter=-${ARG_THREADED})
    add_test(NAME ${name}_threaded COMMAND ${name} --gtest_filter=${ARG_THREADED})
    set_tests_properties(${name}_threaded PROPERTIES TIMEOUT ${RUVEX_HANG_GUARD} LABELS threaded)
    add_dependencies(ruvex_threaded_tests ${name})
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${RUVEX_HANG_GUARD})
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
    if(RUVEX_SANITIZE OR RUVEX_TSAN)
      # The sanitizer builds only compile them, warning-free: linked, each would be a
      # hundred megabytes of the whole game that nobody runs. They join one object
      # library (ruvex_benchmarks_compiled), in unity batches, each main renamed.
      string(MAKE_C_IDENTIFIER "RuvexBenchmarkMain_${prefix}_${stem}" renamed)
      ruvex_unity_definitions(${source} main=${renamed})
      set_property(GLOBAL APPEND PROPERTY RUVEX_BENCHMARK_SOURCES ${source})
      set_property(GLOBAL APPEND PROPERTY RUVEX_BENCHMARK_DEPS ${ARG_DEPS})
      continue()
    endif()
    add_executable(${prefix}_${stem} ${source})
    target_link_libraries(${prefix}_${stem} PRIVATE ${ARG_DEPS} ruvex_benchmarks_support)
    target_link_libraries(${prefix}_${stem} PRIVATE ruvex_source_root)
  endforeach()
endfunction()

# ruvex_benchmarks_compiled(): after every ruvex_benchmarks call of a sanitizer build, the
# object library that compiles them all.
function(ruvex_benchmarks_compiled)
  get_property(sources GLOBAL PROPERTY RUVEX_BENCHMARK_SOURCES)
  get_property(deps GLOBAL PROPERTY RUVEX_BENCHMARK_DEPS)
  list(REMOVE_DUPLICATES deps)
  ruvex_unity_sources(batches ruvex_benchmarks_compiled ${sources})
  add_library(ruvex_benchmarks_compiled OBJECT ${batches})
  target_link_libraries(ruvex_benchmarks_compiled PRIVATE ${deps} ruvex_benchmarks_support)
  # Never linked or run here, only compiled warning-free: the sanitizers' checks and the
  # debug information would be a third of their compile, for nothing.
  set_property(TARGET ruvex_benchmarks_compiled PROPERTY RUVEX_COMPILE_ONLY ON)
  target_compile_options(ruvex_benchmarks_compiled PRIVATE -g0)
endfunction()

# ruvex_fuzz(<name> [SEEDS <generator.cpp>] [DEPS <targets>...])
# One libFuzzer harness: <name>.cpp (the name ends in "Fuzz") in the calling
# folder of fuzz/, which mirrors the source folder of the reader it feeds,
# defines LLVMFuzzerTestOneInput and checks what must hold with FUZZ_CHECK.
# <generator.cpp> is a program that writes the seed corpus with the project's own
# writers into the folder it is given; it runs at build time. Inputs that once
# failed stay in fuzz/corpus/<name>/, each named for its fault.
# With RUVEX_FUZZ (clang) the harness links libFuzzer and tools/dev/fuzz runs it;
# otherwise it becomes a mode of the one replay program fuzz_replay (fuzz/replay), whose
# test fuzz_replay runs every harness on every seed and every kept input once. A new
# reader's harness is one call, e.g.
#   ruvex_fuzz(MeshFuzz SEEDS MeshSeeds.cpp DEPS ruvex_engine_video)
function(ruvex_fuzz name)
  cmake_parse_arguments(ARG "" "SEEDS" "DEPS" ${ARGN})
  if(NOT name MATCHES "Fuzz$")
    message(FATAL_ERROR "fuzz harness names end in Fuzz: ${name}")
  endif()
  if(NOT RUVEX_FUZZ)
    # Every harness linked on its own was seventy links of most of the game under the
    # sanitizers; as modes of one program they are one. Each file's entry points get
    # names of their own (fuzz/replay/FuzzHarnesses.h lists them).
    ruvex_fuzz_replay_source(${name}.cpp LLVMFuzzerTestOneInput=RuvexFuzzEntry_${name})
    target_link_libraries(fuzz_replay PRIVATE ${ARG_DEPS})
    set(seeder "")
    if(ARG_SEEDS)
      file(RELATIVE_PATH seeds_path ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_SEEDS})
      string(MAKE_C_IDENTIFIER "RuvexFuzzSeeds_${seeds_path}" seeder)
      # A generator several harnesses share is compiled once.
      get_property(seeders GLOBAL PROPERTY RUVEX_FUZZ_SEEDERS)
      if(NOT seeder IN_LIST seeders)
        set_property(GLOBAL APPEND PROPERTY RUVEX_FUZZ_SEEDERS ${seeder})
        ruvex_fuzz_replay_source(${ARG_SEEDS} WriteFuzzSeeds=${seeder})
      endif()
    endif()
    set_property(GLOBAL APPEND PROPERTY RUVEX_FUZZ_HARNESSES "${name}:${seeder}")
    return()
  endif()

  add_executable(${name} ${name}.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} ruvex_fuzz_support)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(ruvex_fuzzers ${name})
  if(ARG_SEEDS)
    set(seeds ${PROJECT_BINARY_DIR}/fuzz/seeds/${name})
    set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}_seeds.stamp)
    add_executable(${name}_seeds ${ARG_SEEDS})
    target_link_libraries(${name}_seeds PRIVATE ${ARG_DEPS} ruvex_fuzz_support)
    add_custom_command(
      OUTPUT ${stamp}
      COMMAND ${CMAKE_COMMAND} -E rm -rf ${seeds}
      COMMAND ${name}_seeds ${seeds}
      COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
      DEPENDS ${name}_seeds
      COMMENT "Writing the seeds of ${name}")
    add_custom_target(${name}_seed_corpus ALL DEPENDS ${stamp})
    add_dependencies(ruvex_fuzzers ${name}_seed_corpus)
  endif()
endfunction()

# ruvex_fuzz_replay_source(<file> <definitions>...): a harness's file (relative to the calling
# folder) joins fuzz_replay with the definitions that rename its entry point.
function(ruvex_fuzz_replay_source file)
  ruvex_unity_definitions(${CMAKE_CURRENT_SOURCE_DIR}/${file} ${ARGN})
  set_property(GLOBAL APPEND PROPERTY RUVEX_FUZZ_REPLAY_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/${file})
endfunction()

# ruvex_fuzz_replay_registry(): after every ruvex_fuzz call, the harnesses' files in fuzz_replay
# (in unity batches as a library's) and the table of them (name, entry point, seed generator).
function(ruvex_fuzz_replay_registry)
  get_property(sources GLOBAL PROPERTY RUVEX_FUZZ_REPLAY_SOURCES)
  ruvex_unity_sources(batches fuzz_replay ${sources})
  target_sources(fuzz_replay PRIVATE ${batches})
  get_property(harnesses GLOBAL PROPERTY RUVEX_FUZZ_HARNESSES)
  get_property(seeders GLOBAL PROPERTY RUVEX_FUZZ_SEEDERS)
  set(declarations "")
  set(rows "")
  foreach(seeder ${seeders})
    string(APPEND declarations "int ${seeder}(int argc, char** argv);\n")
  endforeach()
  foreach(harness ${harnesses})
    string(REPLACE ":" ";" parts "${harness}")
    list(GET parts 0 name)
    list(LENGTH parts count)
    set(seeder nullptr)
    if(count GREATER 1)
      list(GET parts 1 seeder)
    endif()
    string(APPEND declarations "extern \"C\" int RuvexFuzzEntry_${name}(const uint8_t* data, size_t size);\n")
    string(APPEND rows "    {\"${name}\", RuvexFuzzEntry_${name}, ${seeder}},\n")
  endforeach()
  set(registry ${PROJECT_BINARY_DIR}/generated/FuzzHarnessTable.cpp)
  file(CONFIGURE OUTPUT ${registry} @ONLY CONTENT "#include \"fuzz/replay/FuzzHarnesses.h\"\n\n${declarations}
namespace
{
const FuzzHarness harnesses[] = {\n${rows}};
} // namespace

const std::span<const FuzzHarness> kFuzzHarnesses = harnesses;\n")
  target_sources(fuzz_replay PRIVATE ${registry})

  # Every harness's seeds by one process, and one test that replays them and the kept inputs:
  # a sanitized program's start and leak check cost more than most harnesses' seeds.
  set(seeds ${PROJECT_BINARY_DIR}/fuzz/seeds)
  set(stamp ${PROJECT_BINARY_DIR}/fuzz/seeds.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND fuzz_replay --write-all-seeds ${seeds}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS fuzz_replay
    COMMENT "Writing the fuzz harnesses' seeds")
  add_custom_target(ruvex_fuzz_seed_corpora ALL DEPENDS ${stamp})
  add_dependencies(ruvex_fuzzers ruvex_fuzz_seed_corpora)
  add_test(NAME fuzz_replay COMMAND fuzz_replay --replay-all ${seeds} ${PROJECT_SOURCE_DIR}/fuzz/corpus)
  set_tests_properties(fuzz_replay PROPERTIES TIMEOUT ${RUVEX_HANG_GUARD})
endfunction()
