# An area is an object library built from the .cpp files of its folders. All
# of its object files are linked into each program that uses it, so static
# registrations (types, systems, start-up hooks) are never dropped by the
# linker. Programs name the areas they use with claw_link, which adds the
# areas those depend on.

# With CLAW_UNITY, compiles a target's files in batches of `size` (CMake's
# unity builds), so the headers they share are parsed once per batch.
function(claw_batched_build target size)
    if(CLAW_UNITY)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${size})
        if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
            # A batch includes its files, so GCC takes their types for a
            # header's and warns of their anonymous-namespace members.
            target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
        endif()
    endif()
endfunction()

function(claw_area target)
    cmake_parse_arguments(A "" "" "DIRS;DEPS;LIBS" ${ARGN})
    set(sources)
    foreach(dir ${A_DIRS})
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
        list(APPEND sources ${found})
    endforeach()
    if(NOT sources)
        return()
    endif()
    set(deps)
    foreach(dep ${A_DEPS})
        if(TARGET ${dep})
            list(APPEND deps ${dep})
        endif()
    endforeach()
    add_library(${target} OBJECT ${sources})
    claw_batched_build(${target} 10)
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${deps} ${A_LIBS})
    claw_warnings(${target})
    set_property(GLOBAL PROPERTY CLAW_AREA_DEPS_${target} ${deps})
    set_property(GLOBAL APPEND PROPERTY CLAW_AREAS ${target})
endfunction()

# The area and everything it depends on, each once.
function(claw_area_closure out)
    set(result)
    set(queue ${ARGN})
    while(queue)
        list(POP_FRONT queue area)
        if(NOT TARGET ${area} OR area IN_LIST result)
            continue()
        endif()
        list(APPEND result ${area})
        get_property(deps GLOBAL PROPERTY CLAW_AREA_DEPS_${area})
        list(APPEND queue ${deps})
    endwhile()
    set(${out} ${result} PARENT_SCOPE)
endfunction()

function(claw_link target)
    claw_area_closure(areas ${ARGN})
    target_link_libraries(${target} PRIVATE ${areas})
endfunction()

# The code under test keeps the build's optimisation; the test files
# themselves (GoogleTest's templates) build at -O1, which halves their
# compile time in the optimised build. In the browser build, optimised
# as the page ships it, they build and link at -O0: emscripten's
# optimising link of every test program would cost more than it saves.
function(claw_test_code_options target)
    if(EMSCRIPTEN)
        target_compile_options(${target} PRIVATE -O0)
        target_link_options(${target} PRIVATE -O0)
    else()
        target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-O1>)
    endif()
endfunction()
