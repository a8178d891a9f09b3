/*
 * Copies the product's exchange configuration into the form the client library takes, with files
 * and folders as full path names.
 */
#include "korvex/exchange/ProductEndpoints.h"

#include "korvex/product/PluginProperties.h"

LumenEndpoints makeProductEndpoints()
{
    const PluginProperties properties;
    const auto& configuration = properties.getExchangeConfiguration();

    // Values are matched by position, so their order must follow LumenEndpoints.
    return { configuration.productKey,
             configuration.baseAddress,
             configuration.productName,
             configuration.productVersion,
             configuration.presetInterfaceVersion,
             configuration.storedLoginFile.getFullPathName(),
             configuration.databaseFile.getFullPathName(),
             configuration.imageCacheFolder.getFullPathName() };
}
