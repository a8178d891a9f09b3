#pragma once

#include <juce_core/juce_core.h>

namespace Halden::juce_ext
{
/** True for an http or https address that names a host and holds no credentials, blanks or control characters. */
bool isWebAddress (const juce::String& address);

/** True for a web address to which a secret may be sent: https, or http on the loopback interface. */
bool isSecureWebAddress (const juce::String& address);

/** True when two web addresses name the same scheme, host and port, a missing port standing for the scheme's own. */
bool isSameOrigin (const juce::String& address, const juce::String& other);

/** The text without control characters, so that it cannot end the header line that it is put into. */
juce::String toHeaderValue (const juce::String& text);
} // namespace Halden::juce_ext
