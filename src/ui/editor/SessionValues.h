#pragma once

#include "halden/core/Json.h"
#include "halden/juce_ext/application/AudioApplication.h"

/** A flag of the host session. One that is missing or of another kind reads as false. */
inline bool getSessionFlag (const Halden::juce_ext::AudioApplication& application, const std::string& key)
{
    return Halden::json::asBool (application.getSessionMetadata (key));
}
