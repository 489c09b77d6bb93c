# Every header of src/ compiles on its own, checked by every test build: a
# header that uses a framework module or a header of ours that it does not
# include (directly or through the headers it includes) fails the build with
# its name, instead of compiling only because a precompiled header or an
# earlier include in some source brought what it lacks, and failing in a
# configuration without them, such as the fuzzing build.
#
# Compiled alone, each of the 1,100 headers would parse the framework's
# headers again: about an hour of one core. So the headers are grouped by the
# set of framework modules they reach (cmake/StaverlyHeaderModules.cmake), and
# each set gets a precompiled header holding those modules and no others. A
# header is then checked against its own set's precompiled header, syntax
# only; a module it uses but does not reach is not in that header, so it
# fails exactly as alone. Headers of ours are never precompiled.
#
# Clang, when installed, does the checking (the build's own compiler when it
# is clang): its precompiled headers load lazily and hold their template
# instantiations, so a header costs about a tenth of a second, where GCC
# spends most of a second on the framework's pending instantiations in every
# header. Without clang, GCC does the same check, more slowly.
#
# Each header is one build step with a stamp and a dependency file, so after
# the first build only headers whose own text or includes changed are
# checked again. The step finds the header's modules again each time it
# runs, so a header whose includes changed is checked against what it
# includes now.
#
# staverly_header_check(<target> <headers...>) makes the target, built with
# everything else.
include("${CMAKE_CURRENT_LIST_DIR}/StaverlyHeaderModules.cmake")

