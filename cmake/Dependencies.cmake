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
    file(STRINGS "${KORVEX_JUCE_DIR}/modules/juce_core/system/juce_StandardHeader.h" KORVEX_JUCE_MAJOR_VERSION
         REGEX "define JUCE_MAJOR_VERSION")
    string(REGEX MATCH "[0-9]+" KORVEX_JUCE_MAJOR_VERSION "${KORVEX_JUCE_MAJOR_VERSION}")
else()
    find_package(JUCE CONFIG REQUIRED)
    set(KORVEX_JUCE_MAJOR_VERSION ${JUCE_VERSION_MAJOR})
endif()

# JUCE 7.0.5's VST3 wrapper copies each input bus's channel mapping, and the list of channels that it holds, in every
# call to process: an allocation and a release on the audio thread in each block. Where the JUCE found does so, the
# wrapper is compiled against a copy of that header that takes the mapping by reference, as JUCE 8 does (src/plugin puts
# it first on the wrapper's path); tests/realtime would show any other such copy.
set(juce_vst3_common "${JUCE_MODULES_DIR}/juce_audio_processors/format_types/juce_VST3Common.h")
set(juce_mapping_copy "const auto mapping = map[busIndex];")
file(READ "${juce_vst3_common}" juce_vst3_text)
string(FIND "${juce_vst3_text}" "${juce_mapping_copy}" found)

if(NOT found EQUAL -1)
    string(REPLACE "${juce_mapping_copy}" "const auto& mapping = map[busIndex]; // A copy would allocate in process."
                   juce_vst3_text "${juce_vst3_text}")
    set(KORVEX_JUCE_MENDED_HEADERS "${PROJECT_BINARY_DIR}/juce-mended")
    set(mended "${KORVEX_JUCE_MENDED_HEADERS}/juce_audio_processors/format_types/juce_VST3Common.h")
    file(WRITE "${mended}.new" "${juce_vst3_text}")
    file(COPY_FILE "${mended}.new" "${mended}" ONLY_IF_DIFFERENT)
    file(REMOVE "${mended}.new")
endif()

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${juce_vst3_common}")

# The VST2 headers: the real SDK's if given, else the free ones, which JUCE 8's VST2 wrapper no longer builds with.
# KORVEX_VST2_HEADERS holds pluginterfaces/vst2.x, under which JUCE looks for them.
if(KORVEX_VST2_SDK_DIR)
    set(KORVEX_VST2_HEADERS "${KORVEX_VST2_SDK_DIR}")
elseif(KORVEX_JUCE_MAJOR_VERSION LESS 8)
    find_path(KORVEX_FST_DIR aeffectx.h PATH_SUFFIXES pluginterfaces/fst NO_CMAKE_FIND_ROOT_PATH)

    if(KORVEX_FST_DIR)
        include("${CMAKE_CURRENT_LIST_DIR}/FreeVst2Headers.cmake")
        file(READ "${KORVEX_FST_DIR}/fst.h" fst)
        korvex_number_vst2_opcodes(fst)
        set(KORVEX_VST2_HEADERS "${PROJECT_BINARY_DIR}/vst2")
        korvex_write_vst2_headers("${KORVEX_VST2_HEADERS}" "${KORVEX_FST_DIR}" "${fst}")

        # JUCE's host sizes a speaker arrangement as if it held eight speakers, and the free headers declare none:
        # its own copy says eight, or it writes past the end of what it allocated. A plug-in writes a pin's short
        # label up to its ninth byte, into the spare room that a pin's record has in hosts: the copy keeps that room.
        string(REPLACE "speakers[];" "speakers[8];" fst "${fst}")
        string(REPLACE "char shortLabel[8];" "char shortLabel[8];\n  char future[48];" fst "${fst}")
        set(KORVEX_VST2_HOST_HEADERS "${PROJECT_BINARY_DIR}/vst2-host")
        korvex_write_vst2_headers("${KORVEX_VST2_HOST_HEADERS}" "${KORVEX_FST_DIR}" "${fst}")
    endif()
endif()

if(NOT KORVEX_VST2_HOST_HEADERS)
    set(KORVEX_VST2_HOST_HEADERS "${KORVEX_VST2_HEADERS}")
endif()

# JUCE is compiled once, here. Whatever links korvex_juce gets its headers and its settings.
add_library(korvex_juce STATIC)
target_link_libraries(korvex_juce PRIVATE juce::juce_audio_utils juce::juce_cryptography juce::juce_dsp)
target_compile_definitions(korvex_juce
    PRIVATE JUCE_WEB_BROWSER=0 JUCE_USE_CURL=1 JUCE_VST3_CAN_REPLACE_VST2=0 JUCE_DISPLAY_SPLASH_SCREEN=0
            JUCE_STANDALONE_APPLICATION=0 JUCE_MODAL_LOOPS_PERMITTED=1 JUCE_PLUGINHOST_VST3=1 JUCE_JACK=0
    INTERFACE $<TARGET_PROPERTY:korvex_juce,COMPILE_DEFINITIONS>)
target_include_directories(korvex_juce SYSTEM INTERFACE $<TARGET_PROPERTY:korvex_juce,INCLUDE_DIRECTORIES>)

# Our host loads VST2 plug-ins too, where there are headers for that. Only JUCE's hosting code and the host see the
# setting and their copy of the headers (see tools/host).
if(KORVEX_VST2_HOST_HEADERS)
    set_property(TARGET korvex_juce APPEND PROPERTY COMPILE_OPTIONS -DJUCE_PLUGINHOST_VST=1
                                                                    "-isystem${KORVEX_VST2_HOST_HEADERS}")
endif()

if(KORVEX_SANITIZERS)
    # JUCE's own undefined behaviour is not ours to mend; its memory accesses are still watched.
    target_compile_options(korvex_juce PRIVATE -O1 -fno-sanitize=undefined)
endif()

if(KORVEX_SANITIZERS MATCHES "thread")
    # JUCE's software renderer hands a window's picture to the X server in a shared memory segment, which the kernel
    # may map where the stack of a thread that has ended lay. The thread sanitizer keeps that stack's shadow, and takes
    # the renderer's writes for races with the dead thread's reads. Without shared memory the picture goes through
    # the X protocol from memory of the process, which the sanitizer watches as any other. The setting shapes JUCE's
    # X11 classes in its public headers, so everything that links korvex_juce must see it too, as the plug-ins' own
    # wrappers do: one copy of the class with it and one without would build one object to two layouts.
    target_compile_definitions(korvex_juce PRIVATE JUCE_USE_XSHM=0)
endif()

if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    pkg_check_modules(juce_codecs REQUIRED IMPORTED_TARGET libpng libjpeg flac vorbis vorbisfile vorbisenc ogg zlib
                                                           libcurl)
    target_link_libraries(korvex_juce PRIVATE PkgConfig::juce_codecs)

    if(KORVEX_JUCE_DIR)
        # JUCE's own source brings older copies of both: it decodes with the system's, as Debian's JUCE and our
        # decoders of outside pictures do.
        set_property(TARGET korvex_juce APPEND PROPERTY COMPILE_OPTIONS -DJUCE_INCLUDE_PNGLIB_CODE=0
                                                                        -DJUCE_INCLUDE_JPEGLIB_CODE=0)
    endif()

    # Lets a cancelled web request end at once, and keeps a reply's first header; see src/platform/CurlWait.cpp and
    # src/platform/CurlHeaders.cpp.
    target_link_libraries(korvex_juce INTERFACE $<LINK_ONLY:platform> -Wl,--wrap=curl_multi_timeout
                                                -Wl,--wrap=curl_easy_setopt)
endif()
