/*
 * Answers the exchange's questions about a trace by finding the bank manager that belongs to its
 * entity type. A program going out is classified by the manager that holds it, then checked,
 * merged with the traces it refers to, and serialised. Data coming in is parsed by the manager of
 * the named type, checked against the destination folder and saved there. All of these paths share
 * the one store of managers, and only full signal chains need the extra work of TraceMerging.
 */
#include "korvex/exchange/LumenPluginImpl.h"

#include "halden/juce_ext/Conversions.h"
#include "halden/juce_ext/application/AudioApplication.h"
#include "korvex/exchange/EntityTypes.h"
#include "korvex/exchange/KorvexProcessorInterface.h"
#include "korvex/exchange/ProductEndpoints.h"
#include "korvex/exchange/TraceMerging.h"
#include "korvex/product/ProductFolders.h"
#include "korvex/product/keys/ProgramKeys.h"
#include "lumen/account/ServiceAccountProvider.h"

using Halden::juce_ext::toJuceString;

namespace
{
constexpr auto invalidEntityType = "Invalid entity type";

// Read in both directions: findManager goes from name to type, getEntityType from type to name. A
// new type of trace needs a row here as well as its own branches in getMetadataKeys and
// describeEntityMetadata.
constexpr std::pair<const char*, ProgramType> traceTypes[] = {
    { EntityTypes::compressor, ProgramType::compressorTrace },
    { EntityTypes::signalChain, ProgramType::userTrace },
    { EntityTypes::individualModel, ProgramType::tracerModel },
};

// The cast has no check at run time, so the pointer must not be null and must really point to a
// Halden::Program.
Halden::Program& asProgram (Halden::ProgramInterface* program)
{
    return static_cast<Halden::Program&> (*program);
}

// Picks the texts that are published with an item. Any other type, including the empty one of a
// program that no trace manager holds, gives no keys and so an empty metadata object.
std::vector<const char*> getMetadataKeys (const std::string& entityType)
{
    using namespace ProgramKeys;

    if (entityType == EntityTypes::signalChain)
        return { tracePreamp, traceCompressor, traceMasterEq, traceEffect, traceNotes, traceCategory };

    if (entityType == EntityTypes::compressor)
        return { traceCompressor, traceNotes };

    if (entityType == EntityTypes::individualModel)
        return { tracePreamp, traceNotes };

    return {};
}

// An empty text means success, which lets callers pass on an error text without testing it first.
juce::Result toResult (const juce::String& errorText)
{
    return errorText.isEmpty() ? juce::Result::ok() : juce::Result::fail (errorText);
}
} // namespace

LumenPluginImpl::LumenPluginImpl()
    : endpoints (makeProductEndpoints()),
      accountProvider (ServiceAccountProvider::create (endpoints, getAccountFile()))
{
}

// The manager still belongs to the store. Callers must expect null even for a valid entity type,
// since a folder has no manager.
ProgramBankManager* LumenPluginImpl::findManager (const std::string& entityType)
{
    for (const auto& [name, type] : traceTypes)
        if (entityType == name)
            return &store->getManager (type);

    return nullptr;
}

// The type depends on which manager holds the program, not on its contents. The result is empty
// when none of the three does, as for a user preset.
std::string LumenPluginImpl::getEntityType (ProgramInterface* program)
{
    for (const auto& [name, type] : traceTypes)
        if (store->getManager (type).isManagedProgram (asProgram (program)))
            return name;

    return {};
}

std::string LumenPluginImpl::getProgramName (ProgramInterface* program)
{
    return asProgram (program).getName();
}

juce::var LumenPluginImpl::createEntityMetadata (ProgramInterface* program)
{
    juce::DynamicObject::Ptr metadata (new juce::DynamicObject);

    for (const auto* key : getMetadataKeys (getEntityType (program)))
        metadata->setProperty (key, toJuceString (asProgram (program).getMetadataText (key)));

    // The returned var takes its own reference to the object, which therefore survives the local
    // pointer.
    return metadata.get();
}

std::optional<juce::MemoryBlock> LumenPluginImpl::serialiseProgram (ProgramInterface* program)
{
    const auto* manager = findManager (getEntityType (program));
    // A program outside the trace banks has an empty type, hence no manager, and gives no data.
    return manager != nullptr ? manager->serialiseProgram (asProgram (program)) : std::nullopt;
}

juce::Result LumenPluginImpl::checkUpload (ProgramInterface* program, const std::string& uploaderId)
{
    const auto entityType = getEntityType (program);

    if (entityType == EntityTypes::signalChain)
        return TraceMerging::checkReferences (asProgram (program), uploaderId, *store);

    // Compressor and individual model traces pass without further checks, as only a signal chain
    // is searched for references.
    return toResult (entityType.empty() ? "Cannot upload User Preset - only traces are allowed." : "");
}

std::optional<std::string> LumenPluginImpl::getUploadQuestion (ProgramInterface* program)
{
    // No question is asked when there is nothing to merge, so a chain without references goes
    // ahead silently.
    if (getEntityType (program) != EntityTypes::signalChain || ! TraceMerging::hasReferences (asProgram (program)))
        return std::nullopt;

    return "The trace you are trying to upload is using a separate Tracer Compressor or Individual Model trace, "
           "which will be merged into the uploaded Tracer Preset, do you want to continue?";
}

