# The free VST2 headers give the opcodes whose numbers their authors had not identified placeholders above 100000,
# which no host sends or answers. These are the numbers that hosts use, for the plug-in's opcodes and the host's.
set(KORVEX_VST2_EFFECT_OPCODES
    SetBypass 44
    GetTailSize 52
    GetParameterProperties 56
    KeysRequired 57
    EditKeyDown 59
    EditKeyUp 60
    SetEditKnobMode 61
    GetMidiProgramName 62
    GetCurrentMidiProgram 63
    GetMidiProgramCategory 64
    HasMidiProgramsChanged 65
    BeginSetProgram 67
    EndSetProgram 68
    SetPanLaw 74
    BeginLoadBank 75
    BeginLoadProgram 76
    GetNumMidiInputChannels 78
    GetNumMidiOutputChannels 79)

set(KORVEX_VST2_HOST_OPCODES
    Idle 3
    IOChanged 13
    GetInputLatency 18
    GetOutputLatency 19
    GetAutomationState 24
    GetLanguage 38
    GetDirectory 41
    UpdateDisplay 42)

# korvex_number_vst2_opcodes(TEXT): gives the opcodes of the text of fst.h in TEXT the numbers above. An opcode that
# the headers lack is added; one that they number otherwise, or a number that two opcodes would share, stops the
# configuration, as a new release of the headers might.
function(korvex_number_vst2_opcodes text_variable)
    set(text "${${text_variable}}")

    foreach(kind EFFECT HOST)
        set(pairs ${KORVEX_VST2_${kind}_OPCODES})
        set(added "")

        while(pairs)
            list(POP_FRONT pairs name number)
            set(placeholder "FST_${kind}_OPCODE_UNKNOWN(${name})")
            set(numbered "FST_${kind}_OPCODE(${name}, ${number})")
            string(FIND "${text}" "${placeholder}" found)

            if(NOT found EQUAL -1)
                string(REPLACE "${placeholder}" "${numbered}" text "${text}")
            elseif(text MATCHES "FST_${kind}_OPCODE[A-Z_]*\\(${name}[,)]")
                if(NOT text MATCHES "FST_${kind}_OPCODE(_EXPERIMENTAL)?\\(${name}, ${number}\\)")
                    message(FATAL_ERROR "The free VST2 headers give ${name} another number than ${number}")
                endif()
            else()
                string(APPEND added "  ${numbered},\n")
            endif()
        endwhile()

        set(last fst_effLast)

        if(kind STREQUAL "HOST")
            set(last fst_audioMasterLast)
        endif()

        string(FIND "${text}" "  ${last}" found)

        if(found EQUAL -1)
            message(FATAL_ERROR "The free VST2 headers have no ${last}")
        endif()

        string(REPLACE "  ${last}" "${added}  ${last}" text "${text}")

        set(pairs ${KORVEX_VST2_${kind}_OPCODES})

        while(pairs)
            list(POP_FRONT pairs name number)
            string(REGEX MATCHALL "FST_${kind}_OPCODE[A-Z_]*\\([A-Za-z]+, ${number}\\)" sharing "${text}")
            list(LENGTH sharing count)

            if(NOT count EQUAL 1)
                message(FATAL_ERROR "The free VST2 headers give ${number} to ${sharing}")
            endif()
        endwhile()
    endforeach()

    set(${text_variable} "${text}" PARENT_SCOPE)
endfunction()

# korvex_write_vst2_headers(FOLDER FST_DIR TEXT): the free headers under FOLDER/pluginterfaces/vst2.x, with TEXT as
# their fst.h. A file is written only when it changes, so that a new configuration compiles nothing again.
function(korvex_write_vst2_headers folder fst_dir text)
    set(headers "${folder}/pluginterfaces/vst2.x")
    file(COPY "${fst_dir}/aeffect.h" "${fst_dir}/aeffectx.h" DESTINATION "${headers}")
    file(WRITE "${headers}/fst.h.new" "${text}")
    configure_file("${headers}/fst.h.new" "${headers}/fst.h" COPYONLY)
    file(REMOVE "${headers}/fst.h.new")
endfunction()
