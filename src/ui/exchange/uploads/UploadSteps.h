#pragma once

#include "ui/exchange/uploads/Uploads.h"

/** What the uploads of a program and of a folder share. */
namespace UploadSteps
{
struct Prepared
{
    LumenRequestPart part;

    /** What the user must agree to before it is sent. */
    std::optional<juce::String> question;
};

/** Checks that the logged-in user may publish the program, stamps it as the uploader's, and makes it self-contained.
    When that fails, the user is told and the result is empty. */
std::optional<Prepared> prepare (LumenManager&, UploadedProgram, juce::Component& parent, const UploadOptions&);

/** Runs a request behind a progress window. onReply gets its error text, if the parent still exists. */
void send (LumenManager&, juce::Component& parent, const juce::String& title,
           std::function<juce::String (const LumenClient&, int& statusCode)> request,
           std::function<void (const juce::String& errorText)> onReply);

/** Shows the error; without one, shows the other text and has the exchange's lists refreshed. */
void report (LumenManager&, juce::Component& parent, const juce::String& successText, const juce::String& errorText);
} // namespace UploadSteps
