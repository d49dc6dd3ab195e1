# Checks that the folders of the tree depend on each other in one direction:
# a file may include headers of its own folder and of the folders listed
# before it, never of a folder listed after it.
#
#   cmake -DROOT=<tree> -DLAYERS="engine/math;engine/runtime;...;app" -P check_layers.cmake
#
# Fails with one line per include that goes up, naming the file, the header
# and both folders.

if(NOT ROOT OR NOT LAYERS)
    message(FATAL_ERROR "check_layers.cmake needs -DROOT=<tree> and -DLAYERS=<folders, lowest first>")
endif()

set(violations)
set(scanned 0)
list(LENGTH LAYERS layer_count)
math(EXPR last "${layer_count} - 1")
foreach(index RANGE ${last})
    list(GET LAYERS ${index} layer)
    file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/${layer}/*.cpp ${ROOT}/${layer}/*.hpp
         ${ROOT}/${layer}/*.h)
    foreach(file ${files})
        math(EXPR scanned "${scanned} + 1")
        file(STRINGS ${ROOT}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
        foreach(line ${lines})
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" included "${line}")
            # The folder the included header lives in: the longest listed
            # folder that is a prefix of its path.
            set(target -1)
            set(target_length 0)
            foreach(other RANGE ${last})
                list(GET LAYERS ${other} folder)
                string(LENGTH "${folder}/" length)
                string(SUBSTRING "${included}" 0 ${length} prefix)
                if(prefix STREQUAL "${folder}/" AND length GREATER target_length)
                    set(target ${other})
                    set(target_length ${length})
                endif()
            endforeach()
            if(target GREATER index)
                list(GET LAYERS ${target} upper)
                list(APPEND violations
                     "${file} includes \"${included}\": ${layer} is below ${upper}")
            endif()
        endforeach()
    endforeach()
endforeach()

if(violations)
    list(LENGTH violations count)
    string(REPLACE ";" "\n  " listed "${violations}")
    message(FATAL_ERROR
            "${count} include(s) go from a lower folder to a higher one "
            "(the order is in engine/CMakeLists.txt and docs/engine.md):\n  ${listed}")
endif()
message(STATUS "Layers in order: ${scanned} files in ${layer_count} folders include only their own folder or lower ones.")
