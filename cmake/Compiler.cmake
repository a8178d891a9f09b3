# How everything is compiled and linked, JUCE included.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_C_VISIBILITY_PRESET hidden)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin")

if(MSVC)
    add_compile_options(/utf-8 /bigobj)
    add_compile_definitions(NOMINMAX)
    set(KORVEX_WARNINGS /W3)
    return()
endif()

# The sound code asks for -O3 itself; elsewhere it only makes the build slower.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
add_compile_options(-ffunction-sections -fdata-sections -fno-math-errno)
add_link_options(LINKER:--gc-sections)

set(KORVEX_WARNINGS -Wall -Wextra -Wsuggest-override -Wno-missing-field-initializers)

if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # MinGW's g++ lets a caller keep values in registers that its own object's copy of an inline function or
    # template spares, though the linker may keep another object's copy: objects built with other flags, as the tests
    # and the sound code are, then overwrite each other's registers.
    if(MINGW)
        add_compile_options(-fno-ipa-ra)
    endif()

    # With optimisation, g++ 12 reports these inside std::string and std::vector for correct code.
    list(APPEND KORVEX_WARNINGS -Wno-restrict -Wno-stringop-overflow -Wno-stringop-overread -Wno-array-bounds
                                -Wno-maybe-uninitialized -Wno-free-nonheap-object -Wno-psabi)
endif()

if(KORVEX_WARNINGS_AS_ERRORS)
    list(APPEND KORVEX_WARNINGS -Werror)
endif()

if(KORVEX_SANITIZERS)
    set(CMAKE_CXX_FLAGS_RELEASE "-Og -g1 -DNDEBUG")
    add_compile_options(-fsanitize=${KORVEX_SANITIZERS} -fno-sanitize=vptr -fno-sanitize-recover=undefined
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${KORVEX_SANITIZERS})
    add_compile_definitions(KORVEX_SANITIZED=1)
endif()

find_program(KORVEX_MOLD mold)
if(KORVEX_MOLD AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
    add_link_options(-fuse-ld=mold)
endif()

# With these settings a second checkout finds every object, precompiled headers included, in the cache.
find_program(KORVEX_CCACHE ccache)
if(KORVEX_CCACHE AND CMAKE_HOST_UNIX)
    set(CMAKE_CXX_COMPILER_LAUNCHER env "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}" CCACHE_NOHASHDIR=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime "${KORVEX_CCACHE}")
    set(CMAKE_C_COMPILER_LAUNCHER ${CMAKE_CXX_COMPILER_LAUNCHER})
    add_compile_options($<$<CXX_COMPILER_ID:GNU>:-fpch-preprocess>)
endif()
