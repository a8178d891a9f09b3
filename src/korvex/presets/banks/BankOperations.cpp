/*
 * Carries out what a user does to preset banks: making, renaming and deleting folders, and saving,
 * moving, renaming and deleting presets. Each operation checks names and clashes first, then
 * changes the disk, and only then the banks in memory, so that a failed step leaves the list as it
 * was. Changes to that list run inside changeBanks(), and the tree is told afterwards. An empty
 * string means success, and any other is a message for the user.
 */
#include "halden/juce_ext/Conversions.h"
#include "korvex/presets/banks/ProgramBankManager.h"
#include "platform/Files.h"

using namespace Halden;
using namespace Halden::juce_ext;
namespace fs = std::filesystem;

namespace
{
constexpr auto emptyFolderName = "Folder name cannot be empty";
constexpr auto writeFailed = "Error while writing the preset.";
constexpr auto rewriteFailed = "Error while saving the preset.";

juce::String unusableName (const std::string& name)
{
    return toJuceString ("The name '" + name + "' cannot be used.\nPlease choose another name.");
}

juce::String folderExists (const std::string& bank)
{
    return toJuceString ("A folder named '" + bank
                         + "' already exists, please remove it and try again or choose another name.");
}

juce::String presetExists (const std::string& name)
{
    return toJuceString ("A preset named '" + name
                         + "' already exists in the destination folder.\nPlease rename it and try again.");
}

juce::String presetNotFound (const std::string& name)
{
    return toJuceString ("Preset not found.\n" + name);
}

/** What a failed write asks of the user, by what the system reported, ahead of the folder's path. */
constexpr std::pair<platform::WriteFailure, const char*> writeFailureAdvice[] {
    { platform::WriteFailure::accessDenied, "Please check your user permissions for the folder:" },
    { platform::WriteFailure::noSpace, "There is no space left on the disk of the folder:" },
    { platform::WriteFailure::fileTooLarge, "The file is larger than the system allows in the folder:" },
    { platform::WriteFailure::readOnly, "The folder is on a read-only disk:" },
};

// Puts together the heading, the advice and the folder, each on its own line. A failure that the
// table does not list is explained in the system's own words.
juce::String explainWriteFailure (const std::string& heading, const platform::WriteResult& result,
                                  const platform::Path& folder)
{
    std::string reason;

    for (const auto& [failure, advice] : writeFailureAdvice)
        if (failure == result.failure)
            reason = advice;

    if (reason.empty())
    {
        auto message = result.error.message();

        // The message is quoted in the middle of a sentence, so its closing dot and line end have
        // to go. The cast is needed because std::isspace() is undefined for negative characters.
        while (! message.empty() && (std::isspace ((unsigned char) message.back()) || message.back() == '.'))
            message.pop_back();

        reason = "The system reported \"" + message + "\" for the folder:";
    }

    return toJuceString (heading + "\n" + reason + "\n" + platform::toUtf8 (folder));
}

// For failures that come without a write result: they get the same wording as a denied access.
juce::String checkFolderPermissions (const std::string& heading, const platform::Path& folder)
{
    return explainWriteFailure (heading, { platform::WriteFailure::accessDenied, {} }, folder);
}

/** A file that is already gone counts as deleted. */
juce::String deleteFile (const platform::Path& file)
{
    std::error_code error;
    // Removing a missing file sets no error, which is what lets it count as deleted.
    fs::remove (file, error);

    if (! error)
        return {};

    return toJuceString ("Error deleting the file.\nPlease check your user permissions for the file:\n"
                         + platform::toUtf8 (file));
}

bool renamePath (const platform::Path& from, const platform::Path& to)
{
    std::error_code error;
    fs::rename (from, to, error);
    return ! error;
}

template <typename Map>
void renameKey (Map& map, const std::string& oldKey, const std::string& newKey)
{
    // Moving the node changes the key without copying the value. The old key must be there, since
    // an empty node has no key to set, and the new one must not: the insertion would be refused
    // and the value lost with the node. Callers check both.
    auto node = map.extract (oldKey);
    node.key() = newKey;
    map.insert (std::move (node));
}
} // namespace

