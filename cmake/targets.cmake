# Shared settings for every target of the project.
add_library(stonesprint_options INTERFACE)
target_compile_options(stonesprint_options INTERFACE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor
  -Wold-style-cast -Wcast-align -Woverloaded-virtual -Wno-missing-field-initializers
  # GCC 12 reports false overlaps inside std::string concatenation at -O3.
  $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
target_include_directories(stonesprint_options INTERFACE ${PROJECT_SOURCE_DIR})
# The browser build packs the assets into its page's file system at /assets.
if(EMSCRIPTEN)
  set(stonesprint_assets_dir /assets)
else()
  set(stonesprint_assets_dir ${PROJECT_SOURCE_DIR}/assets)
endif()
target_compile_definitions(stonesprint_options INTERFACE
  STONESPRINT_ASSETS_DIR="${stonesprint_assets_dir}" GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)
if(STONESPRINT_WERROR)
  target_compile_options(stonesprint_options INTERFACE -Werror)
endif()
# Misuse assertions (engine/core/assertion.h): on in every build but release.
if(CMAKE_BUILD_TYPE STREQUAL "Release")
  set(stonesprint_assertions_default OFF)
else()
  set(stonesprint_assertions_default ON)
endif()
option(STONESPRINT_ASSERTIONS "Stop on a programming error with a message that says how to fix it"
  ${stonesprint_assertions_default})
if(STONESPRINT_ASSERTIONS)
  target_compile_definitions(stonesprint_options INTERFACE STONESPRINT_ASSERTIONS)
endif()
if(STONESPRINT_SANITIZE)
  target_compile_options(stonesprint_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  target_link_options(stonesprint_options INTERFACE -fsanitize=address,undefined)
endif()
if(STONESPRINT_TSAN)
  target_compile_options(stonesprint_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(stonesprint_options INTERFACE -fsanitize=thread)
endif()

# stonesprint_library(<name> SOURCES ... DEPS ...): one library per folder; DEPS are the layers below it.
function(stonesprint_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC stonesprint_options ${ARG_DEPS})
endfunction()

# stonesprint_tests(<name> SOURCES ... DEPS ...): one GoogleTest executable per layer folder.
function(stonesprint_tests name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE stonesprint_options ${ARG_DEPS} engine_testing GTest::gtest GTest::gmock
    GTest::gtest_main)
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# stonesprint_bench(<name> SOURCES ... DEPS ...): one Google Benchmark executable.
function(stonesprint_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE stonesprint_options ${ARG_DEPS} engine_testing benchmark::benchmark)
endfunction()
