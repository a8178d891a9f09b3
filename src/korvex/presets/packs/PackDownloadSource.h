#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <string>

/** How the installers reach the exchange. */
struct PackDownloadSource
{
    struct Answer
    {
        juce::String errorText; ///< empty on success
        juce::String address;
    };

    /** Blocks, on a pack's install thread. It should return promptly once that juce::Thread is asked to exit. */
    std::function<Answer (const std::string& packId)> requestAddress;

    /** A download fails when nothing arrives for this long. */
    int stallTimeoutMs = 30000;
};