// Also called for banks that are already listed, as each save does. Their folder is made again if
// it has gone from the disk, but nothing is loaded or broadcast.
juce::String ProgramBankManager::createFolder (const std::string& bank)
{
    if (bank.empty())
        return emptyFolderName;

    const auto folder = getBankPath (bank);

    if (! folder)
        return unusableName (bank);

    const auto isNew = ! banks.contains (bank);

    // A name that is new to the list can still lead to a listed bank's folder: where case does not
    // count, "bass" is the folder of "Bass". Two banks on one folder would overwrite each other's
    // files, so the listed one is named in the refusal.
    if (isNew)
        for (const auto& [other, programs] : banks)
            if (isSameOnDisk (*getBankPath (other), *folder))
                return folderExists (other);

    std::error_code error;

    // Windows refuses such a folder to most hosts, and its own tools cannot open one: where it would make it, we do
    // not either. One that is there already is used.
    if (error = platform::checkFolderPathLength (*folder); error && ! existsOnDisk (*folder))
        return toJuceString (error.message());

    // Missing parent folders are made too, and a folder that is already there is no error.
    if (fs::create_directories (*folder, error); error)
        return toJuceString (error.message());

    if (isNew)
    {
        loadBank (bank); // another process may have made and filled it
        broadcastTreeUpdate (bank);
    }

    return {};
}

juce::String ProgramBankManager::createFolderChecked (const std::string& bank)
{
    // Unlike createFolder(), which accepts a listed bank without complaint, this refuses it.
    return banks.contains (bank) ? folderExists (bank) : createFolder (bank);
}

juce::String ProgramBankManager::renameFolder (const std::string& oldBank, const std::string& newBank)
{
    if (oldBank == newBank)
        return {};

    if (! banks.contains (oldBank))
        return toJuceString ("Error renaming the folder - folder does not exist.\n" + oldBank);

    if (newBank.empty())
        return emptyFolderName;

    const auto oldFolder = *getBankPath (oldBank);
    const auto newFolder = getBankPath (newBank);

    if (! newFolder)
        return unusableName (newBank);

    // Something at the new path is no clash if it is the old folder itself, as when only the case
    // of a name changes on a disk that ignores case.
    if (banks.contains (newBank) || (existsOnDisk (*newFolder) && ! isSameOnDisk (oldFolder, *newFolder)))
        return toJuceString ("A folder named '" + newBank
                             + "' already exists.\nPlease remove it and try again or choose another name.");

    // A path that is too long comes back as a set error code, which counts as true and stops the
    // rename before the disk is touched.
    if (platform::checkFolderPathLength (*newFolder) || ! platform::createFolder (oldFolder)
        || ! renamePath (oldFolder, *newFolder))
        return "Error renaming folder";

    // The memory follows the folder even if a file cannot be rewritten: loading corrects the bank name in it.
    changeBanks ([&] { renameKey (banks, oldBank, newBank); });
    juce::String lastError;

    // Found under the new key, so the key must have been changed by now.
    for (auto& stored : banks.at (newBank))
    {
        auto& program = stored.second;
        // Must come before the write, which takes its path from the program's own bank: with the
        // old name it would aim at the folder that has just been moved away.
        changeBanks ([&] { program.setBank (newBank); });

        // One failure does not stop the others. The last message is returned, although the folder
        // keeps its new name.
        if (const auto error = writeProgram (program, rewriteFailed); error.isNotEmpty())
            lastError = error;
    }

    broadcastTreeUpdate();
    return lastError;
}

juce::String ProgramBankManager::deleteFolder (const std::string& bank)
{
    const auto folder = getBankPath (bank);
    const auto found = banks.find (bank);

    // Without a folder of its own there is nothing that may be deleted: never the root in its place.
    if (found == banks.end() || ! folder)
        return toJuceString ("Error deleting the folder - bank does not exist.\n" + platform::toUtf8 (root)
                             + static_cast<char> (fs::path::preferred_separator) + bank);

    // The disk goes first, so a folder that cannot be removed stays in the list.
    if (! platform::removeFolder (*folder))
        return checkFolderPermissions ("Error deleting the folder.", *folder);

    changeBanks ([&] { banks.erase (found); });
    broadcastTreeUpdate();
    return {};
}

