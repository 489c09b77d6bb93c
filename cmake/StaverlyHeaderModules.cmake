# Which framework modules a header of src/ reaches: the modules it includes
# itself and those its headers of ours include, followed to the end. Read by
# the configuration (to know which precompiled headers to make) and by every
# check of one header at build time (cmake/StaverlyCheckHeader.cmake), so a
# header whose includes changed since the configuration is still checked
# against what it includes now.
#
# The reading is textual: every #include line counts, conditional or not. A
# module reached only under a condition is therefore counted as reached,
# which can only let a header pass that a compile without the condition would
# fail; our headers include the framework unconditionally.

# The direct includes of one file: `<out>_modules` (framework module names)
# and `<out>_headers` (absolute paths of the headers of ours it includes,
# looked up beside the file, then in the source root).
function(staverly_header_direct_includes file src_root out)
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    get_filename_component(dir "${file}" DIRECTORY)
    set(modules)
    set(headers)
    foreach(line IN LISTS lines)
        if(line MATCHES "[<\"](juce_[A-Za-z0-9_]+)/")
            list(APPEND modules "${CMAKE_MATCH_1}")
        elseif(line MATCHES "\"([^\"]+)\"")
            set(name "${CMAKE_MATCH_1}")
            foreach(base IN ITEMS "${dir}" "${src_root}")
                get_filename_component(path "${base}/${name}" ABSOLUTE)
                if(EXISTS "${path}" AND NOT IS_DIRECTORY "${path}")
                    list(APPEND headers "${path}")
                    break()
                endif()
            endforeach()
        endif()
    endforeach()
    set(${out}_modules ${modules} PARENT_SCOPE)
    set(${out}_headers ${headers} PARENT_SCOPE)
endfunction()

# Every module `header` reaches through the includes of ours, in `out`.
# Each file is read once; the direct includes read are kept in the caller's
# scope under `staverly_hm_<file>`, so the configuration reads the 1,100
# headers once for all of them.
macro(staverly_header_reached_modules header src_root out)
    set(_hm_queue "${header}")
    set(_hm_seen)
    set(${out})
    while(_hm_queue)
        list(POP_FRONT _hm_queue _hm_file)
        if(_hm_file IN_LIST _hm_seen)
            continue()
        endif()
        list(APPEND _hm_seen "${_hm_file}")
        string(MAKE_C_IDENTIFIER "${_hm_file}" _hm_key)
        if(NOT DEFINED staverly_hm_${_hm_key}_read)
            staverly_header_direct_includes("${_hm_file}" "${src_root}" staverly_hm_${_hm_key})
            set(staverly_hm_${_hm_key}_read TRUE)
        endif()
        list(APPEND ${out} ${staverly_hm_${_hm_key}_modules})
        list(APPEND _hm_queue ${staverly_hm_${_hm_key}_headers})
    endwhile()
    list(REMOVE_DUPLICATES ${out})
endmacro()

# The modules a framework module depends on, as its own declaration lists
# them, in `out` (read from the module's header once per caller scope).
macro(staverly_module_dependencies module modules_dir out)
    if(NOT DEFINED staverly_md_${module})
        set(staverly_md_${module})
        set(_md_header "${modules_dir}/${module}/${module}.h")
        if(EXISTS "${_md_header}")
            file(STRINGS "${_md_header}" _md_line REGEX "^[ \t]*dependencies:" LIMIT_COUNT 1)
            string(REGEX REPLACE "^[ \t]*dependencies:" "" _md_line "${_md_line}")
            string(REGEX MATCHALL "juce_[A-Za-z0-9_]+" staverly_md_${module} "${_md_line}")
        endif()
    endif()
    set(${out} ${staverly_md_${module}})
endmacro()

# The name of a set of modules: the modules no other module of the set
# already brings (a header that includes the GUI basics and the core has the
# same set as one that includes the GUI basics alone), sorted and joined by
# "+"; "none" for the empty set.
function(staverly_module_set_key modules modules_dir out)
    # Each module's own dependencies, followed to the end.
    set(implied)
    set(queue)
    foreach(module IN LISTS modules)
        staverly_module_dependencies(${module} "${modules_dir}" deps)
        list(APPEND queue ${deps})
    endforeach()
    while(queue)
        list(POP_FRONT queue module)
        if(module IN_LIST implied)
            continue()
        endif()
        list(APPEND implied ${module})
        staverly_module_dependencies(${module} "${modules_dir}" deps)
        list(APPEND queue ${deps})
    endwhile()
    set(kept)
    foreach(module IN LISTS modules)
        if(NOT module IN_LIST implied)
            list(APPEND kept ${module})
        endif()
    endforeach()
    list(REMOVE_DUPLICATES kept)
    list(SORT kept)
    if(kept)
        list(JOIN kept "+" key)
    else()
        set(key "none")
    endif()
    set(${out} "${key}" PARENT_SCOPE)
endfunction()
