# Helpers every folder's CMakeLists uses, so libraries and tests are declared one way.

set(ZELVO_SOURCE_ROOT "${CMAKE_SOURCE_DIR}")
set(ZELVO_RESOURCES_DIR "${CMAKE_SOURCE_DIR}/resources")

# The flags every file compiles and links with.
add_library(zelvo_flags INTERFACE)
target_compile_options(zelvo_flags INTERFACE -Wall -Wextra -Wno-unused-parameter)
# Every file compiles with -pthread (GLib's flags bring it to many), so one precompiled header
# fits them all.
target_compile_options(zelvo_flags INTERFACE -pthread)
# The checkout's and the build's folders live in a generated header, not on the command line,
# so builds of different checkouts share the compiler cache for every file that does not
# include it.
configure_file("${CMAKE_SOURCE_DIR}/cmake/build_paths.h.in"
  "${CMAKE_BINARY_DIR}/generated/zelvo/build_paths.h" @ONLY)
target_include_directories(zelvo_flags INTERFACE "${CMAKE_SOURCE_DIR}"
  "${CMAKE_BINARY_DIR}/generated")
include(CheckLinkerFlag)
if(ZELVO_SANITIZE)
  # mold links the large sanitized test programs in a fraction of the default linker's time.
  # Only there: the programs it writes with packed relocations do not load with this glibc.
  check_linker_flag(CXX "-fuse-ld=mold" ZELVO_LINKER_MOLD)
  if(ZELVO_LINKER_MOLD)
    target_link_options(zelvo_flags INTERFACE -fuse-ld=mold)
  endif()
else()
  # Relative relocations packed into a bitmap: a position-independent program's start then
  # reads a few kilobytes of them instead of half a megabyte.
  check_linker_flag(CXX "-Wl,-z,pack-relative-relocs" ZELVO_LINKER_PACKS_RELOCATIONS)
  if(ZELVO_LINKER_PACKS_RELOCATIONS)
    target_link_options(zelvo_flags INTERFACE -Wl,-z,pack-relative-relocs)
  endif()
