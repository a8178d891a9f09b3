/*
 * Holds the one table that ties a program type to its folder and label, and finds entries by type
 * or by folder name. The type's number is used as the index, so the table must keep the order of
 * the enum; a number outside it makes at() throw.
 */
#include "korvex/product/ProgramTypes.h"

const std::array<ProgramTypeEntry, numProgramTypes>& getProgramTypeTable()
{
    // Static, so that the references and pointers handed out stay valid.
    static const std::array<ProgramTypeEntry, numProgramTypes> table { {
        { ProgramType::userPreset, "User Presets", "User Preset" },
        { ProgramType::userTrace, "User Traces", "Complete Signal Chain" },
        { ProgramType::compressorTrace, "Tracer Compressors", "Compressor" },
        { ProgramType::tracerModel, "Tracer Models", "Individual Model" },
    } };

    return table;
}

const ProgramTypeEntry& getProgramTypeEntry (ProgramType type)
{
    return getProgramTypeTable().at (static_cast<std::size_t> (type));
}

const ProgramTypeEntry* findProgramTypeByFolder (std::string_view folderName)
{
    for (const auto& entry : getProgramTypeTable())
        if (entry.folderName == folderName)
            return &entry;

    return nullptr;
}
