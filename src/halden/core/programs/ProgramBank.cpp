/*
 * Builds and reads a list of programs, where every program in the list starts as a copy of one
 * prototype stamped with the bank's name and version. Reading checks the document and its
 * application name first, then replaces the list and the current index. The current program is
 * held as an index, so sorting has to find it again.
 */
#include "halden/core/programs/ProgramBank.h"

#include "halden/core/programs/FastJson.h"

namespace Halden
{

ProgramBank::ProgramBank (std::string bankName, const Program& prototypeProgram,
                          const ApplicationDescriptor& descriptor)
    : name (std::move (bankName)),
      version (descriptor.getProgramVersion()),
      applicationName (descriptor.getDisplayName()),
      prototype (prototypeProgram)
{
    // Name and version are initialised by now, and the copy needs both. The initial index 0 then
    // points at this copy.
    addCopyOf (prototype);
}

Result ProgramBank::fromJson (const simdjson::dom::element& root, Program::BackwardCompatibilityHandler* handler)
{
    if (! root.is_object())
        return Result::failure ("JSON root is not an Object.");

    const auto storedName = elementAs<std::string_view> (root["Name"]);

    if (! storedName)
        return Result::failure ("Program Bank Name not valid.");

    if (! root["Application"].is_object())
        return Result::failure ("Application object not present.");

    const auto storedApplication = elementAs<std::string_view> (root["Application"]["Name"]);

    if (! storedApplication)
        return Result::failure ("Application name not valid.");

    if (*storedApplication != applicationName)
        return Result::failure ("Application name doesn't match.");

    // Keys that the bank already holds keep their value; the document only adds new ones.
    if (const auto storedMetadata = elementAs<simdjson::dom::object> (root["Metadata"]))
        for (const auto member : *storedMetadata)
            if (const std::string key (member.key); ! metadata.contains (key))
                metadata.emplace (key, std::string (member.value.get_string().value()));

    const auto storedPrograms = elementAs<simdjson::dom::array> (root["Programs"]);

    if (! storedPrograms)
        return Result::failure ("Error parsing programs array.");

    // Name and version must be set before the loop, because addCopyOf stamps them on each program
    // and so overrides the bank and version stored in the program's own document.
    name = *storedName;
    version = static_cast<int> (elementAs<std::int64_t> (root["Attributes"]["Version"]).value_or (0));
    programs.clear();

    for (const auto element : *storedPrograms)
    {
        // A fresh copy for each element keeps values from one program's document out of the next,
        // and gives the prototype's value to whatever a document leaves out.
        Program program (prototype);

        if (program.fromJsonElement (element, handler).ok)
            addCopyOf (program);
    }

    const auto defaultProgram = elementAs<std::int64_t> (root["Default Program"]).value_or (0);
    // An empty array gives -1, for which getCurrentProgram returns null.
    currentProgramIndex = storedPrograms->size() > 0 ? static_cast<int> (defaultProgram) : -1;
    return Result::success();
}

Result ProgramBank::fromJsonText (std::string_view text, Program::BackwardCompatibilityHandler* handler)
{
    return readFastJson (text, [&] (const auto& root) { return fromJson (root, handler); });
}

int ProgramBank::indexOfProgram (std::string_view programName) const
{
    for (int index = 0; index < getNumPrograms(); ++index)
        if (getProgram (index).getName() == programName)
            return index;

    return -1;
}

Program* ProgramBank::getCurrentProgram() const
{
    return currentProgramIndex >= 0 && currentProgramIndex < getNumPrograms() ? programs[currentProgramIndex] : nullptr;
}

void ProgramBank::sortPrograms()
{
    // Sorting reorders pointers and leaves the programs where they are, so the pointer still
    // identifies the current one afterwards. With C, A, B and index 0, the order becomes A, B, C
    // and the index 2.
    auto* const current = getCurrentProgram();

    if (getNumPrograms() > 1)
        programs.sort (ProgramComparator(), 0, getNumPrograms() - 1);

    currentProgramIndex = programs.indexOf (current);
}

void ProgramBank::addCopyOf (const Program& program)
{
    // The list takes over the ownership that release gives up.
    programs.add (Program::createWithBank (name, version, program).release());
}

} // namespace Halden
