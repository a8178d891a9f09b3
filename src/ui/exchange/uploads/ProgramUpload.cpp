#include "ui/exchange/common/ExchangeRequests.h"
#include "ui/exchange/uploads/UploadSteps.h"

namespace
{
/** The service has no code of its own for this refusal, only these words in its text. */
constexpr auto conflictWords = "already exists for your user";

/** The steps after the checks. Each hands a copy of this on, and is called only while the parent exists. */
struct ProgramUpload
{
    void upload() const
    {
        const auto job = [item = request] (const LumenClient& client, int& statusCode)
        { return client.uploadPreset (item, statusCode); };

        UploadSteps::send (manager, parent, "Uploading", job, std::bind_front (&ProgramUpload::onUploaded, *this));
    }

    void onUploaded (const juce::String& errorText) const
    {
        if (errorText.contains (conflictWords))
            askToConfirm (parent, "Warning", errorText, "Overwrite", "Cancel", [self = *this] { self.overwrite(); });
        else
            UploadSteps::report (manager, parent, "Trace uploaded successfully.", errorText);
    }

    void overwrite() const
    {
        const auto job = [item = request] (const LumenClient& client, int& statusCode)
        { return client.updatePreset (item, statusCode); };

        UploadSteps::send (manager, parent, "Overwriting...", job,
                           std::bind_front (UploadSteps::report, std::ref (manager), std::ref (parent),
                                            "Trace overwritten successfully."));
    }

    LumenManager& manager;
    juce::Component& parent;
    LumenClient::PostPresetRequest request;
};
} // namespace

void uploadProgramToLumen (LumenManager& manager, UploadedProgram program, juce::Component& parent,
                           const UploadOptions& options)
{
    const auto start = [&manager, program = std::move (program), &parent, options]
    {
        const auto prepared = UploadSteps::prepare (manager, program, parent, options);

        if (! prepared)
            return;

        const ProgramUpload flow { manager,
                                   parent,
                                   { prepared->part, {}, options.hidden, options.impersonatedUserId } };

        if (prepared->question)
            askYesOrNo (parent, "Warning", *prepared->question, [flow] { flow.upload(); });
        else
            flow.upload();
    };

    manager.ensureUserIsLogged (parent, start, true);
}
