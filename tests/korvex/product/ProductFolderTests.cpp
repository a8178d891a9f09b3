#include "korvex/product/PluginProperties.h"
#include "korvex/product/ProductFolders.h"
#include "support/ScratchHome.h"

#include <gtest/gtest.h>

namespace
{
void write (const juce::File& file, const juce::String& text)
{
    ASSERT_TRUE (file.create().wasOk());
    ASSERT_TRUE (file.replaceWithText (text));
}
} // namespace

TEST (ProductFolders, CopiesTheOlderCompressorFolderOnceAndKeepsIt)
{
    const support::ScratchHome home;
    const auto older = getUserPresetsFolder().getSiblingFile ("Compressor Traces");
    EXPECT_FALSE (getTracerCompressorsFolder().exists());

    write (older.getChildFile ("Studio/Opto.kxct"), "first");
    const auto copy = getTracerCompressorsFolder().getChildFile ("Studio/Opto.kxct");
    EXPECT_EQ (copy.loadFileAsString(), "first");

    write (copy, "edited");
    EXPECT_EQ (getTracerCompressorsFolder().getFileName(), "Tracer Compressors");
    EXPECT_EQ (copy.loadFileAsString(), "edited");
    EXPECT_EQ (older.getChildFile ("Studio/Opto.kxct").loadFileAsString(), "first");
}

TEST (PluginProperties, TakesTheServiceAddressFromTheOverrideFile)
{
    const support::ScratchHome home;
    const auto overrideFile = getSettingsFile().getSiblingFile ("lumen_service_url.txt");

    write (overrideFile, "http://127.0.0.1:8080\n");
    const auto exchange = PluginProperties().getExchangeConfiguration();
    EXPECT_EQ (exchange.baseAddress, "http://127.0.0.1:8080");
    EXPECT_EQ (exchange.productVersion, "3.1.2 2025.12");

    write (overrideFile, "not an address");
    EXPECT_NE (PluginProperties::getLumenServiceUrl(), "not an address");
}
