#pragma once

#include "halden/core/ApplicationDescriptor.h"

#include <juce_core/juce_core.h>

/** Who the product is, and what the exchange's client must know about it. */
class PluginProperties : public Halden::AudioApplicationDescriptor
{
public:
    struct ExchangeConfiguration
    {
        juce::String productKey;
        juce::String baseAddress; ///< empty when there is no service to talk to
        juce::String productName;
        juce::String productVersion;
        juce::String presetInterfaceVersion;
        juce::File storedLoginFile;
        juce::File databaseFile;
        juce::File imageCacheFolder;
    };

    PluginProperties();

    /** The process's instance, which lives for as long as someone holds it. */
    static juce::SharedResourcePointer<PluginProperties> getSharedInstance() { return {}; }

    /** The address that the product was built with, unless the user's override file gives another. */
    static juce::String getLumenServiceUrl();

    const ExchangeConfiguration& getExchangeConfiguration() const { return exchange; }

private:
    ExchangeConfiguration exchange;
};
