# Checks one header of src/ compiles on its own (run by the build, one run per
# header; cmake/StaverlyHeaderCheck.cmake describes the check):
#
#   cmake -DSETTINGS=<settings.cmake> -DHEADER=<header> -DUNIT=<unit.cpp>
#         -DSTAMP=<stamp> -P StaverlyCheckHeader.cmake
#
# The settings file, written by the configuration, gives the compiler, its
# flags file, the folder of the precompiled headers and their kind, the source
# root and the framework's module folder. The unit is a source that includes
# only the header. On success the stamp is touched and a dependency file
# beside it (<stamp>.d) names every header of ours the header read, so the
# build checks the header again only when one of them changes (the
# framework's headers are the precompiled ones, which the step depends on).

cmake_minimum_required(VERSION 3.22)

foreach(variable IN ITEMS SETTINGS HEADER UNIT STAMP)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "StaverlyCheckHeader: ${variable} is not given")
    endif()
endforeach()
include("${SETTINGS}")
include("${CMAKE_CURRENT_LIST_DIR}/StaverlyHeaderModules.cmake")

file(RELATIVE_PATH shown "${STAVERLY_HC_SOURCE_ROOT}" "${HEADER}")

# The modules the header reaches now, which may differ from what it reached
# when the build was configured: the precompiled header holds exactly these,
# so a module the header no longer includes is missing here too.
staverly_header_reached_modules("${HEADER}" "${STAVERLY_HC_SOURCE_ROOT}" modules)
staverly_module_set_key("${modules}" "${STAVERLY_HC_MODULES_DIR}" key)

set(pch_arguments)
if(NOT key STREQUAL "none")
    if(key IN_LIST STAVERLY_HC_KEYS)
        string(MAKE_C_IDENTIFIER "${key}" name)
        if(STAVERLY_HC_PCH_KIND STREQUAL "clang")
            set(pch_arguments -include-pch "${STAVERLY_HC_PCH_DIR}/${name}.pch")
        else()
            set(pch_arguments -Winvalid-pch -include "${STAVERLY_HC_PCH_DIR}/${name}.h")
        endif()
    else()
        # A set of modules no header had at configuration: still checked,
        # only without a precompiled header (configuring again makes one).
        message(STATUS "${shown}: its framework modules (${key}) have no precompiled header yet; checked without one")
    endif()
endif()

file(REMOVE "${STAMP}")
execute_process(
    COMMAND "${STAVERLY_HC_COMPILER}" "@${STAVERLY_HC_FLAGS_FILE}" ${pch_arguments}
            -fsyntax-only -MMD -MF "${STAMP}.d" -MT "${STAMP}" "${UNIT}"
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${shown} does not compile on its own: it must include every "
                        "framework module and header of ours that it uses (see the errors above)")
endif()
file(TOUCH "${STAMP}")
