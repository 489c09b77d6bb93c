# One CTest entry per test suite of a GoogleTest program: `ctest -R NoteTest`
# runs the suite NoteTest in one process. A process per suite keeps the run's
# cost close to the tests' own work (each process spends a fixed time
# starting: loading the program, the sanitizers' set-up, the framework's), and
# a failing test is still named in the suite's output ("[  FAILED  ] Suite.Name").
#
# The suites are listed from the program itself when CTest starts, and again
# only after the program has been rebuilt.

set(STAVERLY_SUITES_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/ListTestSuites.cmake")

# Registers every suite of the test program `target`, each with `timeout` seconds.
function(staverly_add_test_suites target timeout)
    set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake")
    set(suites_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
    file(GENERATE OUTPUT "${include_file}" CONTENT
"set(STAVERLY_TEST_PROGRAM [==[$<TARGET_FILE:${target}>]==])
set(STAVERLY_SUITES_FILE [==[${suites_file}]==])
set(STAVERLY_SUITE_TIMEOUT ${timeout})
include([==[${STAVERLY_SUITES_SCRIPT}]==])
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