// Merging changes the given program itself, and the same pointer is returned, not a copy. Null
// means that a trace it refers to could not be found; other types come back untouched.
std::shared_ptr<Halden::ProgramInterface> LumenPluginImpl::prepareForUpload (std::shared_ptr<ProgramInterface> program)
{
    if (getEntityType (program.get()) != EntityTypes::signalChain)
        return program;

    return TraceMerging::mergeReferences (asProgram (program.get()), *store) ? program : nullptr;
}

std::shared_ptr<Halden::ProgramInterface> LumenPluginImpl::parseProgram (const juce::MemoryBlock& data,
                                                                         const std::string& entityType)
{
    // Null stands for both an unknown type and data that the manager cannot parse. The parsed
    // program is copied into an object that the caller shares.
    if (const auto* manager = findManager (entityType))
        if (const auto program = manager->parseProgram (data))
            return std::make_shared<Halden::Program> (*program);

    return nullptr;
}

juce::StringArray LumenPluginImpl::getFolderNames (const std::string& entityType)
{
    const auto* manager = findManager (entityType);
    return manager != nullptr ? manager->getBankNames() : juce::StringArray();
}

juce::Result LumenPluginImpl::checkImport (const std::string& folder, const std::string& name,
                                           const std::string& entityType)
{
    const auto* manager = findManager (entityType);

    if (manager == nullptr)
        return juce::Result::fail (invalidEntityType);

    // The name only has to be new within the chosen folder and among traces of this type; the
    // other two managers are not asked.
    if (manager->containsProgram (folder, name))
        return juce::Result::fail ("A trace named '" + toJuceString (name)
                                   + "' already exists in the destination folder.\n"
                                     "Please select another folder and try again.");
    return juce::Result::ok();
}

juce::Result LumenPluginImpl::importProgram (ProgramInterface* program, const std::string& folder,
                                             const std::string& name, const std::string& entityType,
                                             PluginProcessorInterface* processor)
{
    auto* manager = findManager (entityType);

    if (manager == nullptr)
        return juce::Result::fail (invalidEntityType);

    ProgramBankManager::SavedCallback onSaved;

    // A processor that is null or of another kind leaves the callback empty, and the program is
    // saved without being shown. The callback holds a plain pointer, so the processor must still
    // exist whenever it runs.
    if (auto* target = dynamic_cast<KorvexProcessorInterface*> (processor))
        onSaved = std::bind_front (&KorvexProcessorInterface::showSavedProgram, target);

    // The folder is created for the other types only after the save has succeeded, so a failed
    // import adds none through createTraceFolder.
    const auto result = toResult (manager->saveProgram (asProgram (program), folder, name, {}, onSaved));

    // The browser shows one list of folders for all three types.
    if (result.wasOk())
        store->createTraceFolder (folder);

    return result;
}

bool LumenPluginImpl::canAudition (const std::string& entityType)
{
    return entityType == EntityTypes::signalChain;
}

juce::Result LumenPluginImpl::auditionProgram (ProgramInterface* program, PluginProcessorInterface* processor)
{
    // This casts sideways from one base of the processor to another, which needs the run-time
    // check. A processor that is no AudioApplication is left to the base class.
    auto* application = dynamic_cast<Halden::juce_ext::AudioApplication*> (processor);

    if (application == nullptr)
        return LumenPluginInterface::auditionProgram (program, processor);

    application->loadProgram (asProgram (program));
    return juce::Result::ok();
}

std::string LumenPluginImpl::describeEntityMetadata (const juce::var& metadata, const std::string& entityType)
{
    using namespace ProgramKeys;
    // A missing value reads "Na", so each line keeps its label. A compressor item without a
    // traceCompressor entry gives "Compression: Na".
    const auto valueOf = [&metadata] (const char* key)
    { return metadata.getProperty (key, "Na").toString().toStdString(); };

    if (entityType == EntityTypes::signalChain)
        return "Category: " + valueOf (traceCategory) + "\nColor: " + valueOf (tracePreamp)
               + "\nDynamics: " + valueOf (traceCompressor) + "\nMaster EQ: " + valueOf (traceMasterEq)
               + "\nEffects: " + valueOf (traceEffect);

    if (entityType == EntityTypes::individualModel)
        return "Model: " + valueOf (tracePreamp) + "\n";

    if (entityType == EntityTypes::compressor)
        return "Compression: " + valueOf (traceCompressor) + "\n";

    // A folder has just its notes, under a literal key, and an unknown type gives an empty text.
    return entityType == EntityTypes::folder ? valueOf ("Notes") + "\n" : "";
}

std::vector<std::pair<std::string, std::string>> LumenPluginImpl::getEntityTypes()
{
    // Pairs the service's name for each type with the one shown to the user. The folder type is
    // listed too, although findManager knows no manager for it.
    return { { EntityTypes::signalChain, "Full Signal Chain" },
             { EntityTypes::compressor, "Compressor" },
             { EntityTypes::individualModel, "Individual Model" },
             { EntityTypes::folder, "Trace Pack" } };
}
