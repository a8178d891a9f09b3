#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** Reads the claims of a JSON Web Token (RFC 7519). The signature is the service's to check. */
namespace WebToken
{
/** Void unless the token has three parts and the middle one is JSON in URL-safe Base64. */
juce::var decodePayload (const juce::String& token);

/** The integer claim "exp" in milliseconds since 1970. */
std::optional<juce::int64> getExpiryMs (const juce::var& claims);
} // namespace WebToken
