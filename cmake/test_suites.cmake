# Run after a test program is built: writes its CTest file, one test per suite, so the tests of a
# suite run in one process: a sanitized program takes most of a second to start, longer than
# most tests take. With BROWSER=ON each suite also holds one slot of the "browser" resource while
# it runs (its tests share one browser), so no more browsers run at once than there are slots,
# however many jobs ctest runs.
#   PROGRAM  the test executable
#   OUTPUT   the CTest file to write
#   TIMEOUT  seconds a whole suite may take
#   BROWSER  ON for a program whose tests start the real browser
execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
                OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result TIMEOUT 60)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${result}):\n${errors}")
endif()

# Suite lines start at the line's beginning ("Suite." or "Prefix/Suite."); test lines are
# indented.
string(REGEX MATCHALL "(^|\n)[A-Za-z0-9_/]+\\." heads "${listing}")
get_filename_component(program_name "${PROGRAM}" NAME)

set(properties "TIMEOUT ${TIMEOUT}")
if(BROWSER)
  string(APPEND properties " RESOURCE_GROUPS browser:1 LABELS browser")
endif()

set(content "# Written by test_suites.cmake from ${program_name} --gtest_list_tests.\n")
foreach(head IN LISTS heads)
  string(STRIP "${head}" head)
  string(REGEX REPLACE "\\.$" "" suite "${head}")
  set(name "${suite}.*")
  string(APPEND content
    "add_test([==[${name}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${suite}.*]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES ${properties})\n")
endforeach()
file(WRITE "${OUTPUT}" "${content}")
