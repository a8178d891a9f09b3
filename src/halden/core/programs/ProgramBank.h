#pragma once

#include "halden/core/ApplicationDescriptor.h"
#include "halden/core/containers/PointersSet.h"
#include "halden/core/programs/Program.h"

#include <map>
#include <string>
#include <string_view>

namespace Halden
{

/** A named list of programs that derive from one prototype and belong to one application. For one thread at a time. */
class ProgramBank
{
public:
    /** Orders programs by the bytes of their names. */
    class ProgramComparator : public AbstractComparator<Program*>
    {
    public:
        int compare (Program* const& a, Program* const& b) const override
        {
            return a->getName().compare (b->getName());
        }
        bool equals (Program* const& a, Program* const& b) const override { return a->getName() == b->getName(); }
    };

    /** Starts with one program, a copy of the prototype. The descriptor is not needed afterwards. */
    ProgramBank (std::string bankName, const Program& prototypeProgram, const ApplicationDescriptor& descriptor);

    /** Reads a bank document and skips the programs that fail. Throws the parser's error for a metadata value that is
        not a text or a parameter that is not a named number; the bank should then be discarded.
    */
    Result fromJson (const simdjson::dom::element& root, Program::BackwardCompatibilityHandler* handler = nullptr);

    /** Parses a file's text and reads it; the parser's errors become failures. */
    Result fromJsonText (std::string_view text, Program::BackwardCompatibilityHandler* handler = nullptr);

    const std::string& getName() const { return name; }
    int getVersion() const { return version; }
    const std::map<std::string, Json>& getMetadata() const { return metadata; }

    int getNumPrograms() const { return programs.size(); }
    Program& getProgram (int index) { return *programs[index]; }
    const Program& getProgram (int index) const { return *programs[index]; }

    /** The first program of that name, or -1. */
    int indexOfProgram (std::string_view programName) const;

    /** As it was set or read, so it may lie outside the list. */
    int getCurrentProgramIndex() const { return currentProgramIndex; }
    void setCurrentProgramIndex (int index) { currentProgramIndex = index; }

    /** Null while the current index lies outside the list. */
    Program* getCurrentProgram() const;

    /** Sorts by name; the current program stays current. */
    void sortPrograms();

private:
    void addCopyOf (const Program& program);

    std::string name;
    int version;
    std::string applicationName;
    Program prototype;
    OwnedPointersSet<Program> programs;
    int currentProgramIndex = 0;
    std::map<std::string, Json> metadata;
};

} // namespace Halden
