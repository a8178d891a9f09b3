# The few kinds of target that the project has. Sources are found by folder, so a new file needs no change here.

# Where the build puts the resource archives (the target korvex_resources makes them).
set(KORVEX_RESOURCES_DIR "${PROJECT_BINARY_DIR}/resources")

# Our include root and our warnings.
add_library(korvex_options INTERFACE)
target_include_directories(korvex_options INTERFACE "${PROJECT_SOURCE_DIR}/src")
target_compile_options(korvex_options INTERFACE ${KORVEX_WARNINGS})
target_link_libraries(korvex_options INTERFACE Threads::Threads)

# Programs are compiled as libraries are, so that both can use one precompiled header.
target_compile_options(korvex_options INTERFACE $<$<PLATFORM_ID:Linux>:-fPIC>)

file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/Empty.cpp" CONTENT "")

# Declares a precompiled header that other targets share through REUSE_FROM.
function(korvex_add_precompiled_header name)
    cmake_parse_arguments(arg "" "" "HEADERS;LINKS" ${ARGN})
    add_library(${name} OBJECT EXCLUDE_FROM_ALL "${PROJECT_BINARY_DIR}/Empty.cpp")
    target_link_libraries(${name} PRIVATE korvex_options ${arg_LINKS})
    target_precompile_headers(${name} PRIVATE ${arg_HEADERS})
endfunction()

set(KORVEX_STANDARD_HEADERS <algorithm> <array> <atomic> <chrono> <cmath> <complex> <condition_variable> <filesystem>
                            <functional> <map> <memory> <mutex> <optional> <random> <span> <string> <thread> <vector>)
set(KORVEX_JUCE_HEADERS ${KORVEX_STANDARD_HEADERS} <juce_audio_processors/juce_audio_processors.h> <nlohmann/json.hpp>)
korvex_add_precompiled_header(korvex_juce_pch HEADERS ${KORVEX_JUCE_HEADERS}
                              LINKS korvex_juce nlohmann_json::nlohmann_json)

function(korvex_find_sources result folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${folder}/*.cpp")
    if(NOT sources)
        set(sources "${PROJECT_BINARY_DIR}/Empty.cpp")
    endif()
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

# korvex_add_library(<name> [JUCE] [SOUND] [LINKS <target>...] [PRIVATE_LINKS <target>...])
# The current folder as a static library. JUCE: it uses JUCE's GUI or processor classes. SOUND: it has sample loops.
function(korvex_add_library name)
    cmake_parse_arguments(arg "JUCE;SOUND" "" "LINKS;PRIVATE_LINKS" ${ARGN})
    korvex_find_sources(sources "${CMAKE_CURRENT_SOURCE_DIR}")
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC korvex_options ${arg_LINKS} PRIVATE ${arg_PRIVATE_LINKS})

    if(arg_JUCE)
        target_link_libraries(${name} PUBLIC korvex_juce nlohmann_json::nlohmann_json)
        target_precompile_headers(${name} REUSE_FROM korvex_juce_pch)
    endif()

    # No multiply and add is fused unless the source asks for it, as the kernels do where they want one: the sound's
    # bits follow from the source alone, whatever a compiler would contract.
    if(arg_SOUND AND NOT MSVC)
        target_compile_options(${name} PRIVATE -ffp-contract=off)
    endif()

    if(arg_SOUND AND KORVEX_SANITIZERS)
        # g++ 12 crashes when a header precompiled with -Og is used with -O2.
        target_compile_options(${name} PRIVATE -O2)
        set_target_properties(${name} PROPERTIES DISABLE_PRECOMPILE_HEADERS ON)
    elseif(arg_SOUND AND NOT MSVC)
        target_compile_options(${name} PRIVATE $<$<CONFIG:Release>:-O3>)
    endif()
endfunction()

# korvex_embed_files(<target> <name> <file>...)
# Compiles files into a target. Its sources include "<name>.h" and call <name>::find ("file name"), which gives the
# bytes as a std::string_view (followed by a NUL), empty for an unknown name.
function(korvex_embed_files target name)
    set(output "${CMAKE_CURRENT_BINARY_DIR}/embedded/${name}")
    file(CONFIGURE OUTPUT "${output}.h" CONTENT
         "#pragma once\n#include <string_view>\nnamespace ${name} { std::string_view find (std::string_view name); }\n")
    add_custom_command(OUTPUT "${output}.cpp"
        COMMAND "${CMAKE_COMMAND}" "-DNAME=${name}" "-DOUTPUT=${output}.cpp" "-DFILES=${ARGN}"
                -P "${PROJECT_SOURCE_DIR}/cmake/EmbedFiles.cmake"
        DEPENDS ${ARGN} "${PROJECT_SOURCE_DIR}/cmake/EmbedFiles.cmake"
        WORKING_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}"
        VERBATIM)
    target_sources(${target} PRIVATE "${output}.cpp")
    target_include_directories(${target} PRIVATE "${CMAKE_CURRENT_BINARY_DIR}/embedded")
endfunction()

# Adds every direct sub-folder of a folder that has a CMakeLists.txt.
function(korvex_add_subdirectories folder)
    file(GLOB lists CONFIGURE_DEPENDS "${folder}/*/CMakeLists.txt")
    foreach(list IN LISTS lists)
        cmake_path(GET list PARENT_PATH subdirectory)
        add_subdirectory("${subdirectory}")
    endforeach()
endfunction()
