# Run by CTest (through the include file that staverly_add_test_suites
# writes): lists the test program's suites, when the program is newer than the
# last list, and registers one test per folder of tests/ (all the suites whose
# source lies in it, run in one process; a large folder in parts, named
# "<folder> <part>"), and one test for each suite that needs a display of its
# own. Every entry runs through the launcher, in a virtual X server of its
# own.
#
# In:  STAVERLY_TEST_PROGRAM, STAVERLY_SUITES_FILE, STAVERLY_SUITE_TIMEOUT,
#      STAVERLY_SUITE_LAUNCHER (the command a suite runs through when its name
#      matches STAVERLY_OWN_DISPLAY_SUITES), STAVERLY_ENTRY_SECONDS (the
#      measured time of each entry, the entries' costs).

set(STAVERLY_SUITES_PER_ENTRY 12)

if(NOT EXISTS "${STAVERLY_TEST_PROGRAM}")
    message(FATAL_ERROR "The test program ${STAVERLY_TEST_PROGRAM} is not built.")
endif()

if(NOT EXISTS "${STAVERLY_SUITES_FILE}"
   OR "${STAVERLY_TEST_PROGRAM}" IS_NEWER_THAN "${STAVERLY_SUITES_FILE}"
   OR (EXISTS "${STAVERLY_ENTRY_SECONDS}" AND "${STAVERLY_ENTRY_SECONDS}" IS_NEWER_THAN "${STAVERLY_SUITES_FILE}"))
    # The program writes its list with each suite's source file.
    set(listing_file "${STAVERLY_SUITES_FILE}.json")
    file(REMOVE "${listing_file}")
    execute_process(
        COMMAND "${STAVERLY_TEST_PROGRAM}" --gtest_list_tests "--gtest_output=json:${listing_file}"
        OUTPUT_VARIABLE listing
        ERROR_VARIABLE listing_errors
        RESULT_VARIABLE listing_result
        TIMEOUT 120)
    if(NOT listing_result EQUAL 0 OR NOT EXISTS "${listing_file}")
        message(FATAL_ERROR "Listing the tests of ${STAVERLY_TEST_PROGRAM} failed "
                            "(${listing_result}):\n${listing}\n${listing_errors}")
    endif()
    file(READ "${listing_file}" json)

    # Gathers the suites: those needing their own display one by one, the
    # others under the folder of their source, relative to tests/ (the
    # sources compiled in batches name it through the batch's folder, hence
    # the last "tests/" of the path).
    set(own_suites "")
    set(folders "")
    string(JSON suite_count LENGTH "${json}" testsuites)
    if(suite_count EQUAL 0)
        message(FATAL_ERROR "${STAVERLY_TEST_PROGRAM} lists no test suites:\n${listing}")
    endif()
    math(EXPR last_suite "${suite_count} - 1")
    foreach(index RANGE ${last_suite})
        string(JSON suite GET "${json}" testsuites ${index} name)
        string(JSON tests LENGTH "${json}" testsuites ${index} testsuite)
        if(suite MATCHES "${STAVERLY_OWN_DISPLAY_SUITES}")
            list(APPEND own_suites "${suite}")
            set(own_tests_${suite} ${tests})
            continue()
        endif()
        string(JSON source GET "${json}" testsuites ${index} testsuite 0 file)
        string(REGEX REPLACE "^(.*/)?tests/" "" relative "${source}")
        get_filename_component(folder "${relative}" DIRECTORY)
        if(folder STREQUAL "")
            set(folder "tests")
        endif()
        # A large folder runs in parts of at most STAVERLY_SUITES_PER_ENTRY
        # suites, so that no entry runs for long alone at the end of a run.
        string(MAKE_C_IDENTIFIER "${folder}" folder_key)
        if(NOT DEFINED count_${folder_key})
            set(count_${folder_key} 0)
        endif()
        math(EXPR part "${count_${folder_key}} / ${STAVERLY_SUITES_PER_ENTRY} + 1")
        math(EXPR count_${folder_key} "${count_${folder_key}} + 1")
        set(entry "${folder} ${part}")
        string(MAKE_C_IDENTIFIER "${entry}" key)
        if(NOT DEFINED suites_${key})
            list(APPEND folders "${entry}")
            set(suites_${key} "")
            set(tests_${key} 0)
        endif()
        string(APPEND suites_${key} "${suite}.*:")
        math(EXPR tests_${key} "${tests_${key}} + ${tests}")
    endforeach()

    # The measured seconds of each entry ("<seconds> <entry>" a line).
    set(measured_entries "")
    if(EXISTS "${STAVERLY_ENTRY_SECONDS}")
        file(STRINGS "${STAVERLY_ENTRY_SECONDS}" measured_lines REGEX "^[0-9]")
        foreach(line IN LISTS measured_lines)
            if(line MATCHES "^([0-9]+)[ \t]+(.+)$")
                string(MAKE_C_IDENTIFIER "${CMAKE_MATCH_2}" measured_key)
                set(seconds_${measured_key} "${CMAKE_MATCH_1}")
            endif()
        endforeach()
    endif()

    # CTest starts the costliest entries first: an entry's measured seconds,
    # else a guess from its tests (a folder's test takes about a tenth of a
    # second, a suite with a display of its own drives the whole program and
    # its test takes a few seconds). Every
    # folder entry runs in a virtual X server of its own too: a dialog one
    # entry opens takes the keyboard focus from the dialogs of another
    # running beside it on a shared server, and a field whose typing is cut
    # short by that commits what it showed.
    set(content "")
    foreach(folder IN LISTS folders)
        string(MAKE_C_IDENTIFIER "${folder}" key)
        string(REGEX REPLACE ":$" "" filter "${suites_${key}}")
        if(DEFINED seconds_${key})
            set(cost ${seconds_${key}})
        else()
            math(EXPR cost "(${tests_${key}} + 9) / 10")
        endif()
        string(APPEND content
            "add_test([==[${folder}]==] \"\${STAVERLY_SUITE_LAUNCHER}\" [==[${STAVERLY_TEST_PROGRAM}]==] [==[--gtest_filter=${filter}]==])\n"
            "set_tests_properties([==[${folder}]==] PROPERTIES TIMEOUT ${STAVERLY_SUITE_TIMEOUT} COST ${cost})\n")
    endforeach()
    foreach(suite IN LISTS own_suites)
        string(MAKE_C_IDENTIFIER "${suite}" key)
        if(DEFINED seconds_${key})
            set(cost ${seconds_${key}})
        else()
            math(EXPR cost "${own_tests_${suite}} * 3")
        endif()
        string(APPEND content
            "add_test([==[${suite}]==] \"\${STAVERLY_SUITE_LAUNCHER}\" [==[${STAVERLY_TEST_PROGRAM}]==] [==[--gtest_filter=${suite}.*]==])\n"
            "set_tests_properties([==[${suite}]==] PROPERTIES TIMEOUT ${STAVERLY_SUITE_TIMEOUT} COST ${cost})\n")
    endforeach()
    file(WRITE "${STAVERLY_SUITES_FILE}" "${content}")
endif()

include("${STAVERLY_SUITES_FILE}")
