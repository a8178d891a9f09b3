/*
 * Sets who the product is and what the exchange's client needs, all in the constructor. The
 * descriptor's own fields come first, because the exchange settings read the name and versions
 * back from them. The service address is worked out once here, so a later change to the override
 * file does not reach the settings of an existing instance.
 */
#include "korvex/product/PluginProperties.h"

#include "korvex/product/ParameterIndex.h"
#include "korvex/product/ProductFolders.h"
#include "korvex/product/ProductVersion.h"

PluginProperties::PluginProperties()
{
    setNumInputChannels (2);
    setNumOutputChannels (2);
    setNumParameters (ParameterIndex::count);
    setCode (Halden::fourCharacterCode ("KXPL"));
    setName ("Quillon Korvex");
    setDescription ("Quillon Korvex");
    setCompany ("Quillon");
    setVersionString (ProductVersion::application);
    setProgramVersionString (ProductVersion::programFormat);

    exchange.productKey = "korvex";
    exchange.baseAddress = getLumenServiceUrl();
    exchange.productName = getName();
    exchange.productVersion = getVersionString (VersionFormat::withDate);
    exchange.presetInterfaceVersion = getProgramVersionString();
    exchange.storedLoginFile = getStoredLoginFile();
    exchange.databaseFile = getDatabaseFile();
    exchange.imageCacheFolder = getImageCacheFolder();
}

juce::String PluginProperties::getLumenServiceUrl()
{
    const auto overrideFile = getServiceUrlFile();

    if (! overrideFile.existsAsFile())
        return KORVEX_SERVICE_URL;

    // Text editors end the file with a line break, which no address can hold.
    const auto address = overrideFile.loadFileAsString().trim();
    // An override file that holds no usable address, such as an empty one, selects the development
    // service.
    return juce::URL::isProbablyAWebsiteURL (address) ? address : KORVEX_DEVELOPMENT_SERVICE_URL;
}
