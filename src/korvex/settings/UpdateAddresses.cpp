#include "korvex/settings/UpdateAddresses.h"

#include "korvex/product/PluginProperties.h"

UpdateAddresses UpdateAddresses::forThisProduct()
{
    const juce::String builtIn (KORVEX_UPDATE_URL);
    return { builtIn.isNotEmpty() ? builtIn : PluginProperties::getLumenServiceUrl() };
}

juce::String UpdateAddresses::getInstaller (const juce::String& version, platform::System system) const
{
    // The version is the server's text, and may choose nothing but a file name.
    const auto tag = juce::URL::addEscapeChars (version.replaceCharacter (' ', '_'), true, false);
    auto address = server + "/pages/korvex";

    if (system == platform::System::macOS)
        address = server + "/downloads/mac/Korvex_Universal_Mac_Installer_v" + tag + ".pkg";
    else if (system == platform::System::windows)
        address = server + "/downloads/windows/Korvex_PC_Installer_v" + tag + ".exe";

    return address.replaceCharacter (' ', '+');
}
