#pragma once

#include "halden/core/programs/Program.h"
#include "korvex/presets/FileNames.h"
#include "korvex/product/PluginProperties.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <map>
#include <mutex>
#include <optional>

struct ProgramSaveOptions
{
    bool updateOnly = false; ///< the program must exist already
    bool overwrite = false;
    bool requireExistingFolder = false;
};

/** All user programs of one type: a root folder whose sub-folders are banks and whose files are programs, mirrored in
    memory in byte order of the names.

    Construction reads the disk. Every operation changes the disk first and the memory second, returns an error text
    that is empty on success, and on failure leaves both as they were. Changes of the tree are announced as action
    messages. For the message thread only, except that copyProgram and the payload functions may run anywhere.
*/
class ProgramBankManager : public juce::ActionBroadcaster
{
public:
    using Bank = std::map<std::string, Halden::Program>;
    using Banks = std::map<std::string, Bank>;
    using TypeFilter = std::function<bool (const Halden::Program&)>;

    /** Lets the caller show a program as soon as it is saved. */
    using SavedCallback = std::function<void (ProgramBankManager&, const std::string& bank, const std::string& name)>;

    static constexpr ProgramSaveOptions addToExistingFolder { .requireExistingFolder = true };
    static constexpr ProgramSaveOptions updateExisting { .updateOnly = true,
                                                         .overwrite = true,
                                                         .requireExistingFolder = true };

    /** Files hold plain JSON. The bank documents of the legacy folder are imported once, and it is moved aside. */
    ProgramBankManager (const juce::File& rootFolder, std::string fileExtension,
                        const Halden::Program& prototypeProgram, TypeFilter filter, const juce::File& legacyFolder,
                        const std::string& legacyExtension);

    /** Files hold an initialisation vector and the JSON under AES-128-CBC. Without a key none can be read or written.
     */
    ProgramBankManager (const juce::File& rootFolder, std::string fileExtension,
                        const Halden::Program& prototypeProgram, TypeFilter filter, std::string key);

    const Banks& getBanks() const { return banks; }

    juce::StringArray getBankNames() const;

    /** Null when the bank or the program is missing. Valid until the next operation. */
    const Halden::Program* findProgram (const std::string& bank, const std::string& name) const;

    /** For a host's restore, which may come on any thread. */
    std::optional<Halden::Program> copyProgram (const std::string& bank, const std::string& name) const;

    bool containsProgram (const std::string& bank, const std::string& name) const;
    bool acceptsProgram (const Halden::Program& program) const { return typeFilter (program); }
    bool isManagedProgram (const Halden::Program& program) const;
    std::optional<bool> isProgramFavourited (const std::string& bank, const std::string& name) const;

    juce::File getFolder() const;
    juce::String getFileExtension() const { return extension; }

    /** Without a name the bank's folder, and without either the root. No file for a name that is not safe. */
    juce::File getProgramFile (const std::string& bank, const std::string& name) const;

    juce::String createFolder (const std::string& bank);

    /** Refuses a bank that exists. */
    juce::String createFolderChecked (const std::string& bank);
    juce::String renameFolder (const std::string& oldBank, const std::string& newBank);
    juce::String deleteFolder (const std::string& bank);

    /** Stores a copy under that bank and name, with its present values as its saved state. */
    juce::String saveProgram (const Halden::Program& program, const std::string& bank, const std::string& name,
                              ProgramSaveOptions options = {}, const SavedCallback& onSaved = {});
    juce::String moveProgram (const std::string& sourceBank, const std::string& name, const std::string& targetBank);
    juce::String renameProgram (const std::string& bank, const std::string& oldName, const std::string& newName);
    juce::String deleteProgram (const std::string& bank, const std::string& name);
    juce::String setProgramFavourited (const std::string& bank, const std::string& name, bool favourite);

    /** An empty proposal stands for "New Preset". */
    juce::String getFreePresetName (const std::string& bank, const std::string& proposedName) const;
    juce::String getFreeFolderName() const;

    /** A file's bytes as a program, migrated; nothing if they are not one. */
    std::optional<Halden::Program> parseProgram (const juce::MemoryBlock& payload) const;
    std::optional<juce::MemoryBlock> serialiseProgram (const Halden::Program& program) const;

    std::optional<std::string> encodePayload (std::string text) const;
    std::optional<std::string> decodePayload (std::string payload) const;

    /** Marks a program that has been migrated as being of the present version. */
    Halden::Result updateProgramVersion (Halden::Program& program) const;

    void broadcastTreeUpdate (const std::optional<std::string>& bank = std::nullopt) const;

private:
    using Path = platform::Path;

    std::optional<Path> getBankPath (const std::string& bank) const;
    std::optional<Path> getProgramPath (const std::string& bank, const std::string& name) const;

    void reloadFromDisk();
    void loadBank (const std::string& bank);
    /** Every change of the memory goes through here, which keeps it apart from copyProgram. */
    void changeBanks (const std::function<void()>& change);

    static std::unique_ptr<Halden::Program::BackwardCompatibilityHandler> createUpdateHandler();
    bool readPayload (std::string payload, Halden::Program& program) const;

    void importLegacyFolder (const Path& folder, const std::string& legacyExtension) const;
    bool importLegacyBanks (const Path& folder, const std::string& legacyExtension) const;
    bool importLegacyProgram (Halden::Program program, const std::string& bank) const;

    juce::String writeProgram (const Halden::Program& program, const std::string& failureHeading) const;
    juce::String relocateProgram (std::string bank, std::string name, std::string newBank, std::string newName);
    juce::String changeCaseOfName (const std::string& bank, const std::string& name, const std::string& newName);

    const juce::SharedResourcePointer<PluginProperties> properties;
    const Path root;
    const std::string extension;
    const Halden::Program prototype;
    const TypeFilter typeFilter;
    const bool isProtected;
    const std::string fileKey;
    Banks banks;
    mutable std::mutex banksMutex;
};
