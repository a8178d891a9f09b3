#include "halden/juce_ext/net/WebAddress.h"

namespace Halden::juce_ext
{
namespace
{
bool isControlCharacter (juce::juce_wchar character)
{
    return character < ' ' || character == 0x7f;
}

juce::String getAuthority (const juce::String& address)
{
    return address.fromFirstOccurrenceOf ("://", false, false).initialSectionNotContaining ("/?#");
}

bool isLoopback (const juce::String& authority)
{
    if (authority == "[::1]" || authority.startsWith ("[::1]:"))
        return true;

    const auto host = authority.upToFirstOccurrenceOf (":", false, false);
    return host.equalsIgnoreCase ("localhost") || host == "127.0.0.1";
}
} // namespace

bool isWebAddress (const juce::String& address)
{
    if (! address.startsWithIgnoreCase ("http://") && ! address.startsWithIgnoreCase ("https://"))
        return false;

    const auto authority = getAuthority (address);
    return authority.isNotEmpty() && ! authority.containsAnyOf ("@\\") && ! address.containsChar (' ')
           && toHeaderValue (address) == address;
}

bool isSecureWebAddress (const juce::String& address)
{
    return isWebAddress (address) && (address.startsWithIgnoreCase ("https://") || isLoopback (getAuthority (address)));
}

juce::String toHeaderValue (const juce::String& text)
{
    juce::String value;

    for (const auto character : text)
        if (! isControlCharacter (character))
            value += character;

    return value;
}
} // namespace Halden::juce_ext
