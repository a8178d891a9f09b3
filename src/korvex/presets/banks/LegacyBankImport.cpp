/*
 * Turns old bank documents into single program files in the manager's folders, then moves the old
 * folder aside. Each document is parsed and migrated, and its programs go under names that are
 * free or already hold the same text. That makes the import repeatable: a failed write stops it
 * and leaves the old folder in place, and the next run passes over what is already there. The
 * banks in memory are not touched.
 */
#include "halden/core/programs/ProgramBank.h"
#include "halden/juce_ext/Conversions.h"
#include "korvex/presets/banks/ProgramBankManager.h"
#include "korvex/presets/banks/ProgramFileLimits.h"
#include "korvex/product/keys/PresetBrowserUtils.h"
#include "korvex/product/keys/ProgramKeys.h"
#include "platform/Files.h"
#include "platform/SafeNames.h"

#include <iostream>

using namespace Halden;

namespace
{
std::string toImportedName (const std::string& name, const char* replacement)
{
    // The default name is compared as given, so an untitled bank or program gets the replacement,
    // as does a name that is not safe even after it was made legal.
    const auto legal = toLegalFileName (juce_ext::toJuceString (name)).toStdString();
    return name != ProgramValues::defaultName && platform::isSafeName (legal) ? legal : replacement;
}
} // namespace

void ProgramBankManager::importLegacyFolder (const Path& folder, const std::string& legacyExtension) const
{
    if (root.empty() || ! importLegacyBanks (folder, legacyExtension))
        return;

    const auto parent = folder.parent_path();
    const auto name =
        findFreeName ("Banks (Legacy)", [&] (const std::string& free) { return existsOnDisk (parent / free); });

    // If it stays, the next import finds that everything is there already.
    std::error_code ignored;
    std::filesystem::rename (folder, parent / name, ignored);
}

bool ProgramBankManager::importLegacyBanks (const Path& folder, const std::string& legacyExtension) const
{
    const auto handler = createUpdateHandler();

    for (const auto& stem : listFileStems (folder, legacyExtension))
    {
        const auto text =
            platform::readFile (folder / platform::toPath (stem + "." + legacyExtension), maximumBankFileBytes);
        ProgramBank document (ProgramValues::defaultName, prototype, *properties);

        // A document that cannot be read or parsed is skipped without counting as a failure, so
        // the folder is still moved aside.
        if (! text || ! document.fromJsonText (*text, handler.get()))
            continue;

        const auto bank = toImportedName (document.getName(), PresetBrowserUtils::defaultBankReplacement);
        (void) platform::createFolder (*getBankPath (bank)); // a failure shows in the first write

        for (int index = 0; index < document.getNumPrograms(); ++index)
            if (! importLegacyProgram (document.getProgram (index), bank))
                return false;
    }

    return true;
}

bool ProgramBankManager::importLegacyProgram (Program program, const std::string& bank) const
{
    program.setBank (bank);
    updateProgramVersion (program);

    const auto holdsSomethingElse = [&] (const std::string& name)
    {
        const auto file = *getProgramPath (bank, name);
        // The candidate goes into the program first, because the file is compared with the text
        // that would be written under that name. A file that cannot be read compares unequal, so
        // its name counts as taken.
        program.setName (name);
        return existsOnDisk (file) && platform::readFile (file, maximumProgramFileBytes) != program.toJsonText();
    };

    const auto wantedName = toImportedName (program.getName(), PresetBrowserUtils::defaultPresetReplacement);
    program.setName (findFreeName (wantedName, holdsSomethingElse));
    const auto file = *getProgramPath (bank, program.getName());

    // The search let this name through, so a file found here already holds the same text.
    if (existsOnDisk (file))
        return true;

    if (! platform::replaceFile (file, program.toJsonText()))
    {
        std::cout << "Error creating program file '" << platform::toUtf8 (file) << "' - quitting process." << std::endl;
        return false;
    }

    std::cout << "Created program file: " << platform::toUtf8 (file) << std::endl;
    return true;
}
