#pragma once

#include "halden/core/programs/ProgramInterface.h"
#include "lumen/account/AccountTokenProvider.h"
#include "lumen/client/LumenEndpoints.h"
#include "lumen/client/records/ItemRecords.h"

/** Everything that the exchange needs of a plug-in: its identity, and its programs as items.
    Operations that look at or change the stored programs belong to the message thread.
*/
class LumenPluginInterface
{
public:
    using ProgramInterface = Halden::ProgramInterface;

    /** The face that the processor shows to the exchange's views and to the assistant. */
    class PluginProcessorInterface
    {
    public:
        virtual ~PluginProcessorInterface() = default;

        virtual bool hasProfileInPack (const std::string& packName, const std::string& profileName) = 0;

        /** Does nothing when the pack or the profile is missing. The flag goes to the processor's profile loading. */
        virtual void loadProfileFromPack (const std::string& packName, const std::string& profileName, bool flag) = 0;
    };

    virtual ~LumenPluginInterface() = default;

    virtual LumenEndpoints getProductInfo() = 0;
    virtual std::shared_ptr<AccountTokenProvider> getAccountTokenProvider() = 0;

    /** Names of further namespaces for the SyncConfigManager: list A is mirrored with the service, list B is local. */
    virtual std::vector<std::string> getExtraTextListA() { return {}; }
    virtual std::vector<std::string> getExtraTextListB() { return {}; }

    // Uploading. The entity type is empty for a program that the exchange does not take.
    virtual std::string getEntityType (ProgramInterface* program) = 0;
    virtual std::string getProgramName (ProgramInterface* program) = 0;
    virtual juce::var createEntityMetadata (ProgramInterface* program) = 0;
    virtual std::optional<juce::MemoryBlock> serialiseProgram (ProgramInterface* program) = 0;
    virtual juce::Result checkUpload (ProgramInterface* program, const std::string& uploaderId);

    /** What the user must agree to before prepareForUpload. */
    virtual std::optional<std::string> getUploadQuestion (ProgramInterface* program);

    /** Makes the program self-contained, in place. Empty when something that it refers to is missing. */
    virtual std::shared_ptr<ProgramInterface> prepareForUpload (std::shared_ptr<ProgramInterface> program);

    // Downloading. A program is empty when the data cannot be read.
    virtual std::shared_ptr<ProgramInterface> parseProgram (const juce::MemoryBlock& data,
                                                            const std::string& entityType) = 0;
    virtual juce::StringArray getFolderNames (const std::string& entityType) = 0;
    virtual juce::Result checkImport (const std::string& folder, const std::string& name,
                                      const std::string& entityType) = 0;

    /** Saves the program. With a processor, its open editor then shows it. */
    virtual juce::Result importProgram (ProgramInterface* program, const std::string& folder, const std::string& name,
                                        const std::string& entityType, PluginProcessorInterface* processor) = 0;

    virtual bool canAudition (const std::string& entityType);
    virtual juce::Result auditionProgram (ProgramInterface* program, PluginProcessorInterface* processor);

    // Showing items.
    virtual std::string describeEntityMetadata (const juce::var& metadata, const std::string& entityType) = 0;

    /** Pairs of an entity type and its display name. */
    virtual std::vector<std::pair<std::string, std::string>> getEntityTypes() { return {}; }

    /** Empty for a type that is not listed. */
    virtual std::string getEntityTypeDisplayName (const LumenEntity& item);

    /** Something of the plug-in's own for an item's tile to keep alive. */
    virtual juce::ReferenceCountedObjectPtr<juce::ReferenceCountedObject> getItemAttachment (const LumenEntity& item);
};
