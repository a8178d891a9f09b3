#include "lumen/client/WebToken.h"

#include "halden/core/encoding/Base64.h"
#include "halden/juce_ext/net/JsonVar.h"

namespace
{
constexpr auto payloadAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_+/";
constexpr juce::int64 msPerSecond = 1000;
constexpr auto largestSeconds = std::numeric_limits<juce::int64>::max() / msPerSecond;
} // namespace

juce::var WebToken::decodePayload (const juce::String& token)
{
    const auto parts = juce::StringArray::fromTokens (token, ".", {});

    if (parts.size() != 3)
        return {};

    auto payload = parts[1].trimCharactersAtEnd ("=");

    if (! payload.containsOnly (payloadAlphabet) || payload.length() % 4 == 1)
        return {};

    while (payload.length() % 4 != 0)
        payload += "=";

    const auto text = Base64::decode (payload.replaceCharacters ("-_", "+/").toStdString());
    return Halden::juce_ext::parseJsonAsVar (text).value_or (juce::var());
}

std::optional<juce::int64> WebToken::getExpiryMs (const juce::var& claims)
{
    const auto& seconds = claims["exp"];

    if (! seconds.isInt() && ! seconds.isInt64())
        return std::nullopt;

    return std::clamp (static_cast<juce::int64> (seconds), -largestSeconds, largestSeconds) * msPerSecond;
}