function(staverly_header_check target)
    set(folder "${CMAKE_CURRENT_BINARY_DIR}/header_check")
    set(src_root "${CMAKE_SOURCE_DIR}/src")

    # The compiler: clang if we can have it.
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        set(compiler "${CMAKE_CXX_COMPILER}")
    else()
        find_program(STAVERLY_HEADER_CHECK_CLANG NAMES clang++ clang++-14 clang++-15 clang++-16
                     DOC "clang++ for the check that every header compiles on its own")
        if(STAVERLY_HEADER_CHECK_CLANG)
            set(compiler "${STAVERLY_HEADER_CHECK_CLANG}")
        else()
            message(STATUS "Header check: clang++ not found, GCC checks the headers (several times slower)")
            set(compiler "${CMAKE_CXX_COMPILER}")
        endif()
    endif()
    # The kind of precompiled header follows the compiler that reads it.
    execute_process(COMMAND "${compiler}" --version OUTPUT_VARIABLE version ERROR_QUIET)
    if(version MATCHES "clang")
        set(pch_kind "clang")
    else()
        set(pch_kind "gcc")
    endif()

    # The flags: the program's definitions and include folders (the
    # framework's, the generated resource header's, the libraries' our
    # headers include), the folder's options (the sanitizers), the language
    # standard and our warnings. Only src/ is an ordinary include folder, so
    # the warnings are about our headers, not the libraries'.
    set(usage ${target}_usage)
    add_library(${usage} INTERFACE)
    target_link_libraries(${usage} INTERFACE staverly_juce staverly_resources PkgConfig::LIBXML2 PkgConfig::PRINTING)
    get_directory_property(folder_options COMPILE_OPTIONS)
    set(flags_file "${folder}/flags.rsp")
    set(definitions "$<REMOVE_DUPLICATES:$<TARGET_PROPERTY:${usage},INTERFACE_COMPILE_DEFINITIONS>>")
    # The compiler's own folders stay out, as in the build's commands: named
    # again they would break the standard library's #include_next.
    set(implicit)
    foreach(dir IN LISTS CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
        string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\\\\1" dir "${dir}")
        list(APPEND implicit "${dir}")
    endforeach()
    list(JOIN implicit "|" implicit)
    set(includes "$<REMOVE_DUPLICATES:$<TARGET_PROPERTY:${usage},INTERFACE_INCLUDE_DIRECTORIES>>")
    if(implicit)
        set(includes "$<FILTER:${includes},EXCLUDE,^(${implicit})$>")
    endif()
    list(JOIN folder_options "\n" folder_options)
    set(clang_only)
    if(pch_kind STREQUAL "clang")
        # A GNU-only warning flag among the folder's options means nothing
        # to clang.
        set(clang_only "-Wno-unknown-warning-option\n")
    endif()
    # One argument a line, quoted for the compilers' response files.
    set(q "\"")
    file(GENERATE OUTPUT "${flags_file}" CONTENT
"-std=c++${CMAKE_CXX_STANDARD}
-Wall
-Wextra
${clang_only}${folder_options}
${q}-D$<JOIN:${definitions},${q}\n${q}-D>${q}
${q}-I${src_root}${q}
-isystem
${q}$<JOIN:${includes},${q}\n-isystem\n${q}>${q}
")

    # The headers, their units, and the sets of modules they reach now.
    set(keys)
    set(units)
    foreach(header IN LISTS ARGN)
        file(RELATIVE_PATH relative "${src_root}" "${header}")
        string(REGEX REPLACE "\\.h$" "" stem "${relative}")
        set(unit "${folder}/${stem}.cpp")
        # Written only when its text changes, so a new configuration does not
        # check every header again.
        file(CONFIGURE OUTPUT "${unit}" CONTENT "#include \"${relative}\"\n" @ONLY)
        list(APPEND units "${unit}")
        staverly_header_reached_modules("${header}" "${src_root}" modules)
        staverly_module_set_key("${modules}" "${JUCE_MODULES_DIR}" key)
        if(NOT key STREQUAL "none")
            list(APPEND keys "${key}")
        endif()
    endforeach()
    list(REMOVE_DUPLICATES keys)

    # One precompiled header per set.
    set(pch_dir "${folder}/pch")
    set(pch_outputs)
    foreach(key IN LISTS keys)
        string(MAKE_C_IDENTIFIER "${key}" name)
        string(REPLACE "+" ";" modules "${key}")
        set(content "// Generated by the build: the framework modules ${key}, precompiled.\n")
        foreach(module IN LISTS modules)
            string(APPEND content "#include <${module}/${module}.h>\n")
        endforeach()
        file(CONFIGURE OUTPUT "${pch_dir}/${name}.h" CONTENT "${content}" @ONLY)
        if(pch_kind STREQUAL "clang")
            set(output "${pch_dir}/${name}.pch")
            set(extra -fpch-instantiate-templates)
        else()
            set(output "${pch_dir}/${name}.h.gch")
            set(extra)
        endif()
        add_custom_command(OUTPUT "${output}"
            COMMAND "${compiler}" "@${flags_file}" ${extra} -x c++-header "${pch_dir}/${name}.h"
                    -o "${output}" -MD -MF "${output}.d" -MT "${output}"
            DEPENDS "${pch_dir}/${name}.h" "${flags_file}"
            DEPFILE "${output}.d"
            COMMENT "Precompiling the framework modules ${key} for the header check"
            VERBATIM)
        list(APPEND pch_outputs "${output}")
    endforeach()

    # What every step reads besides its header.
    set(settings "${folder}/settings.cmake")
    file(CONFIGURE OUTPUT "${settings}" CONTENT
"# Generated by the build: the settings of the header check.
set(STAVERLY_HC_COMPILER \"${compiler}\")
set(STAVERLY_HC_FLAGS_FILE \"${flags_file}\")
set(STAVERLY_HC_PCH_KIND \"${pch_kind}\")
set(STAVERLY_HC_PCH_DIR \"${pch_dir}\")
set(STAVERLY_HC_KEYS \"${keys}\")
set(STAVERLY_HC_SOURCE_ROOT \"${src_root}\")
set(STAVERLY_HC_MODULES_DIR \"${JUCE_MODULES_DIR}\")
" @ONLY)
    set(script "${CMAKE_SOURCE_DIR}/cmake/StaverlyCheckHeader.cmake")
    set(modules_script "${CMAKE_SOURCE_DIR}/cmake/StaverlyHeaderModules.cmake")

    # One step per header.
    set(stamps)
    foreach(header unit IN ZIP_LISTS ARGN units)
        file(RELATIVE_PATH relative "${src_root}" "${header}")
        set(stamp "${unit}.checked")
        add_custom_command(OUTPUT "${stamp}"
            COMMAND "${CMAKE_COMMAND}" "-DSETTINGS=${settings}" "-DHEADER=${header}"
                    "-DUNIT=${unit}" "-DSTAMP=${stamp}" -P "${script}"
            DEPENDS "${header}" "${unit}" "${settings}" "${flags_file}" "${script}" "${modules_script}"
                    ${pch_outputs}
            DEPFILE "${stamp}.d"
            COMMENT "Header ${relative} on its own"
            VERBATIM)
        list(APPEND stamps "${stamp}")
    endforeach()
    add_custom_target(${target} ALL DEPENDS ${stamps})
    # Headers may read the generated resource header.
    add_dependencies(${target} staverly_resources)
endfunction()
