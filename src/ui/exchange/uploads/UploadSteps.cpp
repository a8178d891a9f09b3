#include "ui/exchange/uploads/UploadSteps.h"

#include "halden/juce_ext/Conversions.h"
#include "ui/exchange/common/ExchangeRequests.h"

using Halden::juce_ext::toJuceString;

namespace UploadSteps
{
std::optional<Prepared> prepare (LumenManager& manager, UploadedProgram program, juce::Component& parent,
                                 const UploadOptions& options)
{
    const auto refuse = [&parent] (const juce::String& reason)
    {
        showActionError (parent, "Error", reason);
        return std::nullopt;
    };

    auto& plugin = *manager.pluginInterface;
    const auto userId = LumenSession::getUserSession().getState().userName.toStdString();
    const auto uploaderId = options.impersonatedUserId.value_or (userId);

    if (const auto owner = program->getUserId(); ! owner.empty() && owner != userId && owner != uploaderId)
        return refuse ("Cannot upload Trace - it was originally made by another user.");

    program->setUserId (uploaderId);

    if (const auto check = plugin.checkUpload (program.get(), uploaderId); check.failed())
        return refuse (check.getErrorMessage());

    Prepared prepared;
    auto& part = prepared.part;

    // These two describe the program as it is before the merge.
    part.entityType = toJuceString (plugin.getEntityType (program.get()));

    if (const auto question = plugin.getUploadQuestion (program.get()))
        prepared.question = toJuceString (*question);

    program = plugin.prepareForUpload (program);
    auto data = program != nullptr ? plugin.serialiseProgram (program.get()) : std::nullopt;

    if (! data)
        return refuse ("Cannot upload file - error during serialization.");

    part.name = toJuceString (plugin.getProgramName (program.get()));
    part.entityMetadata = plugin.createEntityMetadata (program.get());
    part.fileData = std::move (*data);
    part.fileName = part.name + ".ph";
    return prepared;
}

void send (LumenManager& manager, juce::Component& parent, const juce::String& title,
           std::function<juce::String (const LumenClient&, int&)> request,
           std::function<void (const juce::String&)> onReply)
{
    const auto job = [client = manager.client, request = std::move (request)]
    {
        int statusCode = 0;
        return request (client, statusCode);
    };

    const auto deliver =
        [safeParent = juce::Component::SafePointer (&parent), onReply = std::move (onReply)] (const juce::String& error)
    {
        if (safeParent != nullptr)
            onReply (error);
    };

    MyThreadWithProgressWindowSelfDestruct::launchForResult (title, job, &getAlertParent (parent), deliver);
}

void report (LumenManager& manager, juce::Component& parent, const juce::String& successText,
             const juce::String& errorText)
{
    if (errorText.isNotEmpty())
        return showActionError (parent, "Error", errorText);

    AlertManager::showMessage (juce::MessageBoxIconType::NoIcon, "Success", successText, "OK",
                               &getAlertParent (parent));
    manager.sendActionMessage (LumenMessages::listNeedsUpdate);
}
} // namespace UploadSteps
