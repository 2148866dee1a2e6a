# Helpers every folder's CMakeLists uses, so libraries and tests are declared one way.

set(ZELVO_SOURCE_ROOT "${CMAKE_SOURCE_DIR}")
set(ZELVO_RESOURCES_DIR "${CMAKE_SOURCE_DIR}/resources")

add_library(zelvo_options INTERFACE)
target_compile_options(zelvo_options INTERFACE -Wall -Wextra -Wno-unused-parameter)
target_include_directories(zelvo_options INTERFACE "${CMAKE_SOURCE_DIR}")
target_compile_definitions(zelvo_options INTERFACE
  ZELVO_RESOURCES_DIR="${CMAKE_SOURCE_DIR}/resources")
if(ZELVO_SANITIZE)
  target_compile_options(zelvo_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  target_link_options(zelvo_options INTERFACE -fsanitize=address,undefined)
endif()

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
endfunction()

# zelvo_test(<name> DEPS <targets...>): one GoogleTest executable of every .cpp in the calling
# folder, each test registered with CTest on its own.
function(zelvo_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  zelvo_folder_sources(sources)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE zelvo_test_support ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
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
