# Run by CTest (through the include file that staverly_add_test_suites
# writes): lists the test program's suites, when the program is newer than the
# last list, and registers one test per suite.
#
# In:  STAVERLY_TEST_PROGRAM, STAVERLY_SUITES_FILE, STAVERLY_SUITE_TIMEOUT,
#      STAVERLY_SUITE_LAUNCHER (the command a suite runs through when its name
#      matches STAVERLY_OWN_DISPLAY_SUITES).

if(NOT EXISTS "${STAVERLY_TEST_PROGRAM}")
    message(FATAL_ERROR "The test program ${STAVERLY_TEST_PROGRAM} is not built.")
endif()

if(NOT EXISTS "${STAVERLY_SUITES_FILE}"
   OR "${STAVERLY_TEST_PROGRAM}" IS_NEWER_THAN "${STAVERLY_SUITES_FILE}")
    execute_process(
        COMMAND "${STAVERLY_TEST_PROGRAM}" --gtest_list_tests
        OUTPUT_VARIABLE listing
        ERROR_VARIABLE listing_errors
        RESULT_VARIABLE listing_result
        TIMEOUT 120)
    if(NOT listing_result EQUAL 0)
        message(FATAL_ERROR "Listing the tests of ${STAVERLY_TEST_PROGRAM} failed "
                            "(${listing_result}):\n${listing}\n${listing_errors}")
    endif()

    # A suite line starts in the first column and ends with a dot, possibly
    # followed by a comment ("Suite/0.  # TypeParam = int"); test lines are
    # indented.
    string(REPLACE ";" "\\;" listing "${listing}")
    string(REPLACE "\n" ";" lines "${listing}")
    set(content "")
    set(count 0)
    foreach(line IN LISTS lines)
        if(line MATCHES "^([^ #][^ #]*)\\.[ ]*(#.*)?$")
            set(suite "${CMAKE_MATCH_1}")
            set(launcher "")
            if(suite MATCHES "${STAVERLY_OWN_DISPLAY_SUITES}")
                set(launcher "\"\${STAVERLY_SUITE_LAUNCHER}\" ")
            endif()
            string(APPEND content
                "add_test([==[${suite}]==] ${launcher}[==[${STAVERLY_TEST_PROGRAM}]==] [==[--gtest_filter=${suite}.*]==])\n"
                "set_tests_properties([==[${suite}]==] PROPERTIES TIMEOUT ${STAVERLY_SUITE_TIMEOUT})\n")
            math(EXPR count "${count} + 1")
        endif()
    endforeach()
    if(count EQUAL 0)
        message(FATAL_ERROR "${STAVERLY_TEST_PROGRAM} lists no test suites:\n${listing}")
    endif()
    file(WRITE "${STAVERLY_SUITES_FILE}" "${content}")
endif()

include("${STAVERLY_SUITES_FILE}")