// The path comes from the program's own bank and name and is used unchecked, so callers must have
// set both, and made sure that they are usable, beforehand.
juce::String ProgramBankManager::writeProgram (const Program& program, const std::string& failureHeading) const
{
    const auto file = *getProgramPath (program.getBank(), program.getName());
    const auto payload = encodePayload (program.toJsonText());

    if (! payload)
        return toJuceString (failureHeading + "\nThere is no key to encrypt it with.");

    if (const auto written = platform::replaceFile (file, *payload); ! written)
        return explainWriteFailure (failureHeading, written, file.parent_path());

    return {};
}

juce::String ProgramBankManager::saveProgram (const Program& program, const std::string& bank, const std::string& name,
                                              ProgramSaveOptions options, const SavedCallback& onSaved)
{
    if (! acceptsProgram (program))
        return "Trying to save the wrong preset type";

    if (bank.empty())
        return emptyFolderName;

    // Without either option an unknown bank is simply made further down.
    if (! banks.contains (bank) && (options.requireExistingFolder || options.updateOnly))
        return toJuceString ("The folder '" + bank
                             + "' does not exist.\nPlease create it and try again or choose another folder.");

    if (name.empty())
        return "Preset name cannot be empty";

    const auto file = getProgramPath (bank, name);

    // A missing path can be the fault of either name. If the bank alone has a path, the preset's
    // name is to blame.
    if (! file)
        return unusableName (getBankPath (bank) ? name : bank);

    // Has to come before the question whether the preset is new: a folder that was on disk but not
    // in the list is loaded here, and its presets then count as existing.
    if (const auto error = createFolder (bank); error.isNotEmpty())
        return error;

    const auto isNew = ! containsProgram (bank, name);

    if (isNew && options.updateOnly)
        return presetNotFound (name);

    // A file that we do not list is another process's, or another spelling's: nobody has agreed to lose it.
    if (isNew ? existsOnDisk (*file) : ! options.overwrite)
        return presetExists (name);

    // The changes go into a copy, so the caller's program, which may be the one in the bank, stays
    // as it was if the write fails.
    auto stored = program;
    stored.setName (name);
    // The name and the bank decide where writeProgram() puts the file, so both are set before it
    // is called.
    stored.setBank (bank);
    stored.storeCurrentAsDefaults();
    updateProgramVersion (stored);

    if (const auto error = writeProgram (stored, writeFailed); error.isNotEmpty())
        return error;

    // Only after the file has been written. This adds a new preset or replaces the one of that
    // name, and relies on createFolder() having listed the bank.
    changeBanks ([&] { banks.at (bank).insert_or_assign (name, stored); });

    // Overwriting changes no name in the tree, so it needs no update.
    if (isNew)
        broadcastTreeUpdate (stored.getBank());

    // Last of all, so the callback finds both the file and the list up to date. It gets the names
    // from the stored copy.
    if (onSaved)
        onSaved (*this, stored.getBank(), stored.getName());

    return {};
}

juce::String ProgramBankManager::moveProgram (const std::string& sourceBank, const std::string& name,
                                              const std::string& targetBank)
{
    if (sourceBank == targetBank)
        return {};

    if (! containsProgram (sourceBank, name))
        return toJuceString ("The preset you are trying to move does not exist.\n" + name);

    return relocateProgram (sourceBank, name, targetBank, name);
}

juce::String ProgramBankManager::renameProgram (const std::string& bank, const std::string& oldName,
                                                const std::string& newName)
{
    if (oldName == newName)
        return {};

    if (! containsProgram (bank, oldName))
        return toJuceString ("The preset you are trying to rename does not exist.\n" + oldName);

    const auto newFile = getProgramPath (bank, newName);

    // A new spelling that leads to the same file cannot go by way of saving and deleting: the save
    // would find its target on the disk and refuse. Where case is ignored, "lead" to "Lead" is
    // such a change.
    if (newFile && ! containsProgram (bank, newName) && isSameOnDisk (*getProgramPath (bank, oldName), *newFile))
        return changeCaseOfName (bank, oldName, newName);

    // An unusable new name comes here as well, and saveProgram() answers it with its message.
    return relocateProgram (bank, oldName, bank, newName);
}

