# The shared data tree: the program looks for its templates, sound maps,
# libraries and resources in "data/<maker>/<application>" beside its
# executable (platform/CSystemFolders, platform/DataFolders). The project's
# data/ folder is that tree; it is copied there after every build of a
# program, and installed beside the installed program.

set(STAVERLY_DATA_SUBDIR "Kestrelbay/Staverly 5")

# Copies data/ into the tree beside the target's executable on every build
# (only files that changed are copied; links are copied as links).
# The executable's folder is read from the target's output folder (not
# from $<TARGET_FILE_DIR>, which would make the copy wait for the link).
function(staverly_copy_data target)
    get_target_property(folder ${target} RUNTIME_OUTPUT_DIRECTORY)
    if(NOT folder)
        set(folder "${CMAKE_CURRENT_BINARY_DIR}")
    endif()
    add_custom_target(${target}_data
        COMMAND ${CMAKE_COMMAND} "-DSOURCE=${CMAKE_SOURCE_DIR}/data"
                "-DDESTINATION=${folder}/data/${STAVERLY_DATA_SUBDIR}"
                -P "${CMAKE_SOURCE_DIR}/cmake/CopyDataTree.cmake"
        COMMENT "Copying the data tree beside ${target}"
        VERBATIM)
    add_dependencies(${target} ${target}_data)
endfunction()
