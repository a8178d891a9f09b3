#pragma once

#include "platform/System.h"

#include <juce_core/juce_core.h>

/** Where the maker publishes releases. Without a server, none of these is a web address. */
struct UpdateAddresses
{
    /** The server that the product was built with, or else the exchange service. */
    static UpdateAddresses forThisProduct();

    juce::String getVersionEndpoint() const;
    juce::String getChangelogEndpoint() const;

    /** The installer of a version, or the product's page for a system that has no installer. */
    juce::String getInstaller (const juce::String& version, platform::System system) const;

    juce::String server;
};
