# Libraries come from Debian's packages. The browser toolchain must not see
# /usr/include (its glibc headers break it), so it gets a folder of links to
# the header-only libraries instead, and fmt header-only.

if(EMSCRIPTEN)
    set(CLAW_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web_include)
    file(MAKE_DIRECTORY ${CLAW_WEB_INCLUDE})
    foreach(lib nlohmann glm stb fmt gtest gmock)
        set(from /usr/include/${lib})
        if(EXISTS ${from} AND NOT EXISTS ${CLAW_WEB_INCLUDE}/${lib})
            file(CREATE_LINK ${from} ${CLAW_WEB_INCLUDE}/${lib} SYMBOLIC)
        endif()
    endforeach()
    add_library(claw_fmt INTERFACE)
    target_include_directories(claw_fmt SYSTEM INTERFACE ${CLAW_WEB_INCLUDE})
    # Without a static separator for the "L" format (which nothing here
    # uses) fmt reaches for std::locale, and every locale facet of the
    # standard library (money, time, wide characters: 100 KB) comes into
    # the page with it.
    target_compile_definitions(claw_fmt INTERFACE FMT_HEADER_ONLY FMT_STATIC_THOUSANDS_SEPARATOR=',')
    add_library(claw::fmt ALIAS claw_fmt)
    add_library(claw_json INTERFACE)
    target_include_directories(claw_json SYSTEM INTERFACE ${CLAW_WEB_INCLUDE})
    add_library(claw::json ALIAS claw_json)
    # WebAssembly's own exceptions, which every browser the page runs on
    # (and node) has: emscripten's JavaScript exceptions wrap every call
    # that may throw in a call out of the module, which made the game's
    # frame several times slower (docs/web.md, "Measured").
    add_compile_options(-fwasm-exceptions)
    add_link_options(-fwasm-exceptions)
else()
    find_package(fmt REQUIRED)
    add_library(claw::fmt ALIAS fmt::fmt)
    find_package(nlohmann_json QUIET)
    if(nlohmann_json_FOUND)
        add_library(claw_json INTERFACE)
        target_link_libraries(claw_json INTERFACE nlohmann_json::nlohmann_json)
        add_library(claw::json ALIAS claw_json)
    endif()
    find_package(CLI11 QUIET)
endif()

if(CLAW_TESTS)
    if(EMSCRIPTEN)
        # GoogleTest built from Debian's sources with the browser toolchain.
        set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
        set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
        add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
        add_library(claw_gtest INTERFACE)
        target_link_libraries(claw_gtest INTERFACE gtest gmock)
    else()
        find_package(GTest REQUIRED)
        add_library(claw_gtest INTERFACE)
        target_link_libraries(claw_gtest INTERFACE GTest::gtest GTest::gmock)
    endif()
endif()
