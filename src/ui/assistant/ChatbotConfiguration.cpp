/*
 * Turns the exchange's JSON into a complete configuration or into nothing, with one table that
 * pairs each key with the member it fills.
 */
#include "ui/assistant/ChatbotConfiguration.h"

#include "halden/core/Json.h"
#include "halden/juce_ext/Conversions.h"

std::optional<ChatbotConfiguration> ChatbotConfiguration::fromJson (const nlohmann::json& data)
{
    // Pointers to members let one loop check and copy every text. A new member needs its own row,
    // or it stays empty without an error.
    static constexpr std::pair<const char*, juce::String ChatbotConfiguration::*> fields[] = {
        { "chatbotId", &ChatbotConfiguration::chatbotId },
        { "token", &ChatbotConfiguration::token },
        { "endpointURL", &ChatbotConfiguration::endpointURL },
        { "model", &ChatbotConfiguration::model },
        { "user", &ChatbotConfiguration::user },
        { "userInputHelper", &ChatbotConfiguration::userInputHelper },
    };

    ChatbotConfiguration configuration;

    for (const auto& [key, field] : fields)
    {
        const auto& value = Halden::json::getMember (data, key);

        // Only the type is checked, so an empty text is accepted.
        if (! value.is_string())
            return std::nullopt;

        configuration.*field = Halden::juce_ext::toJuceString (Halden::json::asString (value));
    }

    return configuration;
}
