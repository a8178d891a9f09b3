/*
 * Declares the adapter through which the exchange's generic client works with this plug-in's trace
 * banks. Its state is set up at construction: the shared bank store, the service endpoints and the
 * account provider made from them. The methods keep nothing between calls, and changes go to the
 * store or to the program passed in.
 */
#pragma once

#include "korvex/presets/banks/ProgramBankManagerStore.h"
#include "lumen/LumenPluginInterface.h"

/** This plug-in's traces as items of the exchange. Every program that it is given must be a Halden::Program. */
class LumenPluginImpl final : public LumenPluginInterface
{
public:
    LumenPluginImpl();

    /* Returns the endpoints read at construction, so a later change to the configuration shows
       only in a new object. */
    LumenEndpoints getProductInfo() override { return endpoints; }
    std::shared_ptr<AccountTokenProvider> getAccountTokenProvider() override { return accountProvider; }

    std::string getEntityType (ProgramInterface* program) override;
    std::string getProgramName (ProgramInterface* program) override;
    juce::var createEntityMetadata (ProgramInterface* program) override;
    std::optional<juce::MemoryBlock> serialiseProgram (ProgramInterface* program) override;
    juce::Result checkUpload (ProgramInterface* program, const std::string& uploaderId) override;
    std::optional<std::string> getUploadQuestion (ProgramInterface* program) override;
    std::shared_ptr<ProgramInterface> prepareForUpload (std::shared_ptr<ProgramInterface> program) override;

    std::shared_ptr<ProgramInterface> parseProgram (const juce::MemoryBlock& data,
                                                    const std::string& entityType) override;
    juce::StringArray getFolderNames (const std::string& entityType) override;
    juce::Result checkImport (const std::string& folder, const std::string& name,
                              const std::string& entityType) override;
    juce::Result importProgram (ProgramInterface* program, const std::string& folder, const std::string& name,
                                const std::string& entityType, PluginProcessorInterface* processor) override;

    bool canAudition (const std::string& entityType) override;
    juce::Result auditionProgram (ProgramInterface* program, PluginProcessorInterface* processor) override;

    std::string describeEntityMetadata (const juce::var& metadata, const std::string& entityType) override;
    std::vector<std::pair<std::string, std::string>> getEntityTypes() override;

private:
    /** Null for anything but the three types of trace. */
    ProgramBankManager* findManager (const std::string& entityType);

    /* All holders in the process share one store, which lives until the last of them is gone. The
       const covers the pointer only, so imports can still change the banks. */
    const juce::SharedResourcePointer<ProgramBankManagerStore> store;
    /* Must stay declared before accountProvider, since members are initialised in this order and
       the provider is created from it. */
    const LumenEndpoints endpoints;
    const std::shared_ptr<AccountTokenProvider> accountProvider;
};