endif()
# Line tables are all a sanitizer's report or a stack trace reads; full debug information made
# each test program half a gigabyte and its link one of the slowest steps of the build.
target_compile_options(zelvo_flags INTERFACE $<$<CONFIG:Debug>:-g1>)
if(ZELVO_SANITIZE)
  target_compile_options(zelvo_flags INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  # A sanitized position-independent program spends seconds of each start on millions of
  # relocations, and every test suite runs in a process of its own; at a fixed address there are none.
  target_link_options(zelvo_flags INTERFACE -fsanitize=address,undefined -no-pie)
endif()

# nlohmann-json's value type is compiled once, in zelvo_json, and declared so in the precompiled
# header (cmake/json_instance.h): made in every unit, it was a third of a screen's compile time.
add_library(zelvo_json STATIC "${CMAKE_SOURCE_DIR}/cmake/json_instance.cpp")
target_link_libraries(zelvo_json PRIVATE zelvo_flags)

# What every library and program links: the flags and the compiled json.
add_library(zelvo_options INTERFACE)
target_link_libraries(zelvo_options INTERFACE zelvo_flags zelvo_json)

# The standard library and nlohmann-json are most of what each file parses. They are parsed once
# per build into a precompiled header that every library and program reuses; the tests reuse a
# second one that holds GoogleTest as well. A donor's flags are zelvo_options', as every user's are.
set(ZELVO_PRECOMPILED_HEADERS <algorithm> <array> <chrono> <cmath> <cstdint> <filesystem>
  <functional> <map> <memory> <optional> <set> <string> <string_view> <unordered_map> <utility>
  <vector> "${CMAKE_SOURCE_DIR}/cmake/json_instance.h")

# zelvo_precompiled_headers_donor(<name> HEADERS <headers...> DEPS <targets...>)
function(zelvo_precompiled_headers_donor name)
  cmake_parse_arguments(ARG "" "" "HEADERS;DEPS" ${ARGN})
  add_library(${name} OBJECT "${ZELVO_SOURCE_ROOT}/cmake/precompiled.cpp")
  target_link_libraries(${name} PRIVATE zelvo_options ${ARG_DEPS})
  target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
endfunction()
zelvo_precompiled_headers_donor(zelvo_precompiled HEADERS ${ZELVO_PRECOMPILED_HEADERS})

# zelvo_use_precompiled_headers(<target>): the target reuses the libraries' precompiled header.
function(zelvo_use_precompiled_headers target)
  target_precompile_headers(${target} REUSE_FROM zelvo_precompiled)
endfunction()

# The .cpp files of the calling folder and its subfolders, leaving out subfolders that are
# libraries of their own (they have a CMakeLists.txt).
function(zelvo_folder_sources out)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  file(GLOB_RECURSE lists "${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt")
  foreach(list IN LISTS lists)
    get_filename_component(dir "${list}" DIRECTORY)
    list(FILTER sources EXCLUDE REGEX "^${dir}/")
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# zelvo_library(<name> DEPS <targets...>): a static library of every .cpp in the calling folder.
function(zelvo_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  zelvo_folder_sources(sources)
  if(NOT sources)
    # A folder that holds only headers so far.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE zelvo_options ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC zelvo_options ${ARG_DEPS})
  zelvo_use_precompiled_headers(${name})
endfunction()

# How many test programs may run the real browser at once: one for every four cores, at least
# one (-DZELVO_BROWSER_SLOTS=n sets it). A browser start takes several cores for seconds, and
# browsers starting together slow each other to a stall. ctest reads the pool from the resource
# file written here (a --resource-spec-file given to ctest replaces it).
if(NOT DEFINED ZELVO_BROWSER_SLOTS)
  cmake_host_system_information(RESULT zelvo_cores QUERY NUMBER_OF_LOGICAL_CORES)
  math(EXPR ZELVO_BROWSER_SLOTS "${zelvo_cores} / 4")
  if(ZELVO_BROWSER_SLOTS LESS 1)
    set(ZELVO_BROWSER_SLOTS 1)
  endif()
endif()
set(CTEST_RESOURCE_SPEC_FILE "${CMAKE_BINARY_DIR}/test_resources.json")
file(WRITE "${CTEST_RESOURCE_SPEC_FILE}"
  "{\"version\": {\"major\": 1, \"minor\": 0},\n"
  " \"local\": [{\"browser\": [{\"id\": \"0\", \"slots\": ${ZELVO_BROWSER_SLOTS}}]}]}\n")

# zelvo_test(<name> [BROWSER] DEPS <targets...>): one GoogleTest executable of every .cpp in the
# calling folder, each of its suites registered with CTest as one test that runs in one process.
# With BROWSER (a program whose tests start the real browser) a suite's tests share one browser,
# and the suite holds one of the browser slots while it runs.
function(zelvo_test name)
  cmake_parse_arguments(ARG "BROWSER" "" "DEPS" ${ARGN})
  zelvo_folder_sources(sources)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE zelvo_test_support ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_precompile_headers(${name} REUSE_FROM zelvo_test_precompiled)

  set(suites "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake")
  add_custom_command(TARGET ${name} POST_BUILD
    BYPRODUCTS "${suites}"
    COMMAND "${CMAKE_COMMAND}" -DPROGRAM=$<TARGET_FILE:${name}> "-DOUTPUT=${suites}"
            -DTIMEOUT=900 -DBROWSER=${ARG_BROWSER}
            -P "${ZELVO_SOURCE_ROOT}/cmake/test_suites.cmake"
    VERBATIM)
  set(include "${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake")
  file(WRITE "${include}"
    "if(EXISTS \"${suites}\")\n"
    "  include(\"${suites}\")\n"
    "else()\n"
    "  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include}")
endfunction()

# Adds every direct subfolder of <parent> that holds a CMakeLists.txt.
function(zelvo_add_folders parent)
  file(GLOB children LIST_DIRECTORIES true "${CMAKE_CURRENT_SOURCE_DIR}/${parent}/*")
  foreach(child IN LISTS children)
    if(IS_DIRECTORY "${child}" AND EXISTS "${child}/CMakeLists.txt")
      add_subdirectory("${child}")
    endif()
  endforeach()
endfunction()
