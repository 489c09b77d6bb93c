# Every header of src/ compiled on its own: one generated source per header
# that includes only it, compiled as objects (never linked) with the
# program's flags and no precompiled header. A header that uses what it does
# not include (a framework module the precompiled header happens to bring)
# fails here instead of in a configuration without that header, such as the
# fuzzing build. The objects are kept by the compiler cache like any other,
# so only headers that changed cost anything after the first build; cold,
# the 1,100 headers each parse the framework's headers again (about 3 s a
# header on one core), far more than the two-core budget of `make test`
# leaves, so the target is built by hand and not with the tests.
#
# staverly_header_check(<target> <headers...>) makes the object library.
function(staverly_header_check target)
    set(folder "${CMAKE_CURRENT_BINARY_DIR}/header_check")
    set(units)
    foreach(header IN LISTS ARGN)
        file(RELATIVE_PATH relative "${CMAKE_SOURCE_DIR}/src" "${header}")
        string(REGEX REPLACE "\\.h$" ".cpp" unit "${folder}/${relative}")
        # Written only when its text changes, so a new configure does not
        # rebuild the objects.
        file(CONFIGURE OUTPUT "${unit}" CONTENT "#include \"${relative}\"\n" @ONLY)
        list(APPEND units "${unit}")
    endforeach()
    add_library(${target} OBJECT EXCLUDE_FROM_ALL ${units})
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    target_include_directories(${target} PRIVATE "${CMAKE_SOURCE_DIR}/src")
    # The program's usage requirements (the framework's definitions and
    # include folders, the generated resource header), without its link.
    target_link_libraries(${target} PRIVATE staverly_juce staverly_resources PkgConfig::LIBXML2 PkgConfig::PRINTING)
    set_target_properties(${target} PROPERTIES DISABLE_PRECOMPILE_HEADERS ON UNITY_BUILD OFF)
endfunction()
