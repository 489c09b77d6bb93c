# One CTest entry per test suite of a GoogleTest program: `ctest -R NoteTest`
# runs the suite NoteTest in one process. A process per suite keeps the run's
# cost close to the tests' own work (each process spends a fixed time
# starting: loading the program, the sanitizers' set-up, the framework's), and
# a failing test is still named in the suite's output ("[  FAILED  ] Suite.Name").
#
# The suites are listed from the program itself when CTest starts, and again
# only after the program has been rebuilt. The suites whose names match
# `own_display` run through scripts/own-display.sh, each in a virtual X server
# of its own: the scenarios through the assembled program need the keyboard
# focus of the window system and take screenshots, which suites running side
# by side on one server would take from each other.

set(STAVERLY_SUITES_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/ListTestSuites.cmake")

# Registers every suite of the test program `target`, each with `timeout`
# seconds; suites matching the regular expression `own_display` get a display
# of their own.
function(staverly_add_test_suites target timeout own_display)
    set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake")
    set(suites_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
    file(GENERATE OUTPUT "${include_file}" CONTENT
"set(STAVERLY_TEST_PROGRAM [==[$<TARGET_FILE:${target}>]==])
set(STAVERLY_SUITES_FILE [==[${suites_file}]==])
set(STAVERLY_SUITE_TIMEOUT ${timeout})
set(STAVERLY_SUITE_LAUNCHER [==[${CMAKE_SOURCE_DIR}/scripts/own-display.sh]==])
set(STAVERLY_OWN_DISPLAY_SUITES [==[${own_display}]==])
include([==[${STAVERLY_SUITES_SCRIPT}]==])
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
