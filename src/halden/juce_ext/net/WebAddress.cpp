/*
 * Checks web addresses by plain text search, without a full URL parser. The checks share
 * getAuthority(), which cuts out the part between "://" and the path, query or fragment. The
 * origin and loopback tests then take the host from that part.
 */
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

/** Scheme, host and port, in small letters and with the port always written. */
juce::String getOrigin (const juce::String& address)
{
    const auto scheme = address.upToFirstOccurrenceOf ("://", false, false).toLowerCase();
    auto host = getAuthority (address).toLowerCase();
    juce::String port (scheme == "https" ? 443 : 80);

    // The last colon parts the port from the host, unless it lies inside the brackets of an IPv6 address.
    if (const auto colon = host.lastIndexOfChar (':'); colon > host.lastIndexOfChar (']'))
    {
        if (colon + 1 < host.length())
            port = host.substring (colon + 1);

        host = host.substring (0, colon);
    }

    return scheme + "://" + host + ":" + port;
}

bool isLoopback (const juce::String& authority)
{
    // Matched with its brackets, since the cut at the first colon below would leave only "[" of
    // it.
    if (authority == "[::1]" || authority.startsWith ("[::1]:"))
        return true;

    // The host is compared whole, so "localhost:3000" passes and "localhost.example" does not.
    const auto host = authority.upToFirstOccurrenceOf (":", false, false);
    return host.equalsIgnoreCase ("localhost") || host == "127.0.0.1";
}
} // namespace

bool isWebAddress (const juce::String& address)
{
    if (! address.startsWithIgnoreCase ("http://") && ! address.startsWithIgnoreCase ("https://"))
        return false;

    const auto authority = getAuthority (address);
    // An "@" would put credentials before the host, and some parsers read a backslash as a slash.
    // The last test fails if toHeaderValue() had a control character to remove.
    return authority.isNotEmpty() && ! authority.containsAnyOf ("@\\") && ! address.containsChar (' ')
           && toHeaderValue (address) == address;
}

bool isSecureWebAddress (const juce::String& address)
{
    return isWebAddress (address) && (address.startsWithIgnoreCase ("https://") || isLoopback (getAuthority (address)));
}

bool isSameOrigin (const juce::String& address, const juce::String& other)
{
    return getOrigin (address) == getOrigin (other);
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
