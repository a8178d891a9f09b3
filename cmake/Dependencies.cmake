# The libraries that we call. Each becomes one target; scripts/packages.txt names their Debian packages.

find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(simdjson REQUIRED)
pkg_check_modules(soxr REQUIRED IMPORTED_TARGET soxr)

find_path(KORVEX_BLIS_INCLUDE_DIR blis.h PATH_SUFFIXES blis-serial blis REQUIRED)
find_library(KORVEX_BLIS_LIBRARY blis PATH_SUFFIXES blis-serial REQUIRED)
add_library(blis INTERFACE)
target_include_directories(blis SYSTEM INTERFACE "${KORVEX_BLIS_INCLUDE_DIR}")
target_link_libraries(blis INTERFACE "${KORVEX_BLIS_LIBRARY}")

if(KORVEX_JUCE_DIR)
    add_subdirectory("${KORVEX_JUCE_DIR}" juce EXCLUDE_FROM_ALL SYSTEM)
else()
    find_package(JUCE CONFIG REQUIRED)
endif()

# JUCE is compiled once, here. Whatever links korvex_juce gets its headers and its settings.
add_library(korvex_juce STATIC)
target_link_libraries(korvex_juce PRIVATE juce::juce_audio_utils juce::juce_cryptography juce::juce_dsp)
target_compile_definitions(korvex_juce
    PRIVATE JUCE_WEB_BROWSER=0 JUCE_USE_CURL=1 JUCE_VST3_CAN_REPLACE_VST2=0 JUCE_DISPLAY_SPLASH_SCREEN=0
            JUCE_STANDALONE_APPLICATION=0 JUCE_MODAL_LOOPS_PERMITTED=1 JUCE_PLUGINHOST_VST3=1 JUCE_JACK=0
    INTERFACE $<TARGET_PROPERTY:korvex_juce,COMPILE_DEFINITIONS>)
target_include_directories(korvex_juce SYSTEM INTERFACE $<TARGET_PROPERTY:korvex_juce,INCLUDE_DIRECTORIES>)

if(KORVEX_SANITIZERS)
    # JUCE's own undefined behaviour is not ours to mend; its memory accesses are still watched.
    target_compile_options(korvex_juce PRIVATE -O1 -fno-sanitize=undefined)
endif()

if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    pkg_check_modules(juce_codecs REQUIRED IMPORTED_TARGET libpng libjpeg flac vorbis vorbisfile vorbisenc ogg zlib
                                                           libcurl)
    target_link_libraries(korvex_juce PRIVATE PkgConfig::juce_codecs)

    # Lets a cancelled web request end at once; see src/platform/CurlWait.cpp.
    target_link_libraries(korvex_juce INTERFACE $<LINK_ONLY:platform> -Wl,--wrap=curl_multi_timeout)
endif()
