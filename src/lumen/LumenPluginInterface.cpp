/*
 * Supplies the defaults for a plug-in without special needs: uploads pass unchanged and unasked,
 * auditioning is refused, and tiles get no attachment.
 */
#include "lumen/LumenPluginInterface.h"

juce::Result LumenPluginInterface::checkUpload (ProgramInterface*, const std::string&)
{
    return juce::Result::ok();
}

std::optional<std::string> LumenPluginInterface::getUploadQuestion (ProgramInterface*)
{
    return std::nullopt;
}

std::shared_ptr<Halden::ProgramInterface>
LumenPluginInterface::prepareForUpload (std::shared_ptr<ProgramInterface> program)
{
    return program;
}

// Goes together with auditionProgram: a plug-in that supports auditioning must override both.
bool LumenPluginInterface::canAudition (const std::string&)
{
    return false;
}

juce::Result LumenPluginInterface::auditionProgram (ProgramInterface*, PluginProcessorInterface*)
{
    return juce::Result::fail ("Auditioning not supported for this program type");
}

std::string LumenPluginInterface::getEntityTypeDisplayName (const LumenEntity& item)
{
    // The first matching pair wins; with the default empty list the name is empty.
    for (const auto& [entityType, displayName] : getEntityTypes())
        if (entityType == item.entityType)
            return displayName;

    return {};
}

juce::ReferenceCountedObjectPtr<juce::ReferenceCountedObject>
LumenPluginInterface::getItemAttachment (const LumenEntity&)
{
    return nullptr;
}