// The names are copies, because a caller's may belong to the program that is removed.
juce::String ProgramBankManager::relocateProgram (std::string bank, std::string name, std::string newBank,
                                                  std::string newName)
{
    // Saving comes first, so a failure leaves the original where it was. The program is used
    // without a check because moveProgram() and renameProgram() have both made sure that it is
    // listed.
    if (const auto error = saveProgram (*findProgram (bank, name), newBank, newName, addToExistingFolder);
        error.isNotEmpty())
        return error;

    const auto error = deleteProgram (bank, name);

    // The original could not be deleted, so the new copy is taken back, or the preset would be
    // there twice. The first error is the one returned, whatever comes of this.
    if (error.isNotEmpty())
        deleteProgram (newBank, newName);

    return error;
}

juce::String ProgramBankManager::changeCaseOfName (const std::string& bank, const std::string& name,
                                                   const std::string& newName)
{
    const auto oldFile = *getProgramPath (bank, name), newFile = *getProgramPath (bank, newName);
    // A copy again: the program in the bank keeps its old name until the disk has followed.
    auto renamed = *findProgram (bank, name);
    renamed.setName (newName);

    if (! renamePath (oldFile, newFile))
        return checkFolderPermissions (writeFailed, oldFile.parent_path());

    if (const auto error = writeProgram (renamed, writeFailed); error.isNotEmpty())
    {
        // Gives the file its old name back. The list has not been changed yet, so the two agree
        // again.
        renamePath (newFile, oldFile);
        return error;
    }

    auto& programs = banks.at (bank);
    // The entry moves to its new key with the old program still in it, and the next line puts the
    // renamed one in its place.
    changeBanks ([&] { renameKey (programs, name, newName); });
    changeBanks ([&] { programs.at (newName) = renamed; });

    broadcastTreeUpdate (bank);
    broadcastTreeUpdate();
    return {};
}

juce::String ProgramBankManager::deleteProgram (const std::string& bank, const std::string& name)
{
    if (! banks.contains (bank))
        return toJuceString ("Error deleting the program - bank does not exist.\n" + bank);

    auto& programs = banks.at (bank);
    const auto found = programs.find (name);

    if (found == programs.end())
        return toJuceString ("Error deleting the program - program does not exist.\n" + name);

    // A preset whose file has already gone can still be taken off the list, since that is no error
    // here.
    if (const auto error = deleteFile (*getProgramPath (bank, name)); error.isNotEmpty())
        return error;

    // Nothing between the search and this line changes the bank, so the iterator still holds.
    changeBanks ([&] { programs.erase (found); });
    broadcastTreeUpdate();
    return {};
}

juce::String ProgramBankManager::setProgramFavourited (const std::string& bank, const std::string& name, bool favourite)
{
    const auto* stored = findProgram (bank, name);

    if (stored == nullptr)
        return presetNotFound (name);

    auto changed = *stored;
    changed.setFavourite (favourite);
    // Takes the full way of a save, so the file is rewritten, the current values become the
    // defaults and the version is updated along with the mark.
    return saveProgram (changed, bank, name, updateExisting);
}

juce::String ProgramBankManager::getFreePresetName (const std::string& bank, const std::string& proposedName) const
{
    const auto name = proposedName.empty() ? "New Preset" : proposedName;

    // Asks the disk as well as the list, because saveProgram() refuses to replace a file that is
    // not listed. A name without a path becomes an empty path, which does not exist, so it counts
    // as free and the search ends; the save is what turns it down.
    const auto isTaken = [&] (const std::string& candidate)
    { return containsProgram (bank, candidate) || existsOnDisk (getProgramPath (bank, candidate).value_or (Path())); };

    // For a bank that is not listed the name comes back as it is, without a search.
    return toJuceString (banks.contains (bank) ? findFreeName (name, isTaken) : name);
}

juce::String ProgramBankManager::getFreeFolderName() const
{
    // Only the disk is asked here: a folder counts as taken whether or not it is listed as a bank.
    const auto isTaken = [this] (const std::string& name)
    { return existsOnDisk (getBankPath (name).value_or (Path())); };
    return toJuceString (findFreeName ("New Folder", isTaken));
}
