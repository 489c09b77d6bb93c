# CTest entries for a GoogleTest program: one per folder of tests/, running
# every suite whose source lies in that folder in one process (a large folder
# in parts of twelve suites: `ctest -R '^model/score'`), and one per suite
# that needs a display of its own. A process per folder keeps the run's cost
# close to the tests' own work: each process spends a fixed time starting and
# ending (loading the program, the sanitizers' set-up and leak check, the
# framework's), and with a process per suite that was about a third of a
# two-core run. A failing test is still named in the entry's output
# ("[  FAILED  ] Suite.Name").
#
# The suites are listed from the program itself when CTest starts, and again
# only after the program has been rebuilt. The suites whose names match
# `own_display` run through scripts/own-display.sh, each in a virtual X server
# of its own: the scenarios through the assembled program need the keyboard
# focus of the window system and take screenshots, which suites running side
# by side on one server would take from each other.
#
# CTest starts the costliest entries first. An entry's cost is its time in
# seconds from tests/entry_seconds.txt, measured on a test build; an entry
# not listed there is guessed from the number of its tests. With the longest
# entries started first, both cores stay busy until the end of a run.

set(STAVERLY_SUITES_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/ListTestSuites.cmake")

# Registers the suites of the test program `target` by folder, each entry
# with `timeout` seconds; suites matching the regular expression `own_display`
# get an entry and a display of their own.
function(staverly_add_test_suites target timeout own_display)
    set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake")
    set(suites_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
    file(GENERATE OUTPUT "${include_file}" CONTENT
"set(STAVERLY_TEST_PROGRAM [==[$<TARGET_FILE:${target}>]==])
set(STAVERLY_SUITES_FILE [==[${suites_file}]==])
set(STAVERLY_SUITE_TIMEOUT ${timeout})
set(STAVERLY_SUITE_LAUNCHER [==[${CMAKE_SOURCE_DIR}/scripts/own-display.sh]==])
set(STAVERLY_OWN_DISPLAY_SUITES [==[${own_display}]==])
set(STAVERLY_ENTRY_SECONDS [==[${CMAKE_SOURCE_DIR}/tests/entry_seconds.txt]==])
include([==[${STAVERLY_SUITES_SCRIPT}]==])
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
