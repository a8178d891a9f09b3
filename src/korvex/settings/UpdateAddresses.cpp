/*
 * Derives the release addresses from one server address: the endpoints through LumenEndpoints with
 * its base replaced, the installers and the product page by joining text.
 */
#include "korvex/settings/UpdateAddresses.h"

#include "korvex/product/PluginProperties.h"
#include "lumen/client/LumenEndpoints.h"

namespace
{
juce::String getAddress (const juce::String& server, LumenEndpoint endpoint)
{
    LumenEndpoints endpoints;
    endpoints.baseAddress = server;
    return endpoints.getAddress (endpoint);
}
} // namespace

UpdateAddresses UpdateAddresses::forThisProduct()
{
    const juce::String builtIn (KORVEX_UPDATE_URL);
    return { builtIn.isNotEmpty() ? builtIn : PluginProperties::getLumenServiceUrl() };
}

juce::String UpdateAddresses::getVersionEndpoint() const
{
    return getAddress (server, LumenEndpoint::version);
}

juce::String UpdateAddresses::getChangelogEndpoint() const
{
    return getAddress (server, LumenEndpoint::changelog);
}

// A version "1.2 b" on Windows ends in Korvex_PC_Installer_v1.2_b.exe. Escaping turns a slash into
// %2F, so "1/2" can't add a folder to the path. Systems other than macOS and Windows keep the page
// address, which doesn't use the version.
juce::String UpdateAddresses::getInstaller (const juce::String& version, platform::System system) const
{
    // The version is the server's text, and may choose nothing but a file name.
    const auto tag = juce::URL::addEscapeChars (version.replaceCharacter (' ', '_'), true, false);
    auto address = server + "/pages/korvex";

    if (system == platform::System::macOS)
        address = server + "/downloads/mac/Korvex_Universal_Mac_Installer_v" + tag + ".pkg";
    else if (system == platform::System::windows)
        address = server + "/downloads/windows/Korvex_PC_Installer_v" + tag + ".exe";

    // Spaces in the version are underscores by now, so this can only change those in the server's
    // address.
    return address.replaceCharacter (' ', '+');
}
