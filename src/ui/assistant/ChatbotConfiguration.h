#pragma once

#include <juce_core/juce_core.h>
#include <nlohmann/json_fwd.hpp>

#include <optional>

/** Where and how to reach the chat service, as the exchange delivers it. */
struct ChatbotConfiguration
{
    static constexpr int connectionTimeoutMs = 60000;

    /** Nothing unless all six members are there as texts. */
    static std::optional<ChatbotConfiguration> fromJson (const nlohmann::json& data);

    juce::String chatbotId;
    juce::String token; ///< never shown or logged
    juce::String endpointURL;
    juce::String model;
    juce::String user;            ///< the role of the user's messages
    juce::String userInputHelper; ///< follows the text of every message
};
