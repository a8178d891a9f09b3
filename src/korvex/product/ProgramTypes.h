#pragma once

#include <array>
#include <string>
#include <string_view>

/** The kinds of stored program. A type's number is the index of its bank manager in the store. */
enum class ProgramType
{
    userPreset = 0,
    userTrace = 1,
    compressorTrace = 2,
    tracerModel = 3
};

inline constexpr int numProgramTypes = 4;

struct ProgramTypeEntry
{
    ProgramType type;
    std::string folderName; ///< inside the user's product folder
    std::string label;
};

/** In type order. */
const std::array<ProgramTypeEntry, numProgramTypes>& getProgramTypeTable();

const ProgramTypeEntry& getProgramTypeEntry (ProgramType type);

/** Null unless a type's folder has exactly that name. */
const ProgramTypeEntry* findProgramTypeByFolder (std::string_view folderName);
